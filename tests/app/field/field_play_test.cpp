// The field through the executable: a first play picks a park cat at the screen point the field
// dump gives, taps the field, and every frame's dump keeps the coin accounting while the money
// grows by exactly the collected coins times their worth, in the dumps and in the save file; the
// same script twice gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/catbox_process.h"
#include "app/script_run.h"

namespace catbox_test {
namespace {

using nlohmann::json;
using FieldPlay = ScriptRun;

// Taps the field every eighth frame for `frames` frames, dumping the field and the game after
// each frame.
std::string TappingWithDumps(int frames) {
  std::ostringstream s;
  for (int i = 0; i < frames; ++i) {
    s << (i % 8 == 0 ? "tap\n" : "frames 1\n");
    s << "dump field\ndump game\n";
  }
  return s.str();
}

TEST_F(FieldPlay, AFirstPlayPicksACatThenTapsBecomeMoneyCoinByCoin) {
  LiveCatbox live({"--headless", "--data-dir", DataDir(), "--script", "-"});
  live.Send("start\ndump field\n");
  const json park = json::parse(live.ReadLine())["field"]["park"];
  ASSERT_EQ(park["cats"].size(), 10u);
  EXPECT_EQ(park["hint"], true);
  const json& cat = park["cats"][4];
  live.Send("tap " + std::to_string(cat["screen"][0].get<double>()) + " " +
            std::to_string(cat["screen"][1].get<double>()) + "\ndump field\n");
  const json selected = json::parse(live.ReadLine())["field"]["park"];
  EXPECT_EQ(selected["selected"], cat["color"]);
  EXPECT_EQ(selected["hint"], false);
  live.Send("wait 0.5\npress Canvas/Selector/Inner/Get\nwait 2\ndump player\ndump game\n");
  const json player = json::parse(live.ReadLine())["player"];
  ASSERT_EQ(player["stageCat"].size(), 1u);
  EXPECT_EQ(player["stageCat"][0]["color"], cat["color"]);
  EXPECT_EQ(json::parse(live.ReadLine())["game"]["onPlay"], true);

  const int frames = 60 * 6;
  live.Send(TappingWithDumps(frames));
  std::int64_t lastCollected = 0;
  for (int i = 0; i < frames; ++i) {
    const json coins = json::parse(live.ReadLine())["field"]["coins"];
    const json game = json::parse(live.ReadLine())["game"];
    const std::int64_t spawned = coins["spawned"], collected = coins["collected"];
    ASSERT_EQ(spawned - collected - coins["lost"].get<std::int64_t>() -
                  coins["expired"].get<std::int64_t>() - coins["reused"].get<std::int64_t>(),
              coins["loose"].get<std::int64_t>() + coins["caught"].get<std::int64_t>())
        << "frame " << i;
    ASSERT_EQ(game["money"].get<std::int64_t>(), collected) << "frame " << i;  // worth 1 each
    lastCollected = collected;
  }
  EXPECT_GT(lastCollected, 30);
  live.Send("quit\n");
  EXPECT_EQ(live.Finish(), 0);
  // Every collected coin's money is in the save file the run leaves behind.
  EXPECT_EQ(json::parse(ReadFile(SavePath()))["money"].get<std::int64_t>(), lastCollected);
}

TEST_F(FieldPlay, TheSameScriptTwiceGivesTheSameDumpsAndSaves) {
  // A pick of the first park cat: with the same seed the park is the same every run.
  const std::string script =
      "start\ndump field\ntap-at Park/Characters/Cat\nwait 0.5\n"
      "press Canvas/Selector/Inner/Get\nwait 2\n" +
      TappingWithDumps(240) + "wait 3\ndump player\ndump sounds\n";
  RunResult first = Run(script);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string save = ReadFile(SavePath());
  std::filesystem::remove_all(DataDir());
  RunResult second = Run(script);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(save, ReadFile(SavePath()));
  const std::vector<std::string> lines = Lines(first.out);
  EXPECT_EQ(json::parse(lines[lines.size() - 2])["player"]["stageCat"].size(), 1u);
  EXPECT_NE(json::parse(lines.back())["sounds"].size(), 0u);
}

}  // namespace
}  // namespace catbox_test
