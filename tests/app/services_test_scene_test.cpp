// The services test scene through the executable: every button pressed in turn, what each press
// sent to the sandbox SDKs, the labels and button states that follow the ads manager, the
// countdown with two decimals and the blocking canvas while a full-screen advert is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

// Prefix that Label, Active and the built-up press commands put before a path; scripts written as
// one literal spell it out, so a changed root has to be changed there too.
constexpr const char* kRoot = "ServicesTest/";

// The text of the label at `path`, or null when the dump has no such element.
json Label(const json& ui, const std::string& path) {
  for (const json& e : ui)
    if (e["path"] == kRoot + path) return e["text"];
  return nullptr;
}

// Whether the element at `path` is active. A path the dump does not hold also gives false, so an
// EXPECT_FALSE on it does not show that the element exists.
bool Active(const json& ui, const std::string& path) {
  for (const json& e : ui)
    if (e["path"] == kRoot + path) return e["active"].get<bool>();
  return false;
}

// "sdk/name" of the calls (not events) of `records`.
std::vector<std::string> Calls(const json& records) {
  std::vector<std::string> out;
  for (const json& r : records)
    if (r["kind"] == "call")
      out.push_back(r["sdk"].get<std::string>() + "/" + r["name"].get<std::string>());
  return out;
}

class ServicesTestScene : public ScriptRun {
 protected:
  RunResult RunScene(const std::string& script) {
    return Run(script, {"--scene", "services-test"});
  }
};

// Builds one script from the table, then reads the dumps back by position. Adding a dump command
// to the script shifts the indexes used below.
TEST_F(ServicesTestScene, EveryButtonSendsItsCallsInOrder) {
  // The first press comes before the bootstrap has started the ads (whose own request then only
  // warns); each press is followed by a dump of what it sent.
  const std::vector<std::pair<std::string, std::vector<std::string>>> presses = {
      {"InitializeAdsManager", {"bidding/Initialize", "bidding/SetMediationNetwork"}},
      {"HideBanner", {"mediation/HideBanner"}},
      {"ShowBanner", {"mediation/ShowBanner"}},
      {"ShowRewarded", {"mediation/ShowRewardedAd"}},
      {"SetPlayOnPos", {"audioads/LinkLogoToRectTransform"}},
      {"ShowPlayOn", {}},
      {"HidePlayOn", {"audioads/CloseAd"}},
      {"TryStage", {"analytics/logEvent"}},
      {"ClearStage", {"attribution/trackEvent", "analytics/logEvent"}},
      {"MediationDebugger", {"mediation/ShowMediationDebugger"}},
      {"Review", {"review/CreateManager", "review/RequestReviewFlow"}},
      {"CrossPromotion/Button", {"android/openURL"}},
      {"ShowInterstitial", {}},
      {"DisableInterstitial", {}},
      {"DisableRewarded", {}},
      {"DisableBanner", {"mediation/HideBanner", "mediation/DestroyBanner"}},
  };
  std::string script = "start\ndump sdk\n";
  for (const auto& [button, calls] : presses) {
    // The first dump comes straight after the press, before any time passes, so it holds what the
    // press itself sent. The one after the wait takes up what followed, which keeps it out of the
    // next press's dump.
    script += "press " + std::string(kRoot) + button + "\ndump sdk\nwait 8\n";
    // The first press gets 12 seconds in all, enough for the ads to start before the labels are
    // read and the banner buttons are pressed.
    if (button == presses.front().first) script += "wait 4\ndump ui\n";
    script += "dump sdk\n";
  }
  script += "dump ui\ndump log\ndump services\n";
  RunResult r = RunScene(script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "every button could be pressed";
  std::vector<json> d = Dumps(r);
  // One launch dump, two for each press, the extra ui dump of the first press, and the closing ui,
  // log and services: with 16 presses 1 + 32 + 1 + 3 = 37.
  ASSERT_EQ(d.size(), 1 + 2 * presses.size() + 1 + 3);

  const json& ui = d[2]["ui"];
  EXPECT_EQ(Label(ui, "InitializeAdsManager/Label"), "Ads Manager Initialized");
  EXPECT_EQ(Label(ui, "ShowRewarded/Label"), "Show Rewarded");
  EXPECT_EQ(Label(ui, "Title"), "Zelkit Services Test");
  EXPECT_FALSE(Active(ui, "BigBadCanvas"));
  const std::vector<std::string> launch = Calls(d[0]["sdk"]);
  EXPECT_NE(std::find(launch.begin(), launch.end(), "ingameads/SetMainCamera"), launch.end())
      << "the scene gives the in-game ad SDK its camera when it starts";
  const std::vector<std::string> start = Calls(d[3]["sdk"]);
  for (const char* call : {"mediation/CreateBanner", "audioads/Initialize", "ingameads/Initialize"})
    EXPECT_NE(std::find(start.begin(), start.end(), call), start.end()) << call;

  // Dumps: 0 the launch, then per press its own calls and what followed (the ui and the ads'
  // start after the first).
  std::vector<std::size_t> pressDumps;
  // The first press takes dumps 1 to 3, so the second starts at 4, the third at 6, and the last of
  // the 16 at 32.
  for (std::size_t i = 0, at = 1; i < presses.size(); ++i) {
    pressDumps.push_back(at);
    at += i == 0 ? 3 : 2;
  }
  for (std::size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE(presses[i].first);
    std::vector<std::string> sent = Calls(d[pressDumps[i]]["sdk"]);
    // Cut to the expected length, so further calls after the listed ones are allowed, and an empty
    // list accepts whatever was sent. Too few calls still fail, since min never lengthens the
    // list.
    sent.resize(std::min(sent.size(), presses[i].second.size()));
    EXPECT_EQ(sent, presses[i].second);
  }
  const json& log = d[d.size() - 2]["log"];
  // Looks for a part of the message, so text around the expected words does not matter.
  auto logged = [&](const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const json& e) {
      return e["message"].get<std::string>().find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(logged("[ZELKIT][WARN] AdsManager is already initializing or initialized!"));
  EXPECT_TRUE(logged("[ZELKIT][INFO] -- Your Reward --"));
  EXPECT_TRUE(logged("[ZELKIT][INFO] SHOW LOADING CANVAS"));
  EXPECT_TRUE(logged("[ZELKIT][INFO] HIDE LOADING CANVAS"));
  EXPECT_TRUE(logged("[ZELKIT][WARN] PlayOn is set to show after 2."));
  const json& ads = d.back()["services"]["ads"];
  // Read at the end of the script, after the three Disable presses.
  EXPECT_EQ(ads["activeAdTypes"], 0);
  EXPECT_EQ(ads["playOn"]["sdkInitialized"], true);
  EXPECT_EQ(ads["inGameAd"]["sdkInitialized"], true);
}

TEST_F(ServicesTestScene, NoAdvertIsServedOrPaidBeforeTheMediationSdkIsReady) {
  RunResult r =
      RunScene("start\npress " + std::string(kRoot) + "InitializeAdsManager\nwait 12\ndump sdk\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const json sdk = Dumps(r).at(0)["sdk"];
  // Negative until the ready event is met. Records are read in order, so a load or payment ahead
  // of that event fails the check below.
  double ready = -1.0;
  std::size_t paid = 0, reported = 0;
  for (const json& rec : sdk) {
    const std::string name = rec["name"];
    if (name == "OnSdkInitializedEvent") ready = rec["t"].get<double>();
    if (rec["sdk"] == "attribution" && name == "trackAdRevenue") ++reported;
    // Matched by a part of the name, which takes in banner, interstitial and rewarded payments
    // alike.
    const bool isPaid = name.find("RevenuePaidEvent") != std::string::npos;
    if (isPaid) ++paid;
    if (isPaid || name.find("LoadedEvent") != std::string::npos) {
      EXPECT_GE(ready, 0.0) << name << " at " << rec["t"] << " came before the SDK was ready";
    }
  }
  EXPECT_GE(ready, 0.0);
  EXPECT_GE(paid, 1u) << "the banner paid once the SDK was ready";
  EXPECT_EQ(reported, paid) << "every paid impression reached attribution";
}

// The second dump comes at about 31 + 0.5 + 8 = 39.5 s. With the advert closed near 37 s the next
// is due near 67 s, so the label should show about 27.5, inside the 25 to 30 checked below.
TEST_F(ServicesTestScene, CountdownAndBlockingCanvas) {
  // At 31 s the first interstitial may show; it closes about 6 s later, and the next one waits
  // the 30-second interval from that close.
  RunResult r = RunScene(
      "start\nwait 31\npress ServicesTest/ShowInterstitial\nwait 0.5\ndump ui\n"
      "wait 8\ndump ui\npress ServicesTest/HideBanner\nframes 1\ndump ui\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(Active(d[0]["ui"], "BigBadCanvas")) << "up while the advert shows";
  EXPECT_FALSE(Active(d[1]["ui"], "BigBadCanvas"));
  const std::string label = Label(d[1]["ui"], "ShowInterstitial/Label").get<std::string>();
  ASSERT_EQ(label.rfind("Waiting for ", 0), 0u) << label;
  // "Waiting for " is 12 characters long. In "Waiting for 27.50 seconds.." the tail starts at 17,
  // so 5 characters are taken: "27.50".
  const std::string seconds = label.substr(12, label.find(" seconds..") - 12);
  // The point and two digits make three characters: 5 - 2 for "27.50".
  EXPECT_EQ(seconds.size() - seconds.find('.'), 3u) << "two decimals: " << label;
  EXPECT_GT(std::stod(seconds), 25.0);
  EXPECT_LT(std::stod(seconds), 30.0);
  EXPECT_EQ(label.substr(label.size() - 10), " seconds..");
  EXPECT_EQ(r.err, "") << "the interstitial and hide-banner presses went through";
}

// A frame passes after each change of the banner before the next press that should be refused, so
// the buttons can take on their new state.
TEST_F(ServicesTestScene, BannerButtonsFollowWhetherTheBannerIsShown) {
  RunResult r = RunScene(
      "start\nwait 12\npress ServicesTest/ShowBanner\npress ServicesTest/HideBanner\nframes 1\n"
      "press ServicesTest/HideBanner\npress ServicesTest/ShowBanner\nframes 1\n"
      "press ServicesTest/DisableBanner\nframes 1\npress ServicesTest/ShowBanner\n"
      "press ServicesTest/HideBanner\n");
  // A refused press is reported on stderr but leaves the exit status at 0, so the refusals have to
  // be read from the text.
  ASSERT_EQ(r.status, 0) << r.err;
  // Lines 1-2 are start and wait: shown, so show refused; hidden, so hide refused; no banner, so
  // both refused.
  EXPECT_EQ(Lines(r.err),
            (std::vector<std::string>{
                "line 3: press ServicesTest/ShowBanner refused: the button is not interactable",
                "line 6: press ServicesTest/HideBanner refused: the button is not interactable",
                "line 11: press ServicesTest/ShowBanner refused: the button is not interactable",
                "line 12: press ServicesTest/HideBanner refused: the button is not interactable"}));
}

TEST_F(ServicesTestScene, NoKeyOrSecretReachesAnyOutput) {
  RunResult r = RunScene(
      "start\nwait 12\npress ServicesTest/ShowPlayOn\npress ServicesTest/Review\nwait 3\n"
      "dump all\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const json keys =
      json::parse(ReadFile(std::string(CATBOX_ASSETS_DIR) + "/sandbox/zelkit_keys.json"));
  const json settings = json::parse(
      ReadFile(std::string(CATBOX_ASSETS_DIR) + "/resources/ZelkitSettings.json"))["adSettings"];
  std::vector<std::string> secrets;
  for (const char* k :
       {"ZELKIT_MEDIATION_KEY", "ZELKIT_ATTRIBUTION_API_KEY", "ZELKIT_ATTRIBUTION_SECRET_KEY"})
    secrets.push_back(keys[k].get<std::string>());
  for (const char* k : {"AOS_PlayOnApiKey", "AOS_InGameAdApiKey"})
    secrets.push_back(settings[k].get<std::string>());
  for (const std::string& secret : secrets) {
    // The piece checked below covers characters 4 to 15, so 16 are needed for it to be whole. An
    // empty value would also be found in any output.
    ASSERT_GE(secret.size(), 16u);
    EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret;
    // Nor a long piece of it.
    EXPECT_EQ(r.out.find(secret.substr(4, 12)), std::string::npos) << secret;
  }
  // Without this the searches above would pass on an output that held no SDK records.
  EXPECT_NE(r.out.find("\"audioads\""), std::string::npos) << "the dump holds the audio-ad SDK";
}

// Uses Run directly, because RunScene would add its own --scene argument.
TEST_F(ServicesTestScene, AnUnknownSceneIsABadArgument) {
  RunResult r = Run("start\n", {"--scene", "nowhere"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--scene knows only \"services-test\", not \"nowhere\""), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace catbox_test
