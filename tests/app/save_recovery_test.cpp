// Runs of the executable on a save the player's machine has done something to: deleted or
// replaced while the game runs, lost beside its checkpoint, cut short by a file-size limit, holding
// one damaged member, of the earlier layout, or unreadable for want of permission. The progress
// always survives, and what the game could not read it never overwrites or sets aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "measured_run.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

constexpr const char* kCheckpoint = "Load.checkpoint.json";

class SaveRecovery : public ScriptRun {
 protected:
  std::string Data(const std::string& name) const { return DataDir() + "/" + name; }

  // A returning player's launch on the folder: the record it plays with and every log line that
  // is not information.
  void Launch(json& player, std::vector<std::string>& lines, const std::string& flags) {
    std::filesystem::create_directories(DataDir());
    RunResult r = Run(flags + "start\ndump player\ndump log\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> d = Dumps(r);
    ASSERT_EQ(d.size(), 2u);
    player = d[0]["player"];
    lines = NotInfo(d[1]["log"]);
  }

  static std::vector<std::string> NotInfo(const json& log) {
    std::vector<std::string> lines;
    for (const json& entry : log)
      if (entry["type"] != "info") lines.push_back(entry["message"].get<std::string>());
    return lines;
  }
};

// Taps for three seconds, so coins keep arriving (and saving) until the moment it ends.
std::string TapsForThreeSeconds() {
  std::string script;
  for (int i = 0; i < 12; ++i) script += "tap\nwait 0.25\n";
  return script;
}

TEST_F(SaveRecovery, ThePauseSaveReachesASaveDeletedOrReplacedWhileTheGameRuns) {
  struct Case {
    const char* name;
    void (*change)(const std::string& save);
  };
  const Case cases[] = {
      {"deleted", [](const std::string& save) { std::filesystem::remove(save); }},
      {"replaced",
       [](const std::string& save) {
         std::ofstream(save + ".other") << R"({"money": 1})";
         std::filesystem::rename(save + ".other", save);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(DataDir());
    json seeded = json::parse(kReturningSave);
    seeded["money"] = 50;
    SeedSave(seeded.dump());
    LiveCatbox game({"--headless", "--data-dir", DataDir(), "--script", "-"});
    game.Send(std::string(kReturningFlags) + "start\n" + TapsForThreeSeconds() + "dump prefs\n");
    ASSERT_FALSE(game.ReadLine().empty());
    c.change(SavePath());
    game.Send("pause\ndump player\nquit\n");
    const json paused = json::parse(game.ReadLine());
    EXPECT_EQ(game.Finish(), 0);
    ASSERT_TRUE(paused["player"].is_object()) << "the pause wrote no save";
    EXPECT_GT(paused["player"]["money"].get<int>(), 50);
    EXPECT_EQ(paused["player"]["stageCat"], seeded["stageCat"]);

    json player;
    std::vector<std::string> lines;
    Launch(player, lines, kReturningFlags);
    EXPECT_EQ(player, paused["player"]);
    EXPECT_TRUE(lines.empty()) << lines.front();
  }
}

TEST_F(SaveRecovery, AMissingSaveLoadsTheCheckpointWithOneLineAndIsWrittenAgain) {
  std::filesystem::create_directories(DataDir());
  std::ofstream(Data(kCheckpoint)) << kReturningSave;
  json player;
  std::vector<std::string> lines;
  Launch(player, lines, kReturningFlags);
  EXPECT_EQ(player, json::parse(kReturningSave));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "Load.json is missing; play goes on from the checkpoint Load.checkpoint.json and "
            "Load.json is written again");
  EXPECT_EQ(json::parse(ReadFile(SavePath())), json::parse(kReturningSave));

  // The next launch finds the save again and needs no checkpoint.
  Launch(player, lines, kReturningFlags);
  EXPECT_EQ(player, json::parse(kReturningSave));
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// A file-size limit below the save's length kills the process at its first write past it. The
// save the run loaded is still whole: the first write of the run is a checkpoint beside it.
TEST_F(SaveRecovery, AWriteKilledByTheFileSizeLimitLeavesTheLoadedSaveWhole) {
  if (!OnPath("prlimit")) GTEST_SKIP() << "prlimit is missing: no file-size limit to run under";
  json seeded = json::parse(kReturningSave);
  seeded["money"] = 50;
  std::string padded = seeded.dump(2);
  padded.resize(2599, ' ');
  padded += '\n';
  SeedSave(padded);
  const MeasuredRun limited = RunMeasured(
      {"prlimit", "--fsize=300", CATBOX_BINARY, "--headless", "--data-dir", DataDir(), "--script",
       dir_.Write("limited.txt", std::string(kReturningFlags) + "start\nframes 10\npause\n")});
  (void)limited;  // killed by the signal, or told of the refused write: either way the file holds
  json player;
  std::vector<std::string> lines;
  Launch(player, lines, kReturningFlags);
  EXPECT_EQ(player["money"], 50);
  EXPECT_EQ(player["stageCat"], seeded["stageCat"]);
  EXPECT_FALSE(std::filesystem::exists(Data("Load.corrupt.json")));
}

TEST_F(SaveRecovery, AMemberOfTheWrongTypeCostsOnlyItselfAndTheFileIsKeptAside) {
  json seeded = json::parse(kReturningSave);
  seeded["money"] = "lots";
  seeded["upgrade_Speed"][2] = 4;
  SeedSave(seeded.dump());
  json player;
  std::vector<std::string> lines;
  Launch(player, lines, kReturningFlags);
  json expected = seeded;
  expected["money"] = 0;
  EXPECT_EQ(player, expected);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "Load.json holds members that cannot be read as they stand: \"money\" is not an "
            "integer (read as 0); the rest of the record is kept and the file as it was is kept "
            "as Load.corrupt.json");
  EXPECT_EQ(ReadFile(Data("Load.corrupt.json")), seeded.dump());
}

// Launch flags that say the save has the earlier layout: the install started before, and the
// layout flag is missing or 0.
TEST_F(SaveRecovery, TheEarlierLayoutIsKeptAsideBeforeOnlyItsStageProgressCarriesOver) {
  for (const char* flags :
       {"set-pref FirstJoinGame 1\n", "set-pref FirstJoinGame 1\nset-pref OldVersion_01 0\n"}) {
    SCOPED_TRACE(flags);
    std::filesystem::remove_all(DataDir());
    json seeded = json::parse(kReturningSave);
    seeded["upgrade_Income"][0] = 6;
    seeded["upgrade_Count"][0] = 3;
    seeded["unable_Sound"] = true;
    SeedSave(seeded.dump());
    json player;
    std::vector<std::string> lines;
    Launch(player, lines, flags);
    EXPECT_EQ(player["money"], 0);
    EXPECT_EQ(player["level"], 1);
    EXPECT_EQ(player["upgrade_Count"][0], 0);
    EXPECT_EQ(player["unable_Sound"], false);
    EXPECT_EQ(player["upgrade_Income"], seeded["upgrade_Income"]);
    EXPECT_EQ(player["stageCat"], seeded["stageCat"]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Load.json was in the earlier layout and is kept as it was in Load.corrupt.json; "
              "carried over unlockCount 0, stageCat, upgrade_Income, upgrade_Speed and catCount; "
              "money (was 500), nowStage, level, upgrade_Count and the option switches start "
              "from their defaults");
    EXPECT_EQ(ReadFile(Data("Load.corrupt.json")), seeded.dump());

    // Migrated once: the next launch, on the flags the first one stored, keeps the record.
    Launch(player, lines, "");
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_FALSE(std::filesystem::exists(Data("Load.corrupt-2.json")));
  }
}

// Runs as an ordinary user, since permissions do not hold for root. A save or folder that cannot
// be read is neither replaced nor set aside, even when it becomes readable while the game runs:
// play goes on in memory, with one line saying so.
TEST_F(SaveRecovery, ASaveThatCannotBeReadIsNeverOverwrittenOrSetAside) {
  std::string lower;
  if (::geteuid() == 0) {
    if (!OnPath("setpriv")) GTEST_SKIP() << "setpriv is missing: cannot run as an ordinary user";
    lower = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  struct Case {
    const char* name;
    bool folderLocked;  // the folder is mode 000 at launch and readable a moment later
    bool checkpoint;
    const char* line;
  };
  const Case cases[] = {
      {"the folder", true, true,
       "Load.json cannot be read (it cannot be opened: Permission denied); it is left untouched, "
       "play goes on from a new record and this run's progress is not saved"},
      {"the save alone", false, false,
       "Load.json cannot be read (it cannot be opened: Permission denied); it is left untouched, "
       "play goes on from a new record and this run's progress is not saved"},
  };
  ::chmod(dir_.path().c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(DataDir());
    json seeded = json::parse(kReturningSave);
    seeded["money"] = 12345;
    SeedSave(seeded.dump());
    if (c.checkpoint) std::ofstream(Data(kCheckpoint)) << seeded.dump();
    std::ofstream(Data("prefs.json")) << R"({"FirstJoinGame": 1, "OldVersion_01": 1})";
    const std::string owner = lower.empty() ? "" : "chown -R 65534:65534 '" + DataDir() + "' && ";
    if (!c.folderLocked) {
      // The folder is the player's; the save in it is not readable by them.
      ASSERT_EQ(std::system((owner + "chown 0:0 '" + SavePath() + "'").c_str()), 0);
      ::chmod(SavePath().c_str(), 0);
    } else {
      ASSERT_EQ(std::system((owner + "chmod 000 '" + DataDir() + "'").c_str()), 0);
    }
    const std::string out = dir_.File("out.txt");
    // The launch's log comes first; once it is out, the folder becomes readable and play goes on.
    const std::string script = "{ printf 'start\\ndump log\\n'; while [ ! -s '" + out +
                               "' ]; do sleep 0.05; done; " + "chmod 755 '" + DataDir() +
                               "'; printf 'tap\\nwait 3\\npause\\ndump log\\nquit\\n'; } | " +
                               lower + "'" + CATBOX_BINARY + "' --headless --data-dir '" +
                               DataDir() + "' --script - > '" + out + "'";
    const MeasuredRun run = RunMeasured({"sh", "-c", script});
    ::chmod(DataDir().c_str(), 0755);
    ::chmod(SavePath().c_str(), 0644);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> dumps = Lines(ReadFile(out));
    ASSERT_EQ(dumps.size(), 2u);
    std::vector<std::string> saveLines;
    for (const std::string& dump : dumps)
      for (const std::string& line : NotInfo(json::parse(dump)["log"]))
        if (line.find("Load.") != std::string::npos) saveLines.push_back(line);
    ASSERT_EQ(saveLines.size(), 1u);
    EXPECT_EQ(saveLines[0], c.line);
    EXPECT_EQ(ReadFile(SavePath()), seeded.dump());
    if (c.checkpoint) {
      EXPECT_EQ(ReadFile(Data(kCheckpoint)), seeded.dump());
    }
    EXPECT_FALSE(std::filesystem::exists(Data("Load.corrupt.json")));
  }
}

}  // namespace
}  // namespace catbox_test
