/*
 * Checks the life of a cross-promotion button, from filtering its video list to opening a store
 * link. On waking, the button drops unusable entries and sorts the rest by weight; enabling it or
 * regaining focus draws an entry and plays its clip, and a click opens the link of the entry on
 * show. An empty list makes it destroy its own object. The fixture sets the app identifier before
 * any button wakes, because the filter compares each entry's id with it.
 */
#include "services/engagement/cp_button.h"

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend/engine_backend.h"
#include "platform/random.h"
#include "platform/sandbox/android_bridge_sandbox.h"
#include "platform/ui.h"
#include "platform/video.h"
#include "tests/services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::CPButton;
using Orvane::CPVideoList;
using Orvane::VideoAndUrl;

constexpr const char* kThisApp = "org.catbox.game";

// The clip has a default so most entries count as having a video; pass an empty string to build
// one without.
VideoAndUrl Entry(std::string name, float weight, std::string url, std::string clip = "clip") {
  VideoAndUrl e;
  e.name = std::move(name);
  e.weight = weight;
  e.androidUrl = std::move(url);
  e.videoClip = std::move(clip);
  return e;
}

std::string Store(const std::string& id) {
  return "https://play.google.com/store/apps/details?id=" + id;
}

class CPButtonTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    platform::EngineBackend::SetIdentifier(kThisApp);
  }
  // The identifier belongs to the engine, not to the fixture, so it is emptied again before the
  // base class tears down.
  void TearDown() override {
    platform::EngineBackend::SetIdentifier("");
    ServicesTest::TearDown();
  }

  /// A button object with a player and a clickable child, made inactive so the list can be set
  /// before it wakes; activating it creates and enables the button.
  CPButton& Make(std::vector<VideoAndUrl> entries) {
    platform::GameObject& object = platform::GameObject::Create("CP");
    object.SetActive(false);
    object.AddComponent<platform::UIRect>();
    player_ = &object.AddComponent<platform::VideoPlayer>();
    platform::GameObject& child = platform::GameObject::Create("Button", &object.transform());
    child.AddComponent<platform::UIRect>();
    button_ = &child.AddComponent<platform::Button>();
    auto& cp = object.AddComponent<CPButton>();
    // The list is shared with the button, so `Names()` sees the entries the button removed and the
    // order it gave them.
    list_ = std::make_shared<CPVideoList>();
    list_->list = std::move(entries);
    cp._videoList = list_;
    object.SetActive(true);
    // The button may already have destroyed its object by now, as happens when no entry survives;
    // the tests then inspect it before running a frame.
    return cp;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : list_->list) names.push_back(e.name);
    return names;
  }

  platform::VideoPlayer* player_ = nullptr;
  platform::Button* button_ = nullptr;
  std::shared_ptr<CPVideoList> list_;
};

// Separates a link with no mark, which gives no value, from one with nothing after the mark, which
// gives an empty id. The rest is taken as it stands: parameters stay, and in "x?id=y" the second
// mark is part of the id.
TEST(VideoAndUrlTest, TheBundleIdIsEverythingAfterTheFirstIdMark) {
  struct Case {
    const char* url;
    std::optional<std::string> bundle;
  } cases[] = {{"https://store/details?id=org.a", "org.a"},
               {"https://store/details?id=org.a&hl=en", "org.a&hl=en"},
               {"https://store/details?id=", ""},
               {"https://store/details?id=x?id=y", "x?id=y"},
               {"https://store/details/org.a", std::nullopt},
               {"", std::nullopt}};
  for (const Case& c : cases) {
    VideoAndUrl e;
    e.androidUrl = c.url;
    EXPECT_EQ(e.bundleID(), c.bundle) << c.url;
  }
}

// Every rule for dropping an entry has an example here, next to near misses that must stay. The
// three entries of weight 2.0 also show whether the sort keeps equal weights in order.
TEST_F(CPButtonTest, DropsEntriesForThisAppOrWithoutLinkOrVideoAndOrdersByWeight) {
  Make({Entry("Light", 1.0f, Store("org.light")), Entry("Self", 5.0f, Store(kThisApp)),
        Entry("Near", 1.5f, Store("org.near")), Entry("NoLink", 2.0f, ""),
        Entry("NoVideo", 2.0f, Store("org.novideo"), ""),
        Entry("SelfWithParams", 2.0f, Store(std::string(kThisApp) + "&hl=en")),
        Entry("NoIdMark", 2.0f, "https://store/org.catbox.game"),
        Entry("Heavy", 4.0f, Store("org.heavy"))});
  EXPECT_EQ(Logged("[ZELKIT][WARN] Removing Self because it is targeting this game").size(), 1u);
  EXPECT_EQ(Logged("[ZELKIT][WARN] Removing NoLink because it does not contain store url or video")
                .size(),
            1u);
  EXPECT_EQ(Logged("[ZELKIT][WARN] Removing NoVideo because it does not contain store url or video")
                .size(),
            1u);
  // Heavier first: Near (1.5) goes before Light (1.0) as the ceiling of their difference is 1,
  // while the three at 2.0 keep their authored order. A link with parameters after the id, or
  // without "?id=", is not this app.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Heavy", "SelfWithParams", "NoIdMark", "Near", "Light"}));
  EXPECT_TRUE(player_->isPlaying()) << "enabling draws and plays";
}

// Both entries point at this app, so the filter empties the list and the button has nothing to
// draw. It logs one error and removes itself without starting the player.
TEST_F(CPButtonTest, WithNothingLeftTheButtonRemovesItsObject) {
  CPButton& cp =
      Make({Entry("Self", 1.0f, Store(kThisApp)), Entry("Self2", 1.0f, Store(kThisApp))});
  platform::GameObject& object = cp.gameObject();
  EXPECT_EQ(Logged("because it is targeting this game").size(), 2u);
  EXPECT_TRUE(
      LoggedExactly("[ZELKIT][ERROR] No CP video and url found!", platform::LogType::Error));
  EXPECT_TRUE(object.destroyed());
  EXPECT_FALSE(player_->isPlaying());
}

TEST_F(CPButtonTest, DrawsByWeightAndOpensTheStoreLinkOfTheEntryShown) {
  // A fixed seed makes the sequence of draws, and so the measured share, the same on every run.
  platform::Random::InitState(7);
  CPButton& cp = Make({Entry("Often", 3.0f, Store("org.often"), "often"),
                       Entry("Seldom", 1.0f, Store("org.seldom"), "seldom")});
  int often = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    // Losing focus stops the video; regaining it makes a new draw, so each pass of the loop is one
    // sample.
    cp.OnApplicationFocus(false);
    EXPECT_FALSE(player_->isPlaying());
    cp.OnApplicationFocus(true);
    if (player_->clip == "often") ++often;
  }
  // The expected share is 3 / (3 + 1) = 0.75. Over 4000 draws the standard deviation is about
  // 0.007, so a margin of 0.03 is more than four times that.
  EXPECT_NEAR(static_cast<double>(often) / draws, 0.75, 0.03);

  platform::UI::Click(*button_);
  const auto& urls = sandbox::AndroidBridgeSandbox::Instance().openedUrls();
  ASSERT_EQ(urls.size(), 1u);
  // The link must belong to the last clip drawn, whichever it was.
  EXPECT_EQ(urls[0], Store(player_->clip == "often" ? "org.often" : "org.seldom"));
}

// Weights are relative: 0.5 alone still covers the whole range, so no draw may come up empty.
// Focus is reported here without being lost first, which must work too.
TEST_F(CPButtonTest, ASingleEntryIsAlwaysTheOneShown) {
  CPButton& cp = Make({Entry("Only", 0.5f, Store("org.only"), "only")});
  for (int i = 0; i < 50; ++i) {
    cp.OnApplicationFocus(true);
    EXPECT_EQ(player_->clip, "only");
  }
  cp.SetEnabled(false);
  EXPECT_FALSE(player_->isPlaying());
}

}  // namespace
}  // namespace servicestest
