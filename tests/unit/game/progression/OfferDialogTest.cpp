// The offer request outlives its dialog being closed: a reply that comes after the dialog was
// switched off is still applied (and, as the first offer since the start, taken), and a late
// garbled one still changes nothing. A stored active record that cannot be used is dropped.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/progression/MissionsController.h"
#include "game/progression/OfferDialog.h"

namespace tz {
namespace {

// Holds every request until the test ends it.
class HeldBackend : public HttpBackend {
 public:
  std::vector<std::shared_ptr<HttpRequestState>> held;
  void Start(std::shared_ptr<HttpRequestState> r) override { held.push_back(std::move(r)); }
  void Poll() override {}
  void CancelAll(const std::string& why) override {
    for (auto& r : held)
      if (!r->done) r->Finish(false, 0, "", why);
  }
  size_t pendingCount() const override {
    size_t n = 0;
    for (auto& r : held) n += !r->done;
    return n;
  }
  const char* name() const override { return "held"; }
};

class OfferDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    // Any web address: the held backend never connects (with none, a request is refused
    // before it reaches the backend).
    Modules::SetScoreServiceBase("http://scores.test/");
    Modules::world = &w;
    Modules::listMissions.assign(3, ListMissionsClass{});
    Modules::listIconBonus.assign(5, nullptr);
    auto b = std::make_unique<HeldBackend>();
    backend = b.get();
    HttpClient::Install(w, std::move(b));
    box = w.CreateObject("MissionsBox");
    dialog = box->AddComponent<MissionsController>();
  }
  void TearDown() override { Modules::ResetStatics(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.Step(1.0f / 60.0f);
  }

  World w;
  HeldBackend* backend = nullptr;
  GameObject* box = nullptr;
  MissionsController* dialog = nullptr;
};

TEST_F(OfferDialogTest, AReplyAfterTheDialogClosedIsStillApplied) {
  dialog->GetValue();
  Frames(3);
  box->SetActive(false);  // closed while the request runs
  Frames(3);
  ASSERT_EQ(backend->held.size(), 1u);
  EXPECT_EQ(backend->held[0]->body, "table=MissionsQorv");
  backend->held[0]->Finish(true, 200, "M01;1;0;10;0;250", "");
  Frames(30);
  EXPECT_EQ(Modules::dataMissionsNew, "M01;1;0;10;0;250");
  EXPECT_EQ(Modules::dataMissionsUse, "M01;1;0;10;0;250") << "the first offer is taken by itself";
  EXPECT_EQ(Modules::totalItemMissions, 10);
  EXPECT_EQ(dialog->requestsRunning, 0);

  // Dropped, asked again, and a garbled late reply: the fetched offer stays as it was.
  Modules::dataMissionsUse.clear();
  dialog->GetValue();
  Frames(3);
  ASSERT_EQ(backend->held.size(), 2u);
  backend->held[1]->Finish(true, 200, "M01;1;0;10;0;-250", "");
  Frames(30);
  EXPECT_EQ(Modules::dataMissionsNew, "M01;1;0;10;0;250");
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_NE(dialog->lastRefusal.find("malformed"), std::string::npos) << dialog->lastRefusal;
}

TEST_F(OfferDialogTest, AnUnusableStoredActiveRecordIsDroppedWhenTheDialogOpens) {
  Modules::dataMissionsUse = "M01;1;5;10;0;250";  // no mission item 5
  dialog->StartShowMessage(false);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(backend->held.size(), 1u) << "a new offer is asked for";
  Modules::dataMissionsUse = "M01;1;2;10;0;250";
  dialog->StartShowMessage(false);
  EXPECT_EQ(Modules::dataMissionsUse, "M01;1;2;10;0;250");
  EXPECT_TRUE(dialog->showsCancel);
  EXPECT_EQ(backend->held.size(), 1u) << "an active record asks for nothing";
}

TEST_F(OfferDialogTest, AReplyAfterTheDialogWasDestroyedIsDropped) {
  dialog->GetValue();
  Frames(3);
  w.DestroyImmediate(box);
  backend->held[0]->Finish(true, 200, "M01;1;0;10;0;250", "");
  Frames(30);  // must not touch the destroyed dialog
  EXPECT_EQ(Modules::dataMissionsNew, "");
}

}  // namespace
}  // namespace tz
