// A session run with --record replays headless to the same dumps, save and preferences, byte for
// byte, from an empty data folder; a replay refuses a folder that already holds files, and the
// recorded commands refuse what they cannot replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/record/base64.h"
#include "script_run.h"

namespace catbox_test {
namespace {

class RecordReplay : public ScriptRun {
 protected:
  std::string Record() const { return dir_.File("session.txt"); }
  RunResult Replay(const std::string& dataDir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--script", Record()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCatbox(args);
  }
};

// A returning player's session with every kind of input a script gives: taps at the middle and
// at an object, keys, button presses, a rewarded advert, pause and resume, a faster clock, a
// restart and dumps. The replay runs on another seed's command line and still plays the recorded
// seed.
TEST_F(RecordReplay, AHeadlessSessionReplaysToTheSameDumpsAndFiles) {
  SeedSave(kReturningSave);
  const std::string script = std::string(kReturningFlags) +
                             "start\n"
                             "tap\ntap-at Boxs/Box01\nkey space\n"
                             "press Canvas/Bottom/Upgrades/Income\n"
                             "wait 8\ndump all\n"
                             "rewarded\nwait 8\ndump log\npause\nresume\n"
                             "time-scale 4\nwait 2\ntime-scale 1\n"
                             "restart\ntap\nwait 3\ndump all\n";
  const RunResult original = Run(script, {"--seed", "7", "--record", Record()});
  ASSERT_EQ(original.status, 0) << original.err;
  ASSERT_EQ(Dumps(original).size(), 3u);

  const std::string replayDir = dir_.File("replay");
  const RunResult replay = Replay(replayDir, {"--seed", "3"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, original.out);
  EXPECT_EQ(ReadFile(replayDir + "/Load.json"), ReadFile(SavePath()));
  EXPECT_EQ(ReadFile(replayDir + "/prefs.json"), ReadFile(DataDir() + "/prefs.json"));
  // The reward reached the game in both, and both logs name the line of the first script.
  EXPECT_NE(original.out.find("Script reward of line 10 reached the game"), std::string::npos);
}

// The replay of a replay, recorded again, is the same session: the recording keeps the data
// files and seed lines it replays.
TEST_F(RecordReplay, ARecordedReplayRecordsTheSameSession) {
  SeedSave(kReturningSave);
  ASSERT_EQ(Run(std::string(kReturningFlags) + "start\ntap\nwait 2\ndump player\n",
                {"--record", Record()})
                .status,
            0);
  const std::string again = dir_.File("again.txt");
  const RunResult first = Replay(dir_.File("one"), {"--record", again});
  ASSERT_EQ(first.status, 0) << first.err;
  const RunResult second =
      RunCatbox({"--headless", "--data-dir", dir_.File("two"), "--script", again});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(ReadFile(dir_.File("two/Load.json")), ReadFile(dir_.File("one/Load.json")));
}

// A replay never writes over a folder that holds files (a player's save above all), and a
// recording never replaces a file.
TEST_F(RecordReplay, AReplayRefusesAFolderWithFilesAndARecordingAnExistingFile) {
  SeedSave(kReturningSave);
  ASSERT_EQ(Run("start\nwait 1\n", {"--record", Record()}).status, 0);
  const std::string recorded = ReadFile(Record());

  dir_.Write("busy/Load.json", "{\"mine\": true}");
  const RunResult busy = Replay(dir_.File("busy"));
  EXPECT_EQ(busy.status, 2);
  EXPECT_NE(busy.err.find("data-folder"), std::string::npos) << busy.err;
  EXPECT_NE(busy.err.find("is not empty"), std::string::npos) << busy.err;
  EXPECT_EQ(ReadFile(dir_.File("busy/Load.json")), "{\"mine\": true}");

  const RunResult twice = Run("start\nwait 1\n", {"--record", Record()});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("the file exists"), std::string::npos) << twice.err;
  EXPECT_EQ(ReadFile(Record()), recorded);

  const RunResult otherStep = Replay(dir_.File("fast"), {"--dt", "0.02"});
  EXPECT_EQ(otherStep.status, 2);
  EXPECT_NE(otherStep.err.find("line 2: dt: the session ran at"), std::string::npos)
      << otherStep.err;
}

// A window's adverts wait for the player's close; the recorded close is what lets the reward
// through, in the session and in its replay.
TEST_F(RecordReplay, AnAdvertClosedByThePlayerReplaysItsClose) {
  SeedSave(kReturningSave);
  const std::string script = std::string(kReturningFlags) +
                             "start\nwait 8\nplayer-closes-adverts\nrewarded\nwait 10\n"
                             "dump log\nclose-advert\nwait 2\ndump log\n";
  const RunResult original = Run(script, {"--record", Record()});
  ASSERT_EQ(original.status, 0) << original.err;
  const std::vector<nlohmann::json> dumps = Dumps(original);
  ASSERT_EQ(dumps.size(), 2u);
  const std::string reward = "Script reward of line 6 reached the game";
  EXPECT_EQ(dumps[0].dump().find(reward), std::string::npos) << "rewarded before the close";
  EXPECT_NE(dumps[1].dump().find(reward), std::string::npos) << "no reward after the close";
  const std::string recorded = ReadFile(Record());
  EXPECT_NE(recorded.find("\nplayer-closes-adverts\n"), std::string::npos);
  EXPECT_NE(recorded.find("\nclose-advert\n"), std::string::npos);

  const RunResult replay = Replay(dir_.File("replay"));
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, original.out);
}

// What cannot be replayed is not recorded: the headless demo and the services test scene.
TEST_F(RecordReplay, TheDemoAndTheServicesSceneAreNotRecorded) {
  const std::vector<std::vector<std::string>> refused = {
      {"--headless", "--data-dir", DataDir(), "--record", Record()},
      {"--headless", "--data-dir", DataDir(), "--script", "-", "--scene", "services-test",
       "--record", Record()},
  };
  for (const std::vector<std::string>& args : refused) {
    const RunResult r = RunCatbox(args, "start\n");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("usage: catbox"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Record())) << r.err;
  }
}

TEST_F(RecordReplay, RecordedCommandsRefuseWhatTheyCannotReplay) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"data-file Load.json e30=\n", "line 1: data-file needs a data-folder line before it"},
      {"data-folder\ndata-file ../Load.json e30=\n", "line 2: data-file \"../Load.json\" is not a"},
      {"data-folder\ndata-file Load.json e30\n", "line 2: data-file Load.json: the bytes are not"},
      {"launch\nseed 4\n", "line 2: seed goes before the first start or launch"},
      {"seed -1\n", "line 1: seed needs a whole number"},
      {"input pointer down 1 2\n", "line 1: input needs a started game"},
      {"launch\ninput pointer sideways 1 2\n", "line 2: input pointer needs down or up"},
      {"launch\ninput pointer down 1 nan\n", "line 2: input pointer needs down or up"},
      {"launch\ninput screen 0 10\n", "line 2: input screen needs a width and a height"},
      {"launch\nfocus maybe\n", "line 2: focus needs on or off"},
      {"launch\nrewarded-as 0\n", "line 2: rewarded-as needs the line number its log line"},
      {"dt 0\n", "line 1: dt needs the session's seconds per frame"},
      {"launch\ntime-scale 65\n", "line 2: time-scale needs a scale above 0 and at most 64"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << r.err;
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << c.script;
  }
}

TEST(Base64, EncodesAndDecodesEveryByte) {
  const struct {
    const char* bytes;
    const char* text;
  } known[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& k : known) {
    EXPECT_EQ(app::Base64Encode(k.bytes), k.text);
    EXPECT_EQ(app::Base64Decode(k.text), std::optional<std::string>(k.bytes));
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(app::Base64Decode(app::Base64Encode(all)), std::optional<std::string>(all));
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9"})
    EXPECT_FALSE(app::Base64Decode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace catbox_test
