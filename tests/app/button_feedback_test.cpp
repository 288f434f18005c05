// What the HUD's buttons say about themselves, through the executable: "Add Cat" wears the lock
// mark the upgrades wear while its price is out of reach, each upgrade shows the level bought, and
// a rewarded press with no advert to play shows a short notice that hides again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/catbox_process.h"
#include "app/script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;
using ButtonFeedback = ScriptRun;

constexpr const char* kNotice = "Canvas/RewardNotice";
constexpr const char* kCatLock = "Canvas/Bottom/AddCat/Button/Locked";

// The returning save with `money`.
std::string SaveWith(int money) {
  std::string save = kReturningSave;
  const std::string from = "\"money\": 500";
  save.replace(save.find(from), from.size(), "\"money\": " + std::to_string(money));
  return save;
}

// The element at `path` of a ui dump.
json Element(const json& dump, const std::string& path) {
  for (const json& e : dump["ui"])
    if (e["path"] == path) return e;
  ADD_FAILURE() << "no element " << path;
  return json();
}

TEST_F(ButtonFeedback, AddCatIsLockedWhileUnaffordableAndEachUpgradeShowsItsLevel) {
  struct Case {
    const char* name;
    int money;
    std::string presses;
    bool catLocked;
    const char* income;
    const char* count;
  };
  // The first extra cat costs $350, the first income level $120.
  const Case cases[] = {
      {"no money", 0, "", true, "Lv 1", "Lv 1"},
      {"just the cat's price", 350, "", false, "Lv 1", "Lv 1"},
      {"an income level leaves too little", 469, "press Canvas/Bottom/Upgrades/Income\n", true,
       "Lv 2", "Lv 1"},
      {"rich", 100000,
       "press Canvas/Bottom/Upgrades/Income\npress Canvas/Bottom/Upgrades/Count\n"
       "press Canvas/Bottom/Upgrades/Count\n",
       false, "Lv 2", "Lv 3"},
      {"the cat bought with the last money", 350, "press Canvas/Bottom/AddCat/Button\n", true,
       "Lv 1", "Lv 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedSave(SaveWith(c.money));
    const RunResult r =
        Run(std::string(kReturningFlags) + "start\n" + c.presses + "frames 1\ndump ui\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json ui = Dumps(r).back();
    EXPECT_EQ(Element(ui, kCatLock)["active"], c.catLocked);
    EXPECT_EQ(Element(ui, "Canvas/Bottom/Upgrades/Income/Level")["text"], c.income);
    EXPECT_EQ(Element(ui, "Canvas/Bottom/Upgrades/Count/Level")["text"], c.count);
  }
}

TEST_F(ButtonFeedback, ARewardedPressWithNoAdvertReadyShowsANoticeThatHidesAgain) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string before;  // what runs before the press
    const char* button;
    bool shown;
  };
  // After the first auto-clicker advert closes, the next one is still loading.
  const std::string afterAdvert = "wait 8\npress Canvas/RVButton/AutoClicker\nwait 5.5\n";
  const std::string noFill = "{\"mediation\": {\"fillRate\": 0}}";
  const Case cases[] = {
      {"an advert is ready", {}, "wait 8\n", "Canvas/RVButton/RewardFever", false},
      {"nothing ever fills",
       {"--sdk-profile", ""},
       "wait 8\n",
       "Canvas/RVButton/RewardFever",
       true},
      {"the next advert still loads", {}, afterAdvert, "Canvas/RVButton/RewardFever", true},
      {"the auto-clicker runs, so the press asks for nothing",
       {},
       afterAdvert,
       "Canvas/RVButton/AutoClicker",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedSave(SaveWith(0));
    std::vector<std::string> extra = c.extra;
    if (!extra.empty()) extra[1] = dir_.Write("profile.json", noFill);
    const RunResult r = Run(std::string(kReturningFlags) + "start\n" + c.before + "press " +
                                c.button + "\nframes 1\ndump ui\nwait 2\ndump ui\n",
                            extra);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> dumps = Dumps(r);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Element(dumps[0], kNotice)["active"], c.shown);
    EXPECT_EQ(Element(dumps[0], std::string(kNotice) + "/Text")["text"], "No video available");
    EXPECT_EQ(Element(dumps[1], kNotice)["active"], false);
  }
}

}  // namespace
}  // namespace catbox_test
