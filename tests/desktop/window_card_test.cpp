// The park's card in a real window: the chosen cat is drawn inside the "New Cat!" card and the
// card's dim reaches the banner strip below the game.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "window_session.h"

namespace {

TEST(WindowCard, TheChosenCatTurnsInsideTheCardAndTheDimCoversTheWindow) {
  if (!desktop_test::HaveDisplay()) GTEST_SKIP() << "no display server (run under xvfb-run)";
  testing_support::TempDir files;
  // A first launch on seed 1: the park cat at this point opens the card.
  const std::string script =
      files.Write("card.txt", "start\nwait 2\ntap 875.5 801.3\nwait 1.3\n");
  const std::string png = files.File("card.png");
  desktop_test::WindowSession window;
  window.Start({"--window", "270x480", "--data-dir", files.File("data"), "--script", script,
                "--screenshot", png});
  const auto run = window.Finish(60.0);
  ASSERT_EQ(run.status, 0) << run.err;
  desktop_test::Picture shot;
  ASSERT_TRUE(desktop_test::ReadPicture(png, shot)) << run.err;
  // The middle of the card, between its title and its buttons: a plain panel unless a cat is
  // drawn there.
  EXPECT_GT(shot.Colours(110, 200, 160, 260), 20);
  // The banner strip's left end is the window's bar colour (31, 33, 51) darkened by the dim.
  const desktop_test::Rgb strip = shot.At(3, shot.height - 3);
  EXPECT_LT(strip.r + strip.g + strip.b, 80) << strip.r << " " << strip.g << " " << strip.b;
}

}  // namespace
