// tap-at through the executable: a tap at the middle of a UI element takes the button a player
// would press there, a tap at a scene object's screen point reaches what stands there, and a
// target no tap can reach stops the run at its line before anything is tapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/script_run.h"

namespace catbox_test {
namespace {

using TapAt = ScriptRun;

TEST_F(TapAt, TheMiddleOfAButtonTakesTheTapAsAPlayersFinger) {
  SeedSave(kReturningSave);
  const RunResult r = Run(std::string(kReturningFlags) +
                          "start\ntap-at Canvas/Bottom/Upgrades/Income\ndump player\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Dumps(r).at(0)["player"]["upgrade_Income"][0], 1);
}

TEST_F(TapAt, AParkCatsScreenPointPicksIt) {
  const RunResult r = Run("start\ndump field\ntap-at Park/Characters/Cat\ndump field\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<nlohmann::json> d = Dumps(r);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["field"]["park"]["selected"], nullptr);
  EXPECT_TRUE(d[1]["field"]["park"]["selected"].is_number()) << d[1];
  EXPECT_EQ(d[1]["field"]["park"]["hint"], false);
}

TEST_F(TapAt, ATargetNoTapReachesStopsTheRunAtItsLine) {
  const struct {
    bool returning;  // on the field of a returning player, else in a first play's park
    const char* path;
    const char* error;
  } cases[] = {
      {false, "Canvas/Nowhere", "line 2: tap-at Canvas/Nowhere: no object has this path"},
      // The park has no box yet.
      {false, "Boxs/Box01", "line 2: tap-at Boxs/Box01: the object is inactive"},
      // From the field the camera looks away from the park.
      {true, "Park/Ground", "line 4: tap-at Park/Ground: the object is behind the main camera"},
      {false, "Park/Props/Tree4/Trunk",
       "line 2: tap-at Park/Props/Tree4/Trunk: its point -113.3 555.8 is off the 1080x1920 "
       "screen"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(DataDir());
    if (c.returning) SeedSave(kReturningSave);
    const std::string script = std::string(c.returning ? kReturningFlags : "") + "start\ntap-at " +
                               c.path + "\ndump game\n";
    const RunResult r = Run(script);
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_EQ(r.err, std::string(c.error) + "\n") << c.path;
    EXPECT_EQ(r.out, "") << c.path;
  }
}

}  // namespace
}  // namespace catbox_test
