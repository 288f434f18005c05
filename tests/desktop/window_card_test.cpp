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
  // The same corner of the banner strip on the park, and under the card opened on seed 1 by the
  // park cat at this point.
  const auto shoot = [&files](const std::string& name, const std::string& lines) {
    const std::string png = files.File(name + ".png");
    desktop_test::WindowSession window;
    window.Start({"--window", "270x480", "--data-dir", files.File(name), "--script",
                  files.Write(name + ".txt", lines), "--screenshot", png});
    const auto run = window.Finish(60.0);
    EXPECT_EQ(run.status, 0) << run.err;
    desktop_test::Picture shot;
    EXPECT_TRUE(desktop_test::ReadPicture(png, shot)) << run.err;
    return shot;
  };
  const desktop_test::Picture park = shoot("park", "start\nwait 2\n");
  const desktop_test::Picture card = shoot("card", "start\nwait 2\ntap 875.5 801.3\nwait 1.3\n");
  ASSERT_GT(card.height, 0);
  ASSERT_GT(park.height, 0);
  // The middle of the card, between its title and its buttons: a plain panel unless a cat is
  // drawn there.
  EXPECT_GT(card.Colours(110, 200, 160, 260), 20);
  // The dim darkens the banner strip below the game as well.
  const desktop_test::Rgb lit = park.At(3, park.height - 3);
  const desktop_test::Rgb dimmed = card.At(3, card.height - 3);
  EXPECT_LT((dimmed.r + dimmed.g + dimmed.b) * 10, (lit.r + lit.g + lit.b) * 7)
      << dimmed.r << " " << dimmed.g << " " << dimmed.b << " against " << lit.r << " " << lit.g
      << " " << lit.b;
}

}  // namespace
