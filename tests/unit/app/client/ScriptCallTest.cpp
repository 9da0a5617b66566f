// A script `call` reaches reflected methods of any component with literal arguments; methods
// that take their text by reference get the script's text, not a dead copy of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Reflection.h"
#include "support/HeadlessRun.h"

namespace tz {

namespace {

// Keeps the last text it was given.
class TextSink : public Component {
  TZ_COMPONENT(TextSink)
 public:
  std::string last;
  void Take(const std::string& text) { last = text; }
};

TZ_REFLECT(TextSink) { t.Method("Take", &TextSink::Take); }

}  // namespace

TEST(ScriptCall, TextArgumentsByReferenceArriveWhole) {
  // Longer than any short-string buffer, so a reference to a freed copy cannot pass for it.
  const std::string text = "a text argument well past the short-string buffer";
  GameObject* g = nullptr;
  World w(1);
  g = w.CreateObject("Sink");
  auto* sink = g->AddComponent<TextSink>();
  const MethodInfo* take = sink->type()->FindMethod("Take");
  ASSERT_NE(take, nullptr);
  take->call(*sink, Json::array({text}));
  EXPECT_EQ(sink->last, text);
}

TEST(ScriptCall, AnimatorPlayThroughTheScript) {
  // The camera's animator in the flat scene starts in "CameraMenuPlay" and moves on to
  // "CameraMenuRun"; the script sends it to the idle state and back by name.
  auto r = test::RunHeadless("flat",
                             "0.5 call @MainCamera.Animator.Play \"CameraMenuIdle\"\n"
                             "0.5 dump idle\n"
                             "0.6 call @MainCamera.Animator.Play \"CameraMenuRun\"\n"
                             "0.6 dump run\n",
                             1.0);
  ASSERT_EQ(r.exitCode, 0) << r.raw;
  ASSERT_GE(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["camera"]["animatorState"], "CameraMenuIdle");
  EXPECT_EQ(r.dumps[1]["camera"]["animatorState"], "CameraMenuRun");
}

}  // namespace tz
