#include "ClientApp.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "game/GameTypes.h"
#include "game/core/GameEnums.h"
#include "game/core/LoadDataGame.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/runner/HeroController.h"

namespace tz::client {

ClientApp::ClientApp(Options o) : opt_(std::move(o)) {}
ClientApp::~ClientApp() {
  Modules::world = nullptr;
  world_.reset();
  if (prefs_) {
    if (game::SaveLoadData::GetPreferences() == prefs_.get())
      game::SaveLoadData::SetPreferences(nullptr);
    prefs_->Close();
  }
  if (ownsClock_) SetLocalClock(nullptr);
}

bool ClientApp::SaveScreenshot(const std::string& path) {
  std::string err;
  if (!renderer_ || !renderer_->SaveScreenshot(path, &err)) {
    std::cerr << "tramzoom: screenshot " << path << ": " << err << "\n";
    return false;
  }
  std::cerr << "tramzoom: screenshot " << path << "\n";
  return true;
}

int ClientApp::Fail(int code, const std::string& msg) {
  std::cerr << "tramzoom: " << msg << "\n";
  return code;
}

HeroController* ClientApp::Hero() const {
  if (Modules::mainCharacter)
    if (auto* h = Modules::mainCharacter->GetComponent<HeroController>()) return h;
  for (GameObject* r : world_->roots())
    if (auto* h = r->GetComponentInChildren<HeroController>(true)) return h;
  return nullptr;
}

// A script value: JSON (numbers, true/false, "quoted text"), an enumeration member written
// Type.member, or else the word as text.
static nlohmann::json ParseValue(const std::string& word) {
  nlohmann::json j = nlohmann::json::parse(word, nullptr, false);
  if (!j.is_discarded()) return j;
  int v = 0;
  if (ParseEnumMember(word, v)) return v;
  return word;
}

bool ClientApp::RunCommand(const ScriptCommand& c) {
  auto fail = [&](const std::string& why) {
    std::cerr << "tramzoom: script line " << c.line << ": " << why << "\n";
    exitCode_ = 2;
    quit_ = true;
    return false;
  };
  Input& in = Input::Of(*world_);
  Vec2 mid = in.screenSize * 0.5f;
  if (c.verb == "swipe") {
    // One whole gesture, as a finger makes it: down, a drag of a fifth of the screen, up.
    Vec2 d{0.0f};
    float len = 0.2f * in.screenSize.x;
    if (c.args[0] == "left") d = {-len, 0};
    if (c.args[0] == "right") d = {len, 0};
    if (c.args[0] == "up") d = {0, -len};
    if (c.args[0] == "down") d = {0, len};
    in.PushPointer({PointerPhase::Down, mid, 0});
    in.PushPointer({PointerPhase::Move, mid + d * 0.5f, 0});
    in.PushPointer({PointerPhase::Move, mid + d, 0});
    in.PushPointer({PointerPhase::Up, mid + d, 0});
  } else if (c.verb == "doubletap") {
    for (int i = 0; i < 2; ++i) {
      in.PushPointer({PointerPhase::Down, mid, 0});
      in.PushPointer({PointerPhase::Up, mid, 0});
    }
  } else if (c.verb == "tap") {
    Vec2 p{std::stof(c.args[0]), std::stof(c.args[1])};
    in.PushPointer({PointerPhase::Down, p, 0});
    in.PushPointer({PointerPhase::Up, p, 0});
  } else if (c.verb == "press") {
    GameObject* g = world_->Find(c.args[0]);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    if (!b) return fail("no button named '" + c.args[0] + "'");
    if (!b->interactable || !g->activeInHierarchy()) return true;  // a dead button ignores it
    size_t dot = b->onClick.find('.');
    if (dot != std::string::npos) {
      Component* target = g->GetComponentByName(b->onClick.substr(0, dot));
      const MethodInfo* m = target ? target->type()->FindMethod(b->onClick.substr(dot + 1)) : nullptr;
      if (m) m->call(*target, nlohmann::json::array());
    }
  } else if (c.verb == "key") {
    in.PushKey(Key::Back);
  } else if (c.verb == "set") {
    const std::string& field = c.args[0];
    nlohmann::json value = ParseValue(c.args[1]);
    if (field.rfind("hero.", 0) == 0) {
      HeroController* h = Hero();
      const FieldInfo* f = h ? h->type()->FindField(field.substr(5)) : nullptr;
      if (!f || f->kind != FieldKind::Value) return fail("unknown hero field '" + field + "'");
      if (!f->set(*h, value)) return fail("value " + c.args[1] + " does not fit " + field);
    } else {
      std::string err;
      if (!Modules::SetScalar(field, value, &err)) return fail(err);
    }
  } else if (c.verb == "call") {
    const std::string& name = c.args[0];
    nlohmann::json args = nlohmann::json::array();
    for (size_t i = 1; i < c.args.size(); ++i) args.push_back(ParseValue(c.args[i]));
    if (name.rfind("hero.", 0) == 0) {
      HeroController* h = Hero();
      const MethodInfo* m = h ? h->type()->FindMethod(name.substr(5)) : nullptr;
      if (!m) return fail("unknown hero operation '" + name + "'");
      if (static_cast<int>(args.size()) != m->arity)
        return fail(name + " takes " + std::to_string(m->arity) + " arguments");
      m->call(*h, args);
    } else {
      std::string err;
      bool ok = Modules::IsSaveOperation(name) ? Modules::CallSaveByName(name, args, &err)
                                               : Modules::CallByName(name, args, &err);
      if (!ok) return fail(err);
    }
  } else if (c.verb == "dump") {
    WriteDump(c.args.empty() ? std::string() : c.args[0]);
  } else if (c.verb == "quit") {
    quit_ = true;
  }
  return true;
}

bool ClientApp::Setup() {
  game::RegisterGameTypes();
  Modules::ResetStatics();
  world_ = std::make_unique<World>(opt_.seed);
  Modules::world = world_.get();
  if (!opt_.clock.empty()) {
    std::string err;
    std::unique_ptr<WallClock> clock = MakeClockFromOption(opt_.clock, &err);
    if (!clock) {
      std::cerr << "tramzoom: " << err << "\n";
      exitCode_ = 2;
      return false;
    }
    SetLocalClock(std::move(clock));
    ownsClock_ = true;
  }
  // The saved progress: the store of the data folder, held for the whole run. A folder that
  // another client holds is refused with the store's own message.
  std::filesystem::path dataDir =
      opt_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt_.dataDir);
  prefs_ = std::make_unique<Preferences>();
  if (std::string err = prefs_->Open(dataDir); !err.empty()) {
    std::cerr << "tramzoom: " << err << "\n";
    prefs_.reset();
    exitCode_ = 1;
    return false;
  }
  game::SaveLoadData::SetPreferences(prefs_.get());
  // Saved values are in the registry before any scene object is made.
  LoadDataGame::CreateStartup(*world_);
  SceneLoader loader(opt_.content);
  // The sound table is optional until the synthesized sounds exist.
  if (std::filesystem::exists(opt_.content + "/audio/clips.json"))
    if (auto clips = loader.ReadJson("audio/clips.json"))
      AudioSystem::Of(*world_).LoadClips(*world_, *clips);
  auto sceneJson = loader.ReadJson("scenes/" + opt_.scene + ".json");
  if (!sceneJson) {
    std::cerr << "tramzoom: unknown scene '" << opt_.scene << "'\n" << loader.ErrorText();
    exitCode_ = 2;
    return false;
  }
  if (sceneJson->contains("physics")) {
    auto& p = (*sceneJson)["physics"];
    Vec3 g{0.0f, -9.81f, 0.0f};
    if (p.contains("gravity")) JsonValue<Vec3>::From(p["gravity"], g);
    PhysicsWorld::Of(*world_).setGravity(g);
  }
  if (!loader.LoadScene(*world_, opt_.scene)) {
    std::cerr << "tramzoom: scene '" << opt_.scene << "' has errors:\n" << loader.ErrorText();
    exitCode_ = 1;
    return false;
  }
  return true;
}

int ClientApp::Run() {
  if (!opt_.scriptText.empty()) {
    std::string err;
    if (!ParseScript(opt_.scriptText, script_, &err)) return Fail(2, "script: " + err);
  } else if (!opt_.script.empty()) {
    std::ifstream f(opt_.script);
    if (!f) return Fail(2, "cannot read script " + opt_.script);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string err;
    if (!ParseScript(ss.str(), script_, &err)) return Fail(2, opt_.script + ": " + err);
  }
  if (opt_.dumpStream) {
    dump_ = opt_.dumpStream;
  } else if (!opt_.dump.empty()) {
    if (opt_.dump == "-") {
      dump_ = &std::cout;
    } else {
      dumpFile_.open(opt_.dump);
      if (!dumpFile_) return Fail(1, "cannot write dump file " + opt_.dump);
      dump_ = &dumpFile_;
    }
  }
  if (!opt_.screenshot.empty() && opt_.headless)
    return Fail(2, "--screenshot needs a window with GL; run without --headless (under "
                   "xvfb-run when there is no screen)");
  if (!opt_.headless) {
    if (!DisplayAvailable())
      return Fail(1,
                  "there is no display. Try `./play --headless --scene flat --seconds 10 --dump -`"
                  " or run under xvfb-run.");
    std::string err;
    WindowOptions wo;
    wo.hidden = opt_.hiddenWindow;
    wo.vsync = opt_.vsync;
    window_ = Window::Open("Tramzoom", opt_.windowWidth, opt_.windowHeight, &err, wo);
    if (!window_) return Fail(1, err);
    RendererOptions ro;
    ro.contentDir = opt_.content;
    renderer_ = MakeGlRenderer(*window_, ro, &err);
    if (!renderer_) return Fail(1, "cannot draw: " + err);
  } else {
    renderer_ = MakeNullRenderer();
  }
  if (!Setup()) return exitCode_;

  double limit = opt_.seconds > 0 ? opt_.seconds : (opt_.headless ? 10.0 : 1e300);
  Input& input = Input::Of(*world_);
  world_->onInput = [&] {
    while (next_ < script_.size() && script_[next_].at <= now_ + 1e-9 && !quit_)
      RunCommand(script_[next_++]);
  };
  world_->onRender = [&] { renderer_->Render(*world_, &ScreenUi::Of(*world_).drawList); };
  Window* window = window_.get();
  const bool wallClock = window && !opt_.fixedStepWindowed;
  bool shotDone = opt_.screenshot.empty();
  double last = window ? window->Seconds() : 0.0;
  while (!quit_ && now_ < limit - 1e-9) {
    double frameStart = window ? window->Seconds() : 0.0;
    double dt = opt_.frameDt;
    if (window) {
      if (!window->PollEvents(input)) break;
      double t = window->Seconds();
      if (wallClock) dt = t - last;
      last = t;
    }
    world_->Step(static_cast<float>(dt));
    ++frame_;
    now_ = wallClock ? now_ + dt : static_cast<double>(frame_) * opt_.frameDt;
    if (window) {
      // The picture is read before it is shown: the back buffer is what was just drawn.
      bool lastFrame = quit_ || now_ >= limit - 1e-9;
      if (!shotDone && ((opt_.screenshotAt >= 0 && now_ >= opt_.screenshotAt - 1e-9) ||
                        (opt_.screenshotAt < 0 && lastFrame))) {
        shotDone = true;
        if (!SaveScreenshot(opt_.screenshot)) exitCode_ = 1;
      }
      if (window->TakeScreenshotRequest()) {
        std::time_t tt = std::time(nullptr);
        char name[64];
        std::strftime(name, sizeof name, "tramzoom-%Y%m%d-%H%M%S.png", std::localtime(&tt));
        SaveScreenshot(name);
      }
      window->Present();
      if (opt_.frameSeconds) opt_.frameSeconds->push_back(window->Seconds() - frameStart);
    }
    if (opt_.frameDrawCalls) opt_.frameDrawCalls->push_back(renderer_->figures().drawCalls);
  }
  if (!shotDone) {  // the run ended before the moment asked for: the last picture
    if (!SaveScreenshot(opt_.screenshot)) exitCode_ = 1;
  }
  // Commands due at the very end (and a script's last dump) still run.
  if (!quit_)
    while (next_ < script_.size() && script_[next_].at <= now_ + 1e-9 && !quit_)
      RunCommand(script_[next_++]);
  if (exitCode_ == 0) WriteDump("end");
  return exitCode_;
}

}  // namespace tz::client
