// Saves edited past what play can reach: every level and count that sizes work is cut to what
// play reaches with the one clamp warning, so no such save makes a launch slow or a tap costly,
// and everything else in the record stays. What the game writes back it reads again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"
#include "measured_run.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

class SaveBounds : public ScriptRun {
 protected:
  // Runs `script` on the data folder, measured.
  MeasuredRun Measure(const std::string& script) {
    return RunMeasured({CATBOX_BINARY, "--headless", "--data-dir", DataDir(), "--script",
                        dir_.Write("script.txt", script)});
  }

  // The warning lines of a log dump.
  static std::vector<std::string> Warnings(const json& log) {
    std::vector<std::string> out;
    for (const json& entry : log)
      if (entry["type"] != "info") out.push_back(entry["message"].get<std::string>());
    return out;
  }
};

// A minute of play at eight taps a second: 480 taps, 3600 frames of 1/60 s.
std::string MinuteOfTaps() {
  std::string script;
  for (int pair = 0; pair < 240; ++pair) script += "tap\nframes 6\ntap\nframes 5\n";
  return script;
}

// Each case's launch gives exactly its clamp warning (or none, for a value play reaches), a
// minute of taps on the record written back plays without one, and the rest of the record stays.
TEST_F(SaveBounds, EditedLevelsStartFastAndPlayAMinuteInBoundedTimeAndMemory) {
  struct Case {
    const char* name;
    void (*edit)(json&);
    const char* warning;  // the clamp, after "play starts with "; empty for a value play reaches
    void (*check)(const json& player);
  };
  const auto countEight = [](const json& p) { EXPECT_EQ(p["upgrade_Count"][0], 8); };
  const std::vector<Case> cases = {
      {"count level 8, the last on sale", [](json& s) { s["upgrade_Count"][0] = 8; }, "",
       countEight},
      {"count level 9", [](json& s) { s["upgrade_Count"][0] = 9; }, "upgrade_Count[0] 9 to 8",
       countEight},
      {"count level 1000", [](json& s) { s["upgrade_Count"][0] = 1000; },
       "upgrade_Count[0] 1000 to 8", countEight},
      {"count level 100000", [](json& s) { s["upgrade_Count"][0] = 100000; },
       "upgrade_Count[0] 100000 to 8", countEight},
      {"count level 2147483647", [](json& s) { s["upgrade_Count"][0] = 2147483647; },
       "upgrade_Count[0] 2147483647 to 8", countEight},
      // Income has no last level: the coin value and the money saturate at the integer's top.
      {"income level 2147483647", [](json& s) { s["upgrade_Income"][0] = 2147483647; }, "",
       [](const json& p) {
         EXPECT_EQ(p["upgrade_Income"][0], 2147483647);
         EXPECT_EQ(p["money"], 2147483647);
       }},
      {"10000 stageCat entries",
       [](json& s) { s["stageCat"] = json(std::vector<json>(10000, s["stageCat"][0])); },
       "stageCat from 10000 entries to 10",
       [](const json& p) { EXPECT_EQ(p["stageCat"].size(), 10u); }},
  };
  const std::string flags = kReturningFlags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json save = json::parse(kReturningSave);
    c.edit(save);
    SeedSave(save.dump());

    const MeasuredRun launch = Measure(flags + "start\ndump log\n");
    ASSERT_EQ(launch.status, 0) << launch.err;
    const std::vector<json> started = Dumps(RunResult{launch.status, launch.out, launch.err, ""});
    ASSERT_EQ(started.size(), 1u);
    const std::vector<std::string> warnings = Warnings(started[0]["log"]);
    if (*c.warning) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(std::string("; play starts with ") + c.warning), std::string::npos)
          << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    }

    const MeasuredRun minute =
        Measure(flags + "start\n" + MinuteOfTaps() + "dump player\ndump hud\ndump log\n");
    ASSERT_EQ(minute.status, 0) << minute.err;
    const std::vector<json> d = Dumps(RunResult{minute.status, minute.out, minute.err, ""});
    ASSERT_EQ(d.size(), 3u);
    const json& player = d[0]["player"];
    c.check(player);
    EXPECT_GT(player["money"].get<long long>(), 500) << "the minute's coins were collected";
    EXPECT_EQ(player["stageCat"][0], save["stageCat"][0]);
    EXPECT_EQ(player["level"], 3);
    const std::string money = d[1]["hud"]["money"]["text"];
    EXPECT_TRUE(!money.empty() && money.size() <= 8 && money.find('-') == std::string::npos)
        << money;
    EXPECT_EQ(d[1].dump().find("inf"), std::string::npos);
    EXPECT_EQ(d[1].dump().find("nan"), std::string::npos);
    EXPECT_TRUE(Warnings(d[2]["log"]).empty()) << "the record written back needs no clamp";
    if (kSanitized) continue;  // the sanitizers' runs are many times slower and larger
    // Processor time, so a busy machine does not fail the run: an edited level that made the
    // game loop per unit of it would take minutes of it.
    EXPECT_LT(launch.cpuSeconds, 1.0);
    EXPECT_LT(minute.cpuSeconds, 10.0);
    EXPECT_LT(minute.peakKiB, 150 * 1024);
  }
}

// A save the game accepts is one it can read again once it has written it back: a list of
// 400,010 entries (800 KB as written by hand) is cut to the stages, not written back indented
// past the reader's limit.
TEST_F(SaveBounds, ALongListIsCutToTheStagesAndTheWrittenSaveLoadsAgain) {
  json save = json::parse(kReturningSave);
  save["money"] = 777;
  save["upgrade_Income"] = json(std::vector<int>(400010, 1));
  SeedSave(save.dump());
  ASSERT_LT(save.dump().size(), std::size_t{1} << 20);
  const std::string script = std::string(kReturningFlags) + "start\ndump player\ndump log\n";
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    RunResult r = Run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> d = Dumps(r);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["player"]["money"], 777);
    EXPECT_EQ(d[0]["player"]["upgrade_Income"], json(std::vector<int>(10, 1)));
    const std::vector<std::string> warnings = Warnings(d[1]["log"]);
    if (launch == 0) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("upgrade_Income from 400010 entries to 10"), std::string::npos)
          << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
  }
  EXPECT_LT(ReadFile(SavePath()).size(), std::size_t{4096});
}

}  // namespace
}  // namespace catbox_test
