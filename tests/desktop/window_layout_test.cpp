// The HUD and the field in windows of phone, tablet and desktop shapes: every shown element of
// the HUD lies inside the window, and no active box is drawn under a shown button, at every
// number of boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "window_session.h"

namespace {

using nlohmann::json;

struct Size {
  int width, height;
};

// 9:21, 9:16, 3:4 and 16:9.
constexpr Size kSizes[] = {{360, 780}, {540, 960}, {768, 1024}, {1280, 720}};

// The paths of the authored HUD elements that are buttons.
void CollectButtons(const json& node, const std::string& parent, std::set<std::string>& out) {
  // The root has no leading slash, so paths read like "Canvas/RVButton/RewardFever", the form in
  // which the game's UI dump names its elements. An element without a name throws.
  const std::string path = parent.empty() ? node.at("name").get<std::string>()
                                          : parent + "/" + node.at("name").get<std::string>();
  if (node.contains("button")) out.insert(path);
  // Children are visited whether or not the element is itself a button, so a button nested in
  // another is found as well.
  if (node.contains("children"))
    for (const json& child : node.at("children")) CollectButtons(child, path, out);
}

// Reads the buttons from the authored scene, so a new button is covered without changing the test.
// If the file cannot be opened, the parse throws and the test fails.
std::set<std::string> HudButtons() {
  std::ifstream in(std::string(CATBOX_ASSETS_DIR) + "/scenes/onPlay/hud.json");
  std::set<std::string> buttons;
  CollectButtons(json::parse(in).at("canvas"), "", buttons);
  return buttons;
}

// Takes rectangles as [x, y, width, height]. The comparisons are strict, so boxes that only share
// an edge do not meet: [0, 0, 10, 10] and [10, 0, 5, 5] give false because 10 < 10 fails.
bool Meet(const json& a, const json& b) {
  const double ax = a[0], ay = a[1], aw = a[2], ah = a[3];
  const double bx = b[0], by = b[1], bw = b[2], bh = b[3];
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// A returning player with `boxes` boxes, each with all its cats.
void WriteBoxes(testing_support::TempDir& files, const std::string& folder, int boxes) {
  std::string stages;
  // The comma goes before every entry but the first. The colours repeat after eight, so boxes 9
  // and 10 look like boxes 1 and 2.
  for (int i = 0; i < boxes; ++i)
    stages += std::string(i ? ", " : "") + R"({"body": 0, "color": )" + std::to_string(i % 8) +
              R"(, "effect": 0})";
  const std::string levels = "[2, 2, 2, 2, 2, 2, 2, 2, 2, 2]";
  // The stage numbers count from zero, hence boxes - 1, and the caller has to ask for at least one
  // box. The per-stage lists keep ten entries however many boxes are open.
  files.Write(folder + "/Load.json",
              R"({"level": 1, "nowStage": )" + std::to_string(boxes - 1) + R"(, "unlockCount": )" +
                  std::to_string(boxes - 1) + R"(, "money": 12345, "stageCat": [)" + stages +
                  R"(], "upgrade_Income": )" + levels + R"(, "upgrade_Speed": )" + levels +
                  R"(, "upgrade_Count": )" + levels + R"(, "catCount": )" + levels +
                  R"(, "unable_Vibelate": false, "unable_Sound": false})");
  files.Write(folder + "/prefs.json", R"({"FirstJoinGame": 1, "OldVersion_01": 1})");
}

TEST(WindowLayout, TheHudStaysInsideAndTheBoxesClearOfTheButtonsAtEveryShape) {
  if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  const std::set<std::string> buttons = HudButtons();
  // With few or no buttons collected, the overlap check below would pass without testing anything.
  ASSERT_GT(buttons.size(), 5u);
  testing_support::TempDir files;
  const std::string script = files.Write("layout.txt", "start\nwait 2\ndump field\ndump ui\n");
  for (int boxes = 1; boxes <= 10; ++boxes) {
    // The four shapes run side by side.
    std::vector<std::unique_ptr<desktop_test::WindowSession>> sessions;
    // All four games are started before the first is waited for. Each gets a data folder of its
    // own, such as "3-540x960", so that no run reads or writes another's save.
    for (const Size& s : kSizes) {
      const std::string folder =
          std::to_string(boxes) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height);
      WriteBoxes(files, folder, boxes);
      sessions.push_back(std::make_unique<desktop_test::WindowSession>());
      sessions.back()->Start({"--window", std::to_string(s.width) + "x" + std::to_string(s.height),
                              "--data-dir", files.File(folder), "--script", script});
    }
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      // The sessions were added in the order of kSizes, so the same index gives the size each one
      // ran at.
      const Size& s = kSizes[i];
      SCOPED_TRACE(std::to_string(boxes) + " boxes in " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      const auto r = sessions[i]->Finish(60.0);
      ASSERT_EQ(r.status, 0) << r.err;
      json field, ui;
      std::size_t start = 0;
      // Walks the output line by line. Each complete line has to be JSON, or the parse throws, and
      // an unfinished last line is ignored.
      for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const json line = json::parse(r.out.substr(start, end - start));
        if (line.contains("field")) field = line["field"];
        if (line.contains("ui")) ui = line["ui"];
      }
      // A dump that never came leaves its value null, which is caught here before the loops below
      // could run over nothing.
      ASSERT_TRUE(field.is_object() && ui.is_array()) << r.out;
      std::vector<json> shownButtons;
      for (const json& e : ui) {
        if (!e["active"].get<bool>()) continue;
        const json& rect = e["rect"];
        const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        // The covers and the wipe panel reach over the whole window by design.
        const bool cover = w >= s.width - 1.0 && h >= s.height * 0.8;
        // In a 540x960 window an element counts as a cover from 539 wide and 768 high. The others
        // get half a pixel of slack for rounding.
        if (!cover) {
          EXPECT_TRUE(x >= -0.5 && y >= -0.5 && x + w <= s.width + 0.5 && y + h <= s.height + 0.5)
              << e["path"] << " lies outside the window: " << rect;
        }
        // Only active elements get this far, so a hidden button does not claim its place from the
        // boxes.
        if (buttons.count(e["path"].get<std::string>())) shownButtons.push_back(e);
      }
      int active = 0;
      for (const json& box : field["boxes"]) {
        if (!box["active"].get<bool>()) continue;
        ++active;
        // An active box must have bounds on the screen, as Meet reads four numbers from them.
        ASSERT_TRUE(box["screenBounds"].is_array()) << box;
        for (const json& button : shownButtons)
          EXPECT_FALSE(Meet(box["screenBounds"], button["rect"]))
              << "box " << box["stage"] << " " << box["screenBounds"] << " meets " << button["path"]
              << " " << button["rect"];
      }
      // Makes sure the save really opened that many boxes; otherwise the overlap check would have
      // covered fewer than the test claims.
      EXPECT_EQ(active, boxes);
    }
  }
}

// The relative luminance of an sRGB colour.
double Luminance(const desktop_test::Rgb& c) {
  // Undoes the sRGB curve, which is a straight line near black and a power above it. A value of
  // 128 becomes about 0.216, not 0.5, so averaging or weighting the raw values would give wrong
  // contrasts.
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// During a rewarded fever, whose colours wash over the field, every shown text reads at a
// contrast of at least 4.5 : 1 between its letters and what surrounds them: the brightest and
// darkest pixels of its rectangle (a few stray pixels aside) on the screenshot.
TEST(WindowLayout, TextsKeepTheirContrastDuringAFever) {
  if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  testing_support::TempDir files;
  // Ten boxes fill the field, so the texts are tested over the busiest background this save can
  // give.
  WriteBoxes(files, "fever", 10);
  const std::string script =
      files.Write("fever.txt",
                  "start\nwait 10\npress Canvas/RVButton/RewardFever\nwait 6\ntap 540 900\n"
                  "wait 0.3\ndump game\ndump ui\n");
  const std::string png = files.File("fever.png");
  desktop_test::WindowSession session;
  session.Start({"--window", "540x960", "--data-dir", files.File("fever"), "--script", script,
                 "--screenshot", png});
  const auto r = session.Finish(60.0);
  ASSERT_EQ(r.status, 0) << r.err;
  // Without a running fever the texts would be measured over the ordinary colours and the test
  // would prove nothing.
  ASSERT_NE(r.out.find("\"onFever\":true"), std::string::npos) << "no fever ran: " << r.out;
  desktop_test::Picture shot;
  ASSERT_TRUE(desktop_test::ReadPicture(png, shot));
  json ui;
  for (std::size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const json line = json::parse(r.out.substr(start, end - start));
    if (line.contains("ui")) ui = line["ui"];
  }
  int checked = 0;
  for (const json& e : ui) {
    // The text is null on elements that have none, so its type is checked before it is read as a
    // string.
    if (!e["active"].get<bool>() || !e["text"].is_string() || e["text"].get<std::string>().empty())
      continue;
    const json& rect = e["rect"];
    const int x0 = std::max(0, static_cast<int>(rect[0].get<double>()));
    const int x1 =
        std::min(shot.width, static_cast<int>(rect[0].get<double>() + rect[2].get<double>()));
    // The dump measures y from the bottom, while picture rows run from the top. In a 960 high
    // shot, y 900 with height 40 becomes rows 20 to 60. The results are clamped to the picture, so
    // At is never asked for a pixel outside it.
    const int y0 =
        std::max(0, shot.height - static_cast<int>(rect[1].get<double>() + rect[3].get<double>()));
    const int y1 = std::min(shot.height, shot.height - static_cast<int>(rect[1].get<double>()));
    // Besides skipping slivers, this leaves at least 16 pixels, which keeps both indices into the
    // sorted list below valid.
    if (x1 - x0 < 4 || y1 - y0 < 4) continue;
    std::vector<double> lumas;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lumas.push_back(Luminance(shot.At(x, y)));
    std::sort(lumas.begin(), lumas.end());
    // The fourth value from each end, so up to three stray pixels at either extreme cannot decide
    // the result.
    const double darkest = lumas[3], brightest = lumas[lumas.size() - 4];
    // The WCAG contrast ratio, which runs from 1 for equal colours to 21 for white on black. A
    // luminance of 0.216 against black gives 0.266 / 0.05, about 5.3, and passes.
    EXPECT_GE((brightest + 0.05) / (darkest + 0.05), 4.5)
        << e["path"] << " \"" << e["text"] << "\" at " << rect;
    ++checked;
  }
  // Guards against the filters above skipping nearly everything, which would let the test pass
  // with hardly a text measured.
  EXPECT_GE(checked, 8);
}

}  // namespace
