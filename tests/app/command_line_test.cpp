// Mistakes in the command line or in a script stop the run before anything is launched, with one
// line naming the mistake and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catbox_process.h"

namespace catbox_test {
namespace {

struct ScriptCase {
  const char* script;
  const char* error;  // the one line expected on standard error
};

class ScriptErrors : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptErrors, StopWithLineAndReason) {
  TempDir dir;
  const std::string script = dir.Write("s.txt", GetParam().script);
  RunResult r = RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", script});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, std::string(GetParam().error) + "\n");
  EXPECT_EQ(r.out, "");
  // Nothing ran, so nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/Load.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        // Comments and blank lines count in the line numbers.
        ScriptCase{"# a comment\n\nstart\njump\n", "line 4: unknown command \"jump\""},
        ScriptCase{"start\nframes -1\n",
                   "line 2: frames needs one whole number of frames, 0 or more"},
        ScriptCase{"start\nframes 1.5\n",
                   "line 2: frames needs one whole number of frames, 0 or more"},
        ScriptCase{"start\nwait soon\n", "line 2: wait needs one number of seconds, 0 or more"},
        ScriptCase{"start\ntap 10\n",
                   "line 2: tap takes no argument or two screen coordinates X Y"},
        ScriptCase{"start\nkey\n", "line 2: key needs one key name"},
        ScriptCase{"set-pref FirstJoinGame yes\n",
                   "line 1: set-pref value \"yes\" is not a 32-bit whole number"},
        ScriptCase{"set-pref FirstJoinGame 99999999999\n",
                   "line 1: set-pref value \"99999999999\" is not a 32-bit whole number"},
        ScriptCase{"dump money\n",
                   "line 1: dump of \"money\" is unknown; use one of "
                   "player|game|ui|prefs|log|sdk|services|render|hud|haptics|all"},
        ScriptCase{"start\npause now\n", "line 2: pause takes no argument"},
        ScriptCase{"press Canvas/Button\n",
                   "line 1: press needs a started game: put start before it"},
        ScriptCase{"tap\n", "line 1: tap needs a started game: put start before it"},
        ScriptCase{"rewarded\n", "line 1: rewarded needs a started game: put start before it"},
        ScriptCase{"start\nrewarded 2\n", "line 2: rewarded takes no argument"},
        ScriptCase{"start\nstart\n", "line 2: start when the game already runs: use restart"},
        // Lines after quit are not read at all.
        ScriptCase{"start\npress\nquit\njump\n",
                   "line 2: press needs the path of a button object"}));

TEST(CommandLine, BadArgumentsStopWithUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--seed", "-3"}, {"--dt", "0"}, {"--dt", "fast"}, {"--script"}};
  for (const auto& args : cases) {
    RunResult r = RunCatbox(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("usage: catbox"), std::string::npos) << args[0];
  }
}

TEST(CommandLine, ScriptFromStandardInput) {
  TempDir dir;
  RunResult r = RunCatbox({"--data-dir", dir.path(), "--script", "-"},
                          "set-pref FirstFever 1\ndump prefs\nquit\njump\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "{\"prefs\":{\"FirstFever\":1}}\n");
}

TEST(CommandLine, MissingScriptFileIsNamed) {
  TempDir dir;
  RunResult r = RunCatbox({"--data-dir", dir.path(), "--script", dir.File("absent.txt")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "catbox: cannot read the script " + dir.File("absent.txt") + "\n");
}

}  // namespace
}  // namespace catbox_test
