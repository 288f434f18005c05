// Runs of the executable on data folders a player's disk can hand it: a save that is a folder, a
// FIFO, a link to a device, huge or sparse, torn beside a checkpoint, or out of the authored
// stages, preferences that are corrupt twice, links planted under temporary names, a linked save,
// a file-size limit, and a folder another process holds. Each run ends normally with one log line
// (or the one line and status of a folder in use), and what could not be used is kept aside
// untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "measured_run.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class HostileFiles : public ScriptRun {
 protected:
  std::string Data(const std::string& name) const { return DataDir() + "/" + name; }

  // Runs a returning player's launch and gives the record it plays with and every log line that
  // is not information.
  void Launch(json& player, std::vector<std::string>& lines) {
    std::filesystem::create_directories(DataDir());
    RunResult r = Run(std::string(kReturningFlags) + "start\ndump player\ndump log\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> d = Dumps(r);
    ASSERT_EQ(d.size(), 2u);
    player = d[0]["player"];
    lines.clear();
    for (const json& entry : d[1]["log"])
      if (entry["type"] != "info") lines.push_back(entry["message"].get<std::string>());
  }
};

TEST_F(HostileFiles, ASaveThatIsNoRegularFileOrTooLargeIsKeptAsideAndPlayStartsAfresh) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
    std::function<bool(const struct stat&)> kept;  // the kept-aside file is the one made
  };
  const std::vector<Case> cases = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); },
       "it is not a regular file", [](const struct stat& st) { return S_ISDIR(st.st_mode); }},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
       "it is not a regular file", [](const struct stat& st) { return S_ISFIFO(st.st_mode); }},
      {"a link to /dev/zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
       "it is not a regular file", [](const struct stat& st) { return S_ISLNK(st.st_mode); }},
      {"2 MB",
       [](const std::string& p) {
         WriteText(p, "{\"money\": 5" + std::string(2 << 20, ' ') + "}");
       },
       "it is larger than 1 MB",
       [](const struct stat& st) { return st.st_size == (2 << 20) + 12; }},
      {"8 GB sparse",
       [](const std::string& p) {
         const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
         if (fd >= 0 && ::ftruncate(fd, off_t{8} << 30) == 0) ::close(fd);
       },
       "it is larger than 1 MB",
       [](const struct stat& st) { return st.st_size == off_t{8} << 30; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    c.make(Data("Load.json"));
    json player;
    std::vector<std::string> lines;
    Launch(player, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("Load.json could not be loaded (") + c.reason +
                            "); moved it to Load.corrupt.json and play starts from a new record");
    struct stat st {};
    ASSERT_EQ(::lstat(Data("Load.corrupt.json").c_str(), &st), 0);
    EXPECT_TRUE(c.kept(st));
    EXPECT_EQ(player["money"], 0);
    EXPECT_EQ(json::parse(ReadFile(SavePath())), player);
  }
}

TEST_F(HostileFiles, ATornSaveLoadsTheCheckpoint) {
  const json progress = json::parse(kReturningSave);
  SeedSave(std::string(kReturningSave).substr(0, 80));
  WriteText(Data("Load.checkpoint.json"), kReturningSave);
  json player;
  std::vector<std::string> lines;
  Launch(player, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("play goes on from the checkpoint Load.checkpoint.json"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(player, progress);
  EXPECT_EQ(ReadFile(Data("Load.corrupt.json")), std::string(kReturningSave).substr(0, 80));
}

// Stage indexes past the authored stages set the whole save aside, or, focused past the last
// camera set-up, stopped every launch with a configuration error: they start clamped instead.
TEST_F(HostileFiles, StagesPastTheAuthoredOnesStartClampedWithOneWarning) {
  json save = json::parse(kReturningSave);
  save["nowStage"] = 12;
  save["unlockCount"] = 11;
  save["stageCat"] = json(std::vector<json>(12, save["stageCat"][0]));
  SeedSave(save.dump());
  json player;
  std::vector<std::string> lines;
  Launch(player, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "Load.json holds stages past the 10 stages; play starts with nowStage 12 to 9, "
            "unlockCount 11 to 9, stageCat from 12 entries to 10");
  EXPECT_EQ(player["nowStage"], 9);
  EXPECT_EQ(player["unlockCount"], 9);
  EXPECT_EQ(player["stageCat"].size(), 10u);
  EXPECT_EQ(player["money"], 500);
}

TEST_F(HostileFiles, EachCorruptPreferencesFileIsKeptUnderItsOwnName) {
  const std::vector<std::string> bad = {"{\"FirstJoinGame\": 1", "[\"second damage\"]"};
  for (std::size_t i = 0; i < bad.size(); ++i) {
    std::filesystem::create_directories(DataDir());
    WriteText(Data("prefs.json"), bad[i]);
    // The preferences are read at boot, before the log a dump shows: count the echoed lines.
    RunResult r = Run("start\n", {"--verbose"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> errors;
    for (const std::string& line : Lines(r.err))
      if (line.rfind("[error]", 0) == 0 || line.rfind("[warning]", 0) == 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(
        errors[0].find(i == 0 ? "moved to prefs.corrupt.json" : "moved to prefs.corrupt-2.json"),
        std::string::npos)
        << errors[0];
  }
  EXPECT_EQ(ReadFile(Data("prefs.corrupt.json")), bad[0]);
  EXPECT_EQ(ReadFile(Data("prefs.corrupt-2.json")), bad[1]);
}

// Authored data a deployment can hand the game: a count whose price tables would pass the 32-bit
// range, a scene file that is a FIFO, huge or not JSON. Each stops the launch with one
// configuration error naming what is wrong, and the player's save stays as it was.
TEST_F(HostileFiles, BrokenAuthoredDataStopsTheLaunchWithOneConfigurationError) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> spoil;  // given the copied assets folder
    const char* error;                              // a part of the one error line
  };
  const std::vector<Case> cases = {
      {"two billion stages",
       [](const std::string& assets) {
         const std::string path = assets + "/scenes/onPlay/state.json";
         json state = json::parse(ReadFile(path));
         state["dataManager"]["maximizeStageSize"] = 2000000000;
         WriteText(path, state.dump());
       },
       "\"price_MoreCat\" needs 4000000000 prices"},
      {"a FIFO for the state",
       [](const std::string& assets) {
         const std::string path = assets + "/scenes/onPlay/state.json";
         std::filesystem::remove(path);
         ::mkfifo(path.c_str(), 0600);
       },
       "/scenes/onPlay/state.json: it is not a regular file"},
      {"an 8 GB sparse HUD",
       [](const std::string& assets) {
         std::filesystem::resize_file(assets + "/scenes/onPlay/hud.json", std::uintmax_t{8} << 30);
       },
       "/scenes/onPlay/hud.json: it is larger than 16 MB"},
      {"a HUD that is not JSON",
       [](const std::string& assets) { WriteText(assets + "/scenes/onPlay/hud.json", "{"); },
       "Malformed JSON in "},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string assets = dir_.File("assets-" + std::to_string(i));
    std::filesystem::copy(CATBOX_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    c.spoil(assets);
    SeedSave(kReturningSave);
    RunResult r = Run(std::string(kReturningFlags) + "start\ndump player\n", {"--assets", assets});
    EXPECT_EQ(r.status, 3);
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_TRUE(lines[0].starts_with("catbox: configuration error: ")) << lines[0];
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    EXPECT_EQ(r.out, "");
    // The data manager, built with the first scene, may have written the record back already.
    EXPECT_EQ(json::parse(ReadFile(SavePath())), json::parse(kReturningSave));
  }
}

// A returning player's save padded with spaces to `size` bytes.
std::string PaddedSave(std::size_t size) {
  std::string text = json::parse(kReturningSave).dump();
  text.resize(size - 1, ' ');
  return text + "\n";
}

constexpr const char* kPlayAndPause = "start\nframes 10\npause\n";

// Links planted under the temporary names of the save, its checkpoint and the preferences point
// at files elsewhere: a run that writes all three leaves those files as they were.
TEST_F(HostileFiles, LinksPlantedAtTemporaryNamesWriteNothingOutsideTheFolder) {
  std::filesystem::create_directories(DataDir());
  const std::vector<std::string> names = {"Load.json.tmp", "Load.checkpoint.json.tmp",
                                          "prefs.json.tmp"};
  for (const std::string& name : names) {
    const std::string outside = dir_.Write("outside-" + name, "precious " + name);
    ASSERT_EQ(::symlink(outside.c_str(), Data(name).c_str()), 0);
  }
  RunResult r = Run(std::string(kReturningFlags) + kPlayAndPause);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& name : names) {
    EXPECT_EQ(dir_.Read("outside-" + name), "precious " + name);
    EXPECT_FALSE(std::filesystem::is_symlink(Data(name))) << name;
  }
  EXPECT_NO_THROW(json::parse(ReadFile(SavePath())));
  EXPECT_NO_THROW(json::parse(ReadFile(Data("Load.checkpoint.json"))));
  EXPECT_EQ(json::parse(ReadFile(Data("prefs.json")))["OldVersion_01"], 1);
}

// A save linked to a file elsewhere stays linked when it is rewritten through a new file (a
// record larger than a page), and that file holds the progress.
TEST_F(HostileFiles, ALinkedSaveStaysLinked) {
  std::filesystem::create_directories(DataDir());
  const std::string target = dir_.Write("synced/Load.json", PaddedSave(6000));
  ASSERT_EQ(::symlink(target.c_str(), SavePath().c_str()), 0);
  RunResult r = Run(std::string(kReturningFlags) + kPlayAndPause);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
  EXPECT_NE(ReadFile(target), PaddedSave(6000));  // rewritten
  EXPECT_EQ(json::parse(ReadFile(target))["money"], 500);
  json player;
  std::vector<std::string> lines;
  Launch(player, lines);
  EXPECT_TRUE(lines.empty()) << lines[0];
  EXPECT_EQ(player["money"], 500);
}

// Under a file-size limit smaller than the save the rewrite is refused part of the way: the run
// is not killed by the limit's signal and the save keeps the record it had.
TEST_F(HostileFiles, AFileSizeLimitFailsTheWriteAndKeepsTheSave) {
  SeedSave(PaddedSave(2600));
  RunResult r;
  {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const std::string script =
        dir_.Write("limited.txt", std::string(kReturningFlags) + kPlayAndPause);
    rlimit limit = saved;
    limit.rlim_cur = 300;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    r = RunCatbox({"--headless", "--data-dir", DataDir(), "--script", script});
    ::setrlimit(RLIMIT_FSIZE, &saved);
  }
  EXPECT_EQ(r.status, 0) << r.err;
  json player;
  std::vector<std::string> lines;
  Launch(player, lines);
  EXPECT_EQ(player["money"], 500);
  EXPECT_EQ(player["level"], 3);
}

// A second process on a folder in use says so in one line and stops with status 4, touching
// nothing; once the first dies, however it dies, the folder is free again.
TEST_F(HostileFiles, ASecondProcessOnAFolderInUseStops) {
  SeedSave(kReturningSave);
  LiveCatbox first({"--headless", "--data-dir", DataDir(), "--script", "-"});
  first.Send(std::string(kReturningFlags) + "start\ndump player\n");
  ASSERT_NE(first.ReadLine(), "");
  const std::string before = ReadFile(SavePath());
  RunResult second = Run(std::string(kReturningFlags) + "start\nframes 10\npause\ndump player\n");
  EXPECT_EQ(second.status, 4);
  EXPECT_EQ(second.err,
            "catbox: the data folder " + DataDir() + " is in use by another catbox process\n");
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(ReadFile(SavePath()), before);

  ::kill(first.pid(), SIGKILL);
  first.Finish();
  RunResult third = Run(std::string(kReturningFlags) + "start\ndump player\n");
  EXPECT_EQ(third.status, 0) << third.err;
  ASSERT_EQ(Dumps(third).size(), 1u);
  EXPECT_EQ(Dumps(third)[0]["player"]["money"], 500);
}

// Run short of open files at every point of a launch, a run either plays or stops with the
// resource's own status and line; nothing is set aside and the save keeps its record.
TEST_F(HostileFiles, TooFewOpenFilesStopTheRunWithoutTouchingTheFolder) {
  if (!OnPath("prlimit")) GTEST_SKIP() << "prlimit is missing: no open-file limit to run under";
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own and reports false "
                    "faults without them";
  SeedSave(kReturningSave);
  const std::string script = dir_.Write("short.txt", std::string(kReturningFlags) + kPlayAndPause);
  json player;
  std::vector<std::string> lines;
  Launch(player, lines);  // every file a run keeps is there before the limited runs
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  int stopped = 0, played = 0;
  for (int limit = 4; limit <= 16; ++limit) {
    SCOPED_TRACE("open files " + std::to_string(limit));
    const MeasuredRun r =
        RunMeasured({"prlimit", "--nofile=" + std::to_string(limit), CATBOX_BINARY, "--headless",
                     "--data-dir", DataDir(), "--script", script});
    // Descriptors the test runner leaves open count too: below some limit the program's own
    // libraries cannot be loaded and nothing of it runs.
    if (r.status == 127 && r.err.find("error while loading shared libraries") != std::string::npos)
      continue;
    if (r.status == 5) {
      ++stopped;
      EXPECT_NE(r.err.find("catbox: the system ran short of a resource: "), std::string::npos)
          << r.err;
    } else {
      ++played;
      EXPECT_EQ(r.status, 0) << r.err;
    }
    std::vector<std::string> now;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
      now.push_back(entry.path().filename().string());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, names);
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(played, 0);
  Launch(player, lines);
  EXPECT_EQ(player["money"], 500);
}

}  // namespace
}  // namespace catbox_test
