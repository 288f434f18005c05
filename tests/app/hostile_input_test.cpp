// Hostile input through the executable: a profile, a script or a data folder that a player's
// disk, a typo or a deployment can hand the game. Each stops with one clear line and its status,
// or runs soundly, and leaves the player's record as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

struct ProfileCase {
  const char* profile;  // the profile file's text
  const char* error;    // what follows "sdk profile "<file>"" on the error line
};

class HostileProfile : public ScriptRun, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(HostileProfile, StopsBeforeAnythingRunsWithTheFileAndMember) {
  SeedSave(kReturningSave);
  const std::string profile = dir_.Write("profile.json", GetParam().profile);
  RunResult r =
      Run(std::string(kReturningFlags) + "start\ndump game\n", {"--sdk-profile", profile});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "catbox: configuration error: sdk profile \"" + profile + "\"" +
                       GetParam().error + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(SavePath()), kReturningSave);
  EXPECT_EQ(dir_.Read("data/prefs.json"), "");  // not even the set-pref lines ran
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileProfile,
    ::testing::Values(
        ProfileCase{"{ \"analytics\": ", " is not JSON"},
        ProfileCase{"[1, 2]", ": is not a JSON object"},
        ProfileCase{R"({"analytic": {}})",
                    ": section \"analytic\" is unknown; the sections are consent, android, "
                    "adnetwork, social, analytics, mediation, bidding, bidnetwork, audioads, "
                    "ingameads, review, timing"},
        ProfileCase{R"({"social": true})", ": section \"social\" must be an object"},
        ProfileCase{R"({"analytics": {"checkLatncy": 0.1}})",
                    ": member \"analytics.checkLatncy\" is unknown; \"analytics\" holds "
                    "dependencyStatus, checkLatency, neverAnswer, concurrent"},
        ProfileCase{R"({"analytics": {"checkLatency": "soon"}})",
                    ": member \"analytics.checkLatency\" must be a number of seconds, 0 or more"},
        ProfileCase{R"({"analytics": {"dependencyStatus": "Broken"}})",
                    ": member \"analytics.dependencyStatus\" must be one of \"Available\", "
                    "\"MissingDependency\", \"DisabledDependency\", \"UpdateRequired\", "
                    "\"Updating\", \"PermissionDenied\", \"InvalidDependency\", \"UnknownError\""},
        ProfileCase{R"({"analytics": {"concurrent": 1}})",
                    ": member \"analytics.concurrent\" must be true or false"},
        ProfileCase{R"({"mediation": {"fillRate": 1.5}})",
                    ": member \"mediation.fillRate\" must be a number from 0 to 1"},
        ProfileCase{R"({"mediation": {"seed": -1}})",
                    ": member \"mediation.seed\" must be a whole number from 0 to "
                    "18446744073709551615"},
        ProfileCase{R"({"mediation": {"rewardAmount": 3000000000}})",
                    ": member \"mediation.rewardAmount\" must be a whole number from -2147483648 "
                    "to 2147483647"},
        ProfileCase{R"({"mediation": {"revenue": {"INTER": "a lot"}}})",
                    ": member \"mediation.revenue\" must be an object of numbers, 0 or more"},
        ProfileCase{R"({"consent": {"failAt": "later"}})",
                    ": member \"consent.failAt\" must be one of \"update\", \"load\", \"show\""}));

TEST_F(ScriptRun, ProfileThatIsNoRegularFileIsAConfigurationError) {
  SeedSave(kReturningSave);
  const std::string fifo = dir_.File("fifo.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& profile : {dir_.path(), fifo}) {
    RunResult r = Run("start\n", {"--sdk-profile", profile});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "catbox: configuration error: sdk profile \"" + profile +
                         "\" cannot be read: it is not a regular file\n");
    EXPECT_EQ(ReadFile(SavePath()), kReturningSave);
  }
}

TEST_F(ScriptRun, ProfileLargerThanAnAuthoredFileIsRefusedWithoutReadingIt) {
  SeedSave(kReturningSave);
  const std::string sparse = dir_.Write("huge.json", "");
  std::filesystem::resize_file(sparse, std::uintmax_t{8} << 30);
  RunResult r = Run("start\n", {"--sdk-profile", sparse});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "catbox: configuration error: sdk profile \"" + sparse +
                       "\" cannot be read: it is larger than 16 MB\n");
  EXPECT_EQ(ReadFile(SavePath()), kReturningSave);
}

TEST_F(ScriptRun, EveryShippedProfileIsAccepted) {
  for (const char* name : {"default", "analytics_unavailable", "consent_error"}) {
    RunResult r = Run("dump prefs\n", {"--sdk-profile", std::string(CATBOX_ASSETS_DIR) +
                                                            "/sandbox/profiles/" + name + ".json"});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
  }
}

// A returning player's record beside each mistake: the run stops before anything is launched,
// with status 2 and the one line that names the mistake, and the save and the preferences stay as
// they were.
struct RunCase {
  std::vector<std::string> args;  // beside --headless, --data-dir and --script; "SCRIPT": a file
  const char* script;
  const char* error;  // the first line on standard error; a flag error's usage follows it
};

class HostileRun : public ScriptRun, public ::testing::WithParamInterface<RunCase> {};

constexpr const char* kPrefs = "{\n  \"FirstJoinGame\": 1,\n  \"OldVersion_01\": 1\n}\n";
constexpr const char* kUsage = "usage: catbox ";

TEST_P(HostileRun, StopsWithOneLineAndLeavesTheRecord) {
  SeedSave(kReturningSave);
  dir_.Write("data/prefs.json", kPrefs);
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args)
    if (arg == "SCRIPT") arg = dir_.Write("other.txt", "start\n");
  RunResult r = Run(GetParam().script, args);
  EXPECT_EQ(r.status, 2);
  const std::vector<std::string> lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], GetParam().error);
  if (std::string_view(GetParam().error).starts_with("catbox: "))  // a flag error: the usage
    EXPECT_TRUE(lines.size() > 1 && lines[1].starts_with(kUsage)) << r.err;
  else
    EXPECT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(SavePath()), kReturningSave);
  EXPECT_EQ(dir_.Read("data/prefs.json"), kPrefs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileRun,
    ::testing::Values(
        // Numbers out of their range: a frame far too short would hang, one of 1e-300 failed
        // later with another message, and a wait of 1.6e17 seconds ran nothing.
        RunCase{{"--dt", "1e-9"},
                "start\n",
                "catbox: --dt needs seconds from 0.001 to 0.25, not \"1e-9\""},
        RunCase{{"--dt", "1e-300"},
                "start\n",
                "catbox: --dt needs seconds from 0.001 to 0.25, not \"1e-300\""},
        RunCase{{"--seed", "18446744073709551616"},
                "start\n",
                "catbox: --seed needs a whole number from 0 to 18446744073709551615, not "
                "\"18446744073709551616\""},
        RunCase{{"--window", "8193x960"},
                "start\n",
                "catbox: --window needs WIDTHxHEIGHT in pixels (64 to 8192 each), not "
                "\"8193x960\""},
        RunCase{
            {}, "start\nwait 1.6e17\n", "line 2: wait needs one number of seconds from 0 to 3600"},
        RunCase{{},
                "start\nframes 1000001\n",
                "line 2: frames needs one whole number of frames from 0 to 1000000"},
        // A second script would silently have taken the place of the first.
        RunCase{{"--script", "SCRIPT"}, "start\n", "catbox: --script is given twice"},
        // A key that is not UTF-8 could not be stored or dumped as JSON.
        RunCase{{}, "start\nset-pref First\xFFJoin 1\n", "line 2: the line is not UTF-8 text"},
        RunCase{
            {}, "\xEF\xBB\xBFstart\n\xEF\xBB\xBFquit\n", "line 2: unknown command \"\\ufeffquit\""},
        RunCase{{},
                "start\nkey F13\n",
                "line 2: key \"F13\" is unknown; the keys are a to z, 0 to 9, space, enter, "
                "escape, tab, backspace, up, down, left, right"}));

// A script on standard input runs each line as it arrives: a bad line stops the run there, and
// the play before it is saved, not lost.
TEST_F(ScriptRun, ALiveScriptStoppedByABadLineKeepsThePlayBeforeIt) {
  SeedSave(kReturningSave);
  RunResult r = RunCatbox(
      {"--headless", "--data-dir", DataDir(), "--script", "-"},
      std::string(kReturningFlags) + "start\ntap\ntap\ntap\nwait 10\ndump game\nwait 1.6e17\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "line 9: wait needs one number of seconds from 0 to 3600\n");
  const std::vector<nlohmann::json> dumps = Dumps(r);
  ASSERT_EQ(dumps.size(), 1u);
  const nlohmann::json& money = dumps[0]["game"]["money"];
  EXPECT_GT(money, 500);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(SavePath()))["money"], money);
}

// A first launch whose analytics dependency check fails: "Try" goes out once all the same (the
// data manager comes with the first scene, before the analytics start), the failed check is the
// one error, and the new record and the first-launch flag are kept, so a relaunch sends no second
// "Try".
TEST_F(ScriptRun, FirstLaunchWithAFailingDependencyCheckSendsTryOnceAndKeepsTheRecord) {
  const std::string profile =
      std::string(CATBOX_ASSETS_DIR) + "/sandbox/profiles/analytics_unavailable.json";
  RunResult r = Run("start\nwait 2\ndump sdk\ndump log\nrestart\nwait 2\ndump sdk\ndump prefs\n",
                    {"--sdk-profile", profile});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<nlohmann::json> dumps = Dumps(r);
  ASSERT_EQ(dumps.size(), 4u);
  auto tries = [](const nlohmann::json& records) {
    int n = 0;
    for (const nlohmann::json& rec : records)
      n += rec["sdk"] == "analytics" && rec["kind"] == "call" && rec["name"] == "logEvent" &&
           rec["args"]["name"] == "Try";
    return n;
  };
  EXPECT_EQ(tries(dumps[0]["sdk"]), 1);
  EXPECT_EQ(tries(dumps[2]["sdk"]), 0);
  std::vector<std::string> problems;
  for (const nlohmann::json& entry : dumps[1]["log"])
    if (entry["type"] != "info") problems.push_back(entry["message"].get<std::string>());
  EXPECT_EQ(problems, std::vector<std::string>{"[ZELKIT][ERROR] Could not resolve all analytics "
                                               "dependencies: MissingDependency"});
  EXPECT_EQ(dumps[3]["prefs"]["FirstJoinGame"], 1);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(SavePath()))["level"], 1);
}

// Bytes that are not UTF-8 reach the log from a data folder's name and from an environment key;
// every dump stays valid JSON, with U+FFFD in their place.
TEST(HostileText, StrayBytesInPathsAndKeysComeOutAsReplacementCharacters) {
  TempDir dir;
  const std::string data = dir.File("data-\xFF\xFE");
  dir.Write("data-\xFF\xFE/prefs.json", "{ not json");  // its log line quotes the path
  ::setenv("ZELKIT_MEDIATION_KEY",
           "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 1);
  RunResult r =
      RunCatbox({"--data-dir", data, "--script", dir.Write("s.txt", "start\nwait 3\ndump all\n")});
  ::unsetenv("ZELKIT_MEDIATION_KEY");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json all = nlohmann::json::parse(lines[0]);  // throws on invalid UTF-8
  const std::string log = all["log"].dump();
  EXPECT_NE(log.find("data-\xEF\xBF\xBD\xEF\xBF\xBD/prefs.json"), std::string::npos);
  // The mask holds four whole characters of the key, never half of one.
  EXPECT_NE(log.find("from the environment: a\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6(17)"),
            std::string::npos);
}

}  // namespace
}  // namespace catbox_test

namespace catbox_test {
namespace {

// The analytics continuation on its worker thread beside the main thread: the same script gives
// the same bytes on every run, across a restart too, and the layer ends up initialised each time.
TEST_F(ScriptRun, ThreadedAnalyticsRunsRepeatByteForByte) {
  nlohmann::json profile = nlohmann::json::parse(
      ReadFile(std::string(CATBOX_ASSETS_DIR) + "/sandbox/profiles/default.json"));
  profile["analytics"] = {
      {"dependencyStatus", "Available"}, {"checkLatency", 0.1}, {"concurrent", true}};
  const std::string path = dir_.Write("threaded.json", profile.dump());
  const std::string script = std::string(kReturningFlags) +
                             "start\nwait 2\ndump log\ndump sdk\nrestart\nwait 2\ndump all\n";
  std::string first;
  for (int run = 0; run < 4; ++run) {
    std::filesystem::remove_all(DataDir());
    SeedSave(kReturningSave);
    RunResult r = Run(script, {"--sdk-profile", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> dumps = Dumps(r);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_NE(dumps[1]["sdk"].dump().find("\"thread\":\"worker\""), std::string::npos);
    EXPECT_NE(dumps[2]["sdk"].dump().find("app_open"), std::string::npos);
    if (run == 0) first = r.out;
    const auto differ = std::mismatch(first.begin(), first.end(), r.out.begin(), r.out.end());
    EXPECT_TRUE(r.out == first) << "run " << run << " differs from the first at byte "
                                << (differ.first - first.begin()) << ": "
                                << std::string(differ.second, r.out.end()).substr(0, 120);
  }
}

}  // namespace
}  // namespace catbox_test
