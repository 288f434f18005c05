/*
 * Drives a running game frame by frame: Step works out the game time from the frames run so far,
 * lets Decide act on it, and runs a plain frame itself when Decide ran none. Decide handles the
 * open park first, then the day's end, the fever button and purchases, and last the steady taps on
 * the field. HUD clicks run no frames, while a tap does, and Decide's result tells Step which
 * happened. Buy chooses by policy from offers read fresh from the game state. TakePurchases does
 * not hear from Buy; it compares level snapshots taken by Now.
 */
#include "app/sim/autoplayer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "game/field/cat_character.h"
#include "game/field/park_controller.h"
#include "game/field/touch_ray_cast_manager.h"
#include "game/hud/ad_compliance_handler.h"
#include "game/hud/add_cat_button.h"
#include "game/hud/stage_jumper.h"
#include "game/hud/ui_manager.h"
#include "game/hud/upgrade_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/ui.h"

namespace app {
namespace {

// How often the autoplayer looks at the HUD, in game seconds: about a player's glance.
constexpr double kGlance = 0.25;
// How long it leaves the park between two taps at a cat.
constexpr double kParkTapGap = 0.5;

// Buy tells offers apart by comparing these pointers, not the text, so an offer must carry one of
// these very constants.
const char* const kIncome = "Canvas/Bottom/Upgrades/Income";
const char* const kSpeed = "Canvas/Bottom/Upgrades/Speed";
const char* const kCount = "Canvas/Bottom/Upgrades/Count";
const char* const kAddCat = "Canvas/Bottom/AddCat/Button";
const char* const kNextStage = "Canvas/Bottom/NextStage";
const char* const kContinue = "Canvas/DayOver/Continue";
const char* const kRewardFever = "Canvas/RVButton/RewardFever";
const char* const kGet = "Canvas/Selector/Inner/Get";

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

// The button the fever button's press goes to: two levels below its object.
platform::Button* FeverPress(platform::GameObject* holder) {
  // A missing holder or a missing level gives null, which the caller takes as no button to press.
  if (!holder || holder->transform().childCount() == 0) return nullptr;
  platform::Transform& body = *holder->transform().GetChild(0);
  if (body.childCount() == 0) return nullptr;
  return body.GetChild(0)->gameObject().GetComponent<platform::Button>();
}

// One purchase open now: the button to click, its price in money, and whether the Saver policy may
// spend freely on it.
struct Offer {
  const char* path;
  long long charge;
  bool progress;  // a cat or a stage
};

}  // namespace

// Reads the levels as a snapshot; without a data manager they are all zero.
Autoplayer::Levels Autoplayer::Now() {
  Levels l;
  const catbox::DataManager* data = catbox::DataManager::inst;
  if (!data) return l;
  const catbox::PlayerData& p = data->player;
  const auto at = [](const std::vector<int>& v, int i) {
    // An index outside the list reads as level 0, so lists shorter than the stage number are
    // accepted.
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
  };
  l.income = at(p.upgrade_Income, p.nowStage);
  l.speed = at(p.upgrade_Speed, p.nowStage);
  l.count = at(p.upgrade_Count, p.nowStage);
  l.unlock = p.unlockCount;
  // Cats are counted for the newest box, while the upgrade levels above belong to the stage being
  // played.
  l.cats = at(p.catCount, p.unlockCount);
  return l;
}

bool Autoplayer::Complete() const {
  const catbox::DataManager* data = catbox::DataManager::inst;
  if (!data) return false;
  const Levels l = Now();
  // The unlock count starts at zero: with a size of 5, the last box is reached at unlock 4.
  return l.unlock + 1 >= data->maximizeStageSize && l.cats >= 2;
}

// A missing object, a missing button and a refused click all give false, so callers can simply try
// again later.
bool Autoplayer::ClickPath(const char* path) {
  platform::GameObject* object = platform::GameObject::Find(path);
  platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr;
  return button && platform::UI::Click(*button) == platform::ClickResult::Clicked;
}

int Autoplayer::Step(platform::FrontEnd& frontEnd) {
  // Time comes from the frame count, not a clock, so it advances by the frame step: 120 frames at
  // 0.02 s give 2.4 s.
  const double now = static_cast<double>(frames_) * frontEnd.frameDt();
  const long before = frames_;
  bool ran = false;
  if (catbox::GameManager::inst && catbox::DataManager::inst) ran = Decide(frontEnd, now);
  if (ran) {
    // A tap takes two frames, and they have already run inside Decide.
    frames_ += 2;
  } else {
    frontEnd.RunFrame();
    frames_ += 1;
  }
  const bool shown = sandbox::MediationSandbox::Instance().shownFullscreen().has_value();
  // Counts the change from hidden to shown, so an advert that stays up over many steps adds one.
  if (shown && !advertShown_) ++adverts_;
  advertShown_ = shown;
  return static_cast<int>(frames_ - before);
}

bool Autoplayer::Decide(platform::FrontEnd& frontEnd, double now) {
  catbox::GameManager& game = *catbox::GameManager::inst;
  const catbox::UIManager* ui = catbox::UIManager::inst;
  // The park: tap a cat, then take it.
  if (game.touchRayCastManager && game.touchRayCastManager->onPlay) {
    // The park shares nextDecision_ with the HUD, and this return also keeps field taps away while
    // it is open.
    if (now < nextDecision_) return false;
    nextDecision_ = now + kParkTapGap;
    // An open selector means a cat was already tapped, so the next move is Get instead of another
    // tap.
    if (ui && Shown(ui->ui_Selector)) {
      ClickPath(kGet);
      return false;
    }
    const platform::Camera* camera = platform::Camera::main();
    if (!camera || !game.parkController) return false;
    for (const catbox::CatCharacter* cat : game.parkController->characters) {
      if (!cat || !cat->gameObject().activeInHierarchy()) continue;
      const platform::Vec3 s = camera->WorldToScreenPoint(cat->transform().position());
      // A point behind the camera cannot be tapped; the negated test also skips a depth that is
      // not a number.
      if (!(s.z > 0.0f)) continue;
      frontEnd.Tap({s.x, s.y});
      return true;
    }
    return false;
  }
  const catbox::AdComplianceHandler* day = game.adComplianceHandler;
  const bool dayOver = day && Shown(&day->gameObject());
  if (now >= nextDecision_) {
    nextDecision_ = now + kGlance;
    if (dayOver) {
      // Holds the click back until the button's scale has practically reached full size.
      if (day->_buttonRt && day->_buttonRt->transform().localScale().x >= 0.999f &&
          ClickPath(kContinue)) {
        // Each new day is an offer of a rewarded fever, taken on the chosen share of days.
        shareOwed_ += options_.rewardedShare;
        // The share adds up day by day: at 0.3 the debt goes 0.3, 0.6, 0.9, 1.2, so the fourth day
        // clicks and 0.2 remains. The small tolerance matters because ten additions of 0.1 end
        // just below 1. A click that fails leaves the debt for a later day.
        if (shareOwed_ >= 1.0 - 1e-9 && !game.nowFeverUsed && ClickPath(kRewardFever))
          shareOwed_ -= 1.0;
      }
    } else if (game.onPlay) {
      if (game.feverButtonOn && !game.nowFeverUsed)
        if (platform::Button* press = FeverPress(game.fever_Button)) platform::UI::Click(*press);
      // Ends because Buy returns true only when money has fallen.
      while (Buy()) {
      }
    }
  }
  if (!game.onPlay || dayOver || options_.tapsPerSecond <= 0.0 || now < nextTap_) return false;
  const double gap = 1.0 / options_.tapsPerSecond;
  // Normally the next tap is one gap after the last due time, which keeps the rate steady. After a
  // pause the second term wins: with a gap of 0.2, a due time of 1.0 and now at 10, the next is
  // 10.1, so missed taps are not made up in a burst.
  nextTap_ = std::max(nextTap_ + gap, now + gap * 0.5);
  frontEnd.Tap({platform::Input::screenWidth() * 0.5f, platform::Input::screenHeight() * 0.5f});
  return true;
}

// Makes the purchase the policy wants now; true when one was made.
bool Autoplayer::Buy() {
  const catbox::GameManager& game = *catbox::GameManager::inst;
  const catbox::DataManager& data = *catbox::DataManager::inst;
  const long long money = data.player.money;
  const Levels l = Now();
  std::array<Offer, 5> offers{};
  std::size_t n = 0;
  if (catbox::UpgradeManager* upgrades = game.upgradeManager) {
    offers[n++] = {kIncome, catbox::UpgradeManager::ChargeOf(upgrades->ReturnAddIncomePrice()),
                   false};
    offers[n++] = {kSpeed, catbox::UpgradeManager::ChargeOf(upgrades->ReturnAddSpeedPrice()),
                   false};
    // Count is offered only while its level is still an index into base_Count.
    if (static_cast<std::size_t>(l.count) < data.base_Count.size())
      offers[n++] = {kCount, catbox::UpgradeManager::ChargeOf(upgrades->ReturnAddCountPrice()),
                     false};
  }
  const catbox::UIManager* ui = catbox::UIManager::inst;
  // Prices lie in pairs, two per box: unlock 3 with one cat reads entry 7. The test for fewer than
  // two cats keeps the index inside its own pair.
  const std::size_t catIndex = static_cast<std::size_t>(2 * l.unlock + l.cats);
  if (ui && ui->addCatButton && Shown(ui->addCatButton->body) && l.cats < 2 &&
      catIndex < data.price_MoreCat.size())
    offers[n++] = {kAddCat, data.price_MoreCat[catIndex], true};
  if (game.stageJumper && game.stageJumper->btn_NextStage &&
      Shown(&game.stageJumper->btn_NextStage->gameObject()) &&
      static_cast<std::size_t>(l.unlock) < data.price_Stage.size())
    offers[n++] = {kNextStage, data.price_Stage[static_cast<std::size_t>(l.unlock)], true};
  // The Cheapest policy reads the first offer without checking, so an empty list must stop here.
  if (n == 0) return false;

  const Offer* pick = nullptr;
  switch (options_.policy) {
    case SimPolicy::Greedy:
      // Progress first, then the upgrades in the order count, income, speed.
      for (const char* path : {kNextStage, kAddCat, kCount, kIncome, kSpeed})
        for (std::size_t i = 0; i < n && !pick; ++i)
          if (offers[i].path == path && offers[i].charge <= money) pick = &offers[i];
      break;
    // If even the cheapest offer is too dear, nothing is bought; on equal charges the earlier
    // offer stays.
    case SimPolicy::Cheapest: {
      const Offer* cheapest = &offers[0];
      for (std::size_t i = 1; i < n; ++i)
        if (offers[i].charge < cheapest->charge) cheapest = &offers[i];
      if (cheapest->charge <= money) pick = cheapest;
      break;
    }
    case SimPolicy::Saver: {
      for (std::size_t i = 0; i < n && !pick; ++i)
        if (offers[i].progress && offers[i].charge <= money) pick = &offers[i];
      // An upgrade qualifies at a tenth of the money or less: with 1000 in hand, 100 passes and
      // 101 does not. This pass finds the lowest such charge and the next one picks its first
      // holder.
      long long best = std::numeric_limits<long long>::max();
      for (std::size_t i = 0; i < n && !pick; ++i)
        if (!offers[i].progress && offers[i].charge * 10 <= money && offers[i].charge < best)
          best = offers[i].charge;
      for (std::size_t i = 0; i < n && !pick; ++i)
        if (!offers[i].progress && offers[i].charge == best) pick = &offers[i];
      break;
    }
  }
  if (!pick) return false;
  // The money copied at the start is compared below with the live value after the click, so a
  // click that cost nothing counts as no purchase.
  const bool stage = pick->path == kNextStage;
  // "Next Stage" opens the park and takes no money yet, so it ends this round of purchases.
  return ClickPath(pick->path) && !stage && data.player.money < money;
}

}  // namespace app
