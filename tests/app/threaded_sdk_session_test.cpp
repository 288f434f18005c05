// A day of play on SDKs that answer from their own threads gives the same output on every run:
// the analytics continuation's events and the mediation SDK's worker-raised events land at fixed
// frames whatever the interleaving was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "catbox_process.h"
#include "script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;

class ThreadedSdkSession : public ScriptRun {
 protected:
  RunResult RunDay() {
    const std::string scripts = std::string(CATBOX_ASSETS_DIR) + "/sandbox/scripts/";
    std::ifstream in(scripts + "threaded_day.txt"), save(scripts + "threaded_day_save.json");
    std::stringstream script, saved;
    script << in.rdbuf();
    saved << save.rdbuf();
    std::filesystem::remove_all(DataDir());  // every run starts from the same data folder
    SeedSave(saved.str());
    return Run(script.str(), {"--sdk-profile", std::string(CATBOX_ASSETS_DIR) +
                                                   "/sandbox/profiles/analytics_concurrent.json"});
  }
};

TEST_F(ThreadedSdkSession, RepeatsByteForByte) {
  const RunResult first = RunDay();
  ASSERT_EQ(first.status, 0) << first.err;
  for (int run = 0; run < 3; ++run) {
    const RunResult again = RunDay();
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out == first.out) << "run " << run << " differs";
  }

  const json sdk = Dumps(first).at(0)["sdk"];
  double checked = -1.0, opened = -1.0;
  std::size_t paid = 0, reported = 0;
  for (const json& r : sdk) {
    if (r["name"] == "dependencyCheck") checked = r["t"].get<double>();
    if (r["name"] == "logEvent" && r["args"]["name"] == "app_open") {
      opened = r["t"].get<double>();
      EXPECT_EQ(r["args"].value("thread", ""), "worker");
    }
    const std::string name = r["name"];
    if (name.find("RevenuePaidEvent") != std::string::npos) ++paid;
    if (r["sdk"] == "analytics" && r["name"] == "logEvent" && r["args"]["name"] == "ad_impression")
      ++reported;
  }
  EXPECT_GT(opened, checked) << "the worker's event lands at the next frame";
  EXPECT_GT(paid, 0u);
  EXPECT_EQ(reported, paid) << "every worker-raised revenue event reached analytics";
}

}  // namespace
}  // namespace catbox_test
