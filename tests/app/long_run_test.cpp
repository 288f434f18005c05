// What a long run keeps: each recorder a dump reads (sounds, haptics, log, SDK calls) holds at
// most its authored size of the newest entries, saying how many gave way, and a process that
// restarts again and again stays the same size.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kKept = 64;

// The authored data with every recorder holding `kKept` entries (each other folder linked).
std::string SmallRecorders(TempDir& dir) {
  const std::string assets = dir.File("assets");
  fs::create_directories(assets + "/headless");
  for (const fs::directory_entry& e : fs::directory_iterator(CATBOX_ASSETS_DIR))
    if (e.path().filename() != "headless")
      fs::create_directory_symlink(e.path(), assets + "/" + e.path().filename().string());
  dir.Write("assets/headless/recorders.json",
            R"({"log": 64, "sdk": 64, "sounds": 64, "haptics": 64})");
  return assets;
}

long ResidentKilobytes(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

class LongRun : public ScriptRun {};

TEST_F(LongRun, EachRecordKeepsItsNewestEntriesAndSaysHowManyGaveWay) {
  SeedSave(kReturningSave);
  std::string script = std::string(kReturningFlags) + "start\n";
  for (int i = 0; i < 60; ++i) script += "tap-at Boxs/Box01\nwait 0.5\n";
  script += "dump sounds\ndump haptics\ndump sdk\ndump log\ndump sounds\n";
  const RunResult r = Run(script, {"--assets", SmallRecorders(dir_)});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> d = Dumps(r);
  ASSERT_EQ(d.size(), 5u);
  const struct {
    const char* part;
    std::size_t dump;
    bool toTheEnd;  // entries come until the run's end (the SDK calls stop after the start)
  } records[] = {{"sounds", 0, true}, {"haptics", 1, true}, {"sdk", 2, false}};
  for (const auto& [part, dump, toTheEnd] : records) {
    SCOPED_TRACE(part);
    const json& list = d[dump][part];
    ASSERT_GE(list.size(), 2u);
    EXPECT_LE(list.size(), kKept + 1);
    ASSERT_TRUE(list[0].contains("dropped")) << list[0];
    EXPECT_GT(list[0]["dropped"].get<long>(), 0);
    // What is kept is the newest, in order, up to the end of the run.
    for (std::size_t i = 2; i < list.size(); ++i)
      EXPECT_LE(list[i - 1]["t"].get<double>(), list[i]["t"].get<double>());
    if (toTheEnd) {
      EXPECT_GT(list.back()["t"].get<double>(), 25.0);
    }
  }
  EXPECT_LE(d[3]["log"].size(), kKept + 1);
  EXPECT_EQ(d[4]["sounds"], json::array()) << "a dump takes what it shows";
}

TEST_F(LongRun, ManyRestartsKeepTheProcessTheSameSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine: the size says nothing";
#endif
  LiveCatbox catbox(
      {"--headless", "--data-dir", DataDir(), "--assets", SmallRecorders(dir_), "--script", "-"});
  const auto restarts = [&](int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "restart\n";
    catbox.Send(lines + "dump prefs\n");
    EXPECT_NE(catbox.ReadLine(240.0), "");
    return ResidentKilobytes(catbox.pid());
  };
  catbox.Send("start\n");
  // The records fill to their sizes and the allocator settles in the first restarts.
  const long settled = restarts(30);
  const long later = restarts(120);
  ASSERT_GT(settled, 0);
  // Each restart kept about 27 KB (3 MB over these 120) before the bound.
  EXPECT_LT(later - settled, 512) << settled << " KB after 30 restarts, " << later
                                  << " KB after 150";
  catbox.Send("quit\n");
  EXPECT_EQ(catbox.Finish(), 0);
}

TEST_F(LongRun, ARecorderSizeOutOfRangeIsAConfigurationError) {
  const std::string assets = SmallRecorders(dir_);
  dir_.Write("assets/headless/recorders.json",
             R"({"log": 64, "sdk": 64, "sounds": 2, "haptics": 64})");
  const RunResult r = Run("start\n", {"--assets", assets});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "catbox: configuration error: recorders \"" + assets +
                       "/headless/recorders.json\": \"sounds\" is not a whole number from 4 to "
                       "1000000\n");
}

}  // namespace
}  // namespace catbox_test
