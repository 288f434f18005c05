// A player's sessions in a real window under a display server (xvfb-run with Mesa's software GL):
// a scripted first session read back from its screenshots, xdotool clicks on a clean data folder,
// and a rewarded advert closed with the mouse.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/catbox_process.h"
#include "platform/desktop/game_area.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace {

using desktop_test::Picture;
using desktop_test::Rgb;
using desktop_test::WindowSession;
using nlohmann::json;

constexpr int kWidth = 540, kHeight = 960;

// A window pixel, from the top-left.
struct Pixel {
  int x = 0, y = 0;
};

// The window pixel of a point of the game's 1080 × 1920 screen (origin bottom-left).
Pixel WindowPixel(double x, double y) {
  const desktop::GameArea a = desktop::GameAreaOf(kWidth, kHeight, 1080.0f / 1920.0f);
  return {a.x + static_cast<int>(x * a.width / 1080.0),
          kHeight - (a.y + static_cast<int>(y * a.height / 1920.0))};
}

// The last dump of `what` in a run's output.
json LastDump(const std::string& out, const std::string& what) {
  json found;
  for (const std::string& line : catbox_test::Lines(out)) {
    const json j = json::parse(line, nullptr, false);
    if (j.is_object() && j.contains(what)) found = j[what];
  }
  return found;
}

// The mean brightness (0..255) of a rectangle of a picture.
double Brightness(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0.0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = p.At(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return sum / ((x1 - x0) * (y1 - y0));
}

// The number of pixels of a rectangle that differ between two pictures of the same size.
int Changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
    }
  return n;
}

// Runs one frame at a time, each after a pause of real time, until `done` holds for the dump of
// `what`, at most for `seconds`; returns the last dump. A click from xdotool reaches the window's
// queue a moment after xdotool returns, and a script's frames must not run ahead of it.
json FramesUntil(catbox_test::LiveCatbox& catbox, const std::string& what,
                 const std::function<bool(const json&)>& done, double seconds = 15.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  json last;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    catbox.Send("frames 1\ndump " + what + "\n");
    last = json::parse(catbox.ReadLine(), nullptr, false)[what];
    if (done(last)) break;
  } while (std::chrono::steady_clock::now() < end);
  return last;
}

class WindowPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  }

  testing_support::TempDir files_;
};

// One script, cut at three moments, each run in its own window: the field after the cat is taken,
// the field after twenty taps, and the day's end. Each screenshot shows what a player would see.
TEST_F(WindowPlay, AScriptedFirstSessionShowsTheFieldTheBoxTheMoneyAndTheDayOver) {
  const std::string taken =
      "start\nwait 2\ntap-at Park/Characters/Cat"
      "\nwait 1\ndump field\npress Canvas/Selector/Inner/Get\nwait 3\n"
      "dump field\ndump hud\n";
  std::string taps;
  for (int i = 0; i < 20; ++i) taps += "tap-at Boxs/Box01\nwait 0.25\n";
  const std::string scripts[] = {taken, taken + taps + "dump hud\n",
                                 taken + taps + "wait 42\ndump hud\n"};
  WindowSession sessions[3];
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    sessions[i].Start({"--data-dir", files_.File("data" + n), "--script",
                       files_.Write("script" + n + ".txt", scripts[i]), "--screenshot",
                       files_.File("shot" + n + ".png")});
  }
  Picture shots[3];
  std::string outs[3];
  for (int i = 0; i < 3; ++i) {
    const auto r = sessions[i].Finish(120.0);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(
        desktop_test::ReadPicture(files_.File("shot" + std::to_string(i) + ".png"), shots[i]));
    ASSERT_EQ(shots[i].width, kWidth);
    outs[i] = r.out;
  }
  const Picture& field = shots[0];
  const Picture& played = shots[1];
  const Picture& over = shots[2];

  // The field is drawn: the middle of the game holds many colours.
  const Pixel top = WindowPixel(100, 1500), bottom = WindowPixel(980, 600);
  EXPECT_GT(played.Colours(top.x, top.y, bottom.x, bottom.y), 200);

  // The box of the picked cat stands at the box's screen point: its wood is drawn around it.
  const json dump = LastDump(outs[1], "field");
  const json box = dump["boxes"][0];
  ASSERT_TRUE(box["active"].get<bool>()) << dump;
  ASSERT_TRUE(box["screen"].is_array()) << dump;
  const Pixel at = WindowPixel(box["screen"][0].get<double>(), box["screen"][1].get<double>());
  const Rgb wood{194, 143, 87};
  EXPECT_GT(played.Share(at.x - 40, at.y - 40, at.x + 40, at.y + 40, wood, 45), 0.1);
  EXPECT_LT(played.Share(WindowPixel(100, 1200).x, at.y - 40, WindowPixel(100, 1200).x + 80,
                         at.y + 40, wood, 45),
            0.02)
      << "the wood is drawn away from the box too";

  // The money text changes after the taps, in the dumps and on the screen.
  const std::string before = LastDump(outs[0], "hud")["money"]["text"];
  const std::string after = LastDump(outs[1], "hud")["money"]["text"];
  EXPECT_NE(before, after);
  const Pixel moneyTop = WindowPixel(300, 1905), moneyBottom = WindowPixel(780, 1795);
  EXPECT_GT(Changed(field, played, moneyTop.x, moneyTop.y, moneyBottom.x, moneyBottom.y), 30);

  // At the day's end (and after the interstitial it brings) the day-over screen covers the field:
  // the field goes dark above its title.
  EXPECT_TRUE(LastDump(outs[2], "hud")["day"]["shown"].get<bool>()) << outs[2];
  const Pixel fieldTop = WindowPixel(60, 1560), fieldBottom = WindowPixel(1020, 1430);
  EXPECT_LT(Brightness(over, fieldTop.x, fieldTop.y, fieldBottom.x, fieldBottom.y),
            0.4 * Brightness(played, fieldTop.x, fieldTop.y, fieldBottom.x, fieldBottom.y));
}

// A player on a clean data folder, with the mouse: xdotool clicks the park cat at the point
// `dump field` gives, then "Get", then the field, in a window that a live script steps; the save
// file's money rises. While the script waits for its next line the clicks wait in the window's
// queue, so each one lands on the frame the test has just seen dumped.
TEST_F(WindowPlay, MouseClicksOnACleanFolderTakeACatAndEarnSavedMoney) {
  catbox_test::LiveCatbox catbox(
      {"--window", "540x960", "--data-dir", files_.File("clean"), "--script", "-"});
  catbox.Send("start\nwait 2\ndump field\n");
  const json park = json::parse(catbox.ReadLine())["field"]["park"];
  ASSERT_TRUE(park["selected"].is_null()) << park;
  const std::string window = desktop_test::WaitForWindowOf(catbox.pid(), 40.0);
  ASSERT_FALSE(window.empty());
  const json cat = park["cats"][0];
  const Pixel at = WindowPixel(cat["screen"][0].get<double>(), cat["screen"][1].get<double>());
  desktop_test::ClickWindow(window, at.x, at.y);
  const json picked = FramesUntil(catbox, "field", [](const json& f) {
    return f["park"]["selected"].is_number();
  })["park"]["selected"];
  ASSERT_TRUE(picked.is_number()) << "the click took no cat";

  // "Get" on the selector, once it has opened: its centre is 190 pixels left of the middle, 370
  // below it.
  catbox.Send("wait 1\n");
  const Pixel get = WindowPixel(540 - 190, 960 - 370);
  desktop_test::ClickWindow(window, get.x, get.y);
  const json saved = FramesUntil(
      catbox, "player", [](const json& p) { return p.is_object() && p["stageCat"].size() == 1; });
  ASSERT_TRUE(saved.is_object()) << "the cat was not taken";
  ASSERT_EQ(saved["stageCat"].size(), 1u) << saved;
  EXPECT_EQ(saved["stageCat"][0]["color"], picked);
  const int money = saved["money"].get<int>();

  // Each click on the field drops coins once the field has opened.
  catbox.Send("wait 3\n");
  const Pixel field = WindowPixel(540, 900);
  for (int i = 0; i < 5; ++i) {
    catbox.Send("dump field\n");
    const long spawned = json::parse(catbox.ReadLine())["field"]["coins"]["spawned"];
    desktop_test::ClickWindow(window, field.x, field.y);
    const json coins = FramesUntil(catbox, "field", [&](const json& f) {
      return f["coins"]["spawned"].get<long>() > spawned;
    })["coins"];
    EXPECT_GT(coins["spawned"].get<long>(), spawned) << "click " << i << " dropped no coin";
  }
  catbox.Send("wait 5\ndump player\n");
  const json later = json::parse(catbox.ReadLine())["player"];
  EXPECT_GT(later["money"].get<int>(), money) << later;
  catbox.Send("quit\n");
  EXPECT_EQ(catbox.Finish(), 0);
}

// A rewarded advert in the window: a script's advert shows its card with the countdown; in a live
// script the card waits for the player, and the reward reaches the game only after the mouse
// closes it.
TEST_F(WindowPlay, ARewardedAdvertShowsItsCardAndRewardsAfterTheClose) {
  const std::string request = "start\nwait 12\nrewarded\n";
  WindowSession shown;
  shown.Start({"--window", "540x960", "--data-dir", files_.File("shown"), "--script",
               files_.Write("shown.txt", request + "wait 1\n"), "--screenshot",
               files_.File("card.png")});

  catbox_test::LiveCatbox catbox(
      {"--window", "540x960", "--data-dir", files_.File("closed"), "--script", "-"});
  catbox.Send(request + "wait 8\ndump log\n");
  const std::string waiting = catbox.ReadLine();
  EXPECT_NE(waiting.find("Rewarded"), std::string::npos) << waiting;
  EXPECT_EQ(waiting.find("Script reward"), std::string::npos) << "rewarded before the close";
  const std::string window = desktop_test::WaitForWindowOf(catbox.pid(), 40.0);
  ASSERT_FALSE(window.empty());
  // The close button sits 110 of 1920 pixels in from the window's top right corner. A click that
  // reaches a window still busy with its first frames can be lost on a loaded machine: as a
  // player would, the test clicks again while the card stays up.
  json closed;
  for (int attempt = 0; attempt < 3; ++attempt) {
    desktop_test::ClickWindow(window, kWidth - 55, 55);
    closed = FramesUntil(
        catbox, "log",
        [](const json& log) {
          return log.dump().find("Script reward of line 3 reached the game") != std::string::npos;
        },
        8.0);
    if (closed.dump().find("Script reward") != std::string::npos) break;
  }
  EXPECT_NE(closed.dump().find("Script reward of line 3 reached the game"), std::string::npos)
      << closed;
  catbox.Send("quit\n");
  EXPECT_EQ(catbox.Finish(), 0);

  const auto r = shown.Finish(60.0);
  ASSERT_EQ(r.status, 0) << r.err;
  Picture card;
  ASSERT_TRUE(desktop_test::ReadPicture(files_.File("card.png"), card));
  // The card's light panel fills the middle of the window, over the game.
  EXPECT_GT(card.Share(100, 300, 440, 660, Rgb{250, 245, 230}, 12), 0.6);
}

}  // namespace
