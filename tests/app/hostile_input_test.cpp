// Hostile input through the executable: a profile, a script or a data folder that a player's
// disk, a typo or a deployment can hand the game. Each stops with one clear line and its status,
// or runs soundly, and leaves the player's record as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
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

TEST_F(ScriptRun, EveryShippedProfileIsAccepted) {
  for (const char* name : {"default", "analytics_unavailable", "consent_error"}) {
    RunResult r = Run("dump prefs\n", {"--sdk-profile", std::string(CATBOX_ASSETS_DIR) +
                                                            "/sandbox/profiles/" + name + ".json"});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
  }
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
