#pragma once
// A test fixture that runs scripts through the executable on its own fresh data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catbox_process.h"

namespace catbox_test {

/// A returning player: one stage chosen, $500, level 3, the per-stage lists full.
inline constexpr const char* kReturningSave = R"({
  "level": 3, "nowStage": 0, "unlockCount": 0, "money": 500,
  "stageCat": [ { "body": 1, "color": 2, "effect": 0 } ],
  "upgrade_Income": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "upgrade_Speed": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "upgrade_Count": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "catCount": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  "unable_Vibelate": false, "unable_Sound": false
})";
/// The launch flags of an install that has started before.
inline constexpr const char* kReturningFlags =
    "set-pref FirstJoinGame 1\nset-pref OldVersion_01 1\n";

class ScriptRun : public ::testing::Test {
 protected:
  std::string DataDir() const { return dir_.File("data"); }
  std::string SavePath() const { return dir_.File("data/Load.json"); }
  void SeedSave(const std::string& text) const { dir_.Write("data/Load.json", text); }

  /// Runs `script` on the data folder with `extra` arguments.
  RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--data-dir", DataDir(), "--script",
                                     dir_.Write("script.txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCatbox(args);
  }

  /// Every dump line of a run, parsed.
  static std::vector<nlohmann::json> Dumps(const RunResult& r) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : Lines(r.out)) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  TempDir dir_;
};

}  // namespace catbox_test
