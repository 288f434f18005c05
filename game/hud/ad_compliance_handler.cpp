/*
 * Runs a cycle driven by tween completions: the end of the light's tween opens the day-over
 * screen, a timer then offers the interstitial, and its close, its refusal or the timeout grows
 * the button whose press starts the next day. `dayEnds_` tells whether a day runs, `waiting_`
 * whether the button is still owed. The timers belong to `this`, the day's tweens to the light and
 * the dial, so each group can be killed separately.
 */
#include "game/hud/ad_compliance_handler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/state/game_manager.h"
#include "game/state/money_text.h"
#include "platform/config_error.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "services/ads/ads_manager.h"

namespace catbox {

namespace {

// Shared by the light, the dial and `dayEnds_`, which therefore finish together. The dial covers
// 180 degrees in that time, 4.5 per second.
constexpr float kDayLength = 40.0f;
constexpr float kDialStart = 45.0f;
constexpr float kDialEnd = 225.0f;
const platform::Color kDayColor{1, 1, 1, 1};

platform::Color Mix(platform::Color a, platform::Color b, float t) {
  return platform::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                         a.a + (b.a - a.a) * t};
}

}  // namespace

void AdComplianceHandler::Awake() {
  _canvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
}

void AdComplianceHandler::Start() {
  gameObject().SetActive(false);
  // The flag keeps the handler from being added twice and tells OnDestroy whether there is one to
  // remove.
  if (!subscribed_) {
    Orvane::AdsManager::OnAfterInterstitial.Add(
        platform::Delegate<>::Bind<&AdComplianceHandler::OnInterstitialClosed>(this));
    subscribed_ = true;
  }
}

void AdComplianceHandler::OnDestroy() {
  // The event outlives the play scene: a handler of a destroyed screen must not stay behind.
  if (subscribed_)
    Orvane::AdsManager::OnAfterInterstitial.Remove(
        platform::Delegate<>::Bind<&AdComplianceHandler::OnInterstitialClosed>(this));
  subscribed_ = false;
  platform::Tweens::Kill(this);
}

void AdComplianceHandler::RequireScreen() const {
  if (!_light || !_dayOverLabelRt || !_collectedLabelRt || !_buttonRt || !_dayAndNightRt ||
      !_canvasGroup)
    throw platform::ConfigError("AdComplianceHandler on \"" + gameObject().Path() +
                                "\" needs its light, the screen's labels, button, dial and canvas "
                                "group");
}

void AdComplianceHandler::StartDay() {
  RequireScreen();
  amountCollected = 0;
  dayEnds_ = platform::Time::timeAsDouble() + kDayLength;
  platform::Light* light = _light;
  light->color = kDayColor;
  // A restart during a running day must drop the old tween, or its completion would end the new
  // day early.
  platform::Tweens::Kill(light);
  const platform::Color night = _nightColor;
  // The cubic ease keeps the first half of the day bright: at 20 s t is 0.5 cubed, 0.125, so red
  // has only gone from 1 to 0.9 with the default night colour.
  platform::Tweens::Value(light, 0.0f, 1.0f, kDayLength,
                          [light, night](float t) { light->color = Mix(kDayColor, night, t); })
      .SetEase(platform::Ease::InCubic)
      .OnComplete([this] {
        // Cleared first, so that no day counts as running even when ShowCanvas returns early.
        dayEnds_ = -1.0;
        ShowCanvas();
      });
  platform::Transform& dial = _dayAndNightRt->transform();
  dial.SetLocalRotation(platform::EulerDegrees(platform::Vec3(0.0f, 0.0f, kDialStart)));
  platform::Tweens::Kill(&dial);
  platform::Tweens::LocalRotate(dial, platform::Vec3(0.0f, 0.0f, kDialEnd), kDayLength)
      .SetEase(platform::Ease::Linear);
}

double AdComplianceHandler::dayTimeLeft() const {
  if (dayEnds_ < 0.0) return -1.0;
  const double left = dayEnds_ - platform::Time::timeAsDouble();
  return left > 0.0 ? left : 0.0;
}

void AdComplianceHandler::AddCollected(int count) {
  // Summed in 64 bits, since an int sum could overflow before the clamp: 2147483000 + 1000 becomes
  // 2147483647.
  const std::int64_t total = std::int64_t{amountCollected} + count;
  amountCollected = static_cast<int>(std::clamp<std::int64_t>(
      total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void AdComplianceHandler::StopDay() {
  RequireScreen();
  dayEnds_ = -1.0;
  _light->color = kDayColor;
  platform::Tweens::Kill(_light);
  platform::Transform& dial = _dayAndNightRt->transform();
  dial.SetLocalRotation(platform::EulerDegrees(platform::Vec3(0.0f, 0.0f, kDialStart)));
  platform::Tweens::Kill(&dial);
}

void AdComplianceHandler::ShowCanvas() {
  const GameManager* game = GameManager::inst;
  if (!game || !game->onPlay) return;
  RequireScreen();
  gameObject().SetActive(true);
  _canvasGroup->alpha = 0.0f;
  platform::Tweens::Fade(*_canvasGroup, 1.0f, 0.5f).SetEase(platform::Ease::OutSine);
  platform::Transform& title = _dayOverLabelRt->transform();
  title.SetLocalScale(platform::Vec3(0.0f));
  platform::Tweens::Scale(title, platform::Vec3(1.0f), 0.5f)
      .SetEase(platform::Ease::OutBack)
      .SetDelay(0.5f);
  platform::Transform& label = _collectedLabelRt->transform();
  label.SetLocalScale(platform::Vec3(0.0f));
  platform::Tweens::Scale(label, platform::Vec3(1.0f), 0.5f)
      .SetEase(platform::Ease::OutBack)
      .SetDelay(1.0f);
  platform::Text* text = _collectedLabelRt->gameObject().GetComponent<platform::Text>();
  if (!text)
    throw platform::ConfigError("AdComplianceHandler's collected label \"" +
                                _collectedLabelRt->gameObject().Path() + "\" has no Text");
  text->text = "Collected " + MoneyText(amountCollected);
  _buttonRt->transform().SetLocalScale(platform::Vec3(0.0f));
  // A plain timer: the step does nothing and the 0.4 to 1.0 range is unused. At 1.5 s the title
  // (0.5 to 1.0 s) and the label (1.0 to 1.5 s) have finished growing.
  platform::Tweens::Value(this, 0.4f, 1.0f, 1.5f, [](float) {}).OnComplete([this] {
    OfferInterstitial();
  });
}

void AdComplianceHandler::OfferInterstitial() {
  // Set before the call, so that a close reported while ShowInterstitial still runs can clear it.
  waiting_ = true;
  if (!Orvane::AdsManager::ShowInterstitial()) {
    ShowContinueButton();
    return;
  }
  // The interstitial's close grows the button; one that never closes must not hold the screen.
  if (continueTimeout > 0.0f)
    platform::Tweens::Value(this, 0.0f, 1.0f, continueTimeout, [](float) {}).OnComplete([this] {
      if (waiting_) ShowContinueButton();
    });
}

void AdComplianceHandler::OnInterstitialClosed() {
  // Every interstitial's close grows the button, wherever in the game it was shown.
  ShowContinueButton();
}

void AdComplianceHandler::ShowContinueButton() {
  // An interstitial can close at any time in the game, so a missing button is skipped here instead
  // of raising an error.
  if (!_buttonRt) return;
  waiting_ = false;
  platform::Tweens::Scale(_buttonRt->transform(), platform::Vec3(1.0f), 0.5f)
      .SetEase(platform::Ease::OutBack);
}

void AdComplianceHandler::OnContinueButton() {
  // Cancels a pending timeout, which must not fire into the next day.
  platform::Tweens::Kill(this);
  // The label keeps the old day's amount while the screen fades, because ShowCanvas wrote its text
  // before this reset.
  StartDay();
  HideCanvas();
}

void AdComplianceHandler::HideCanvas() {
  RequireScreen();
  platform::Tweens::Fade(*_canvasGroup, 0.0f, 0.5f)
      .SetEase(platform::Ease::OutSine)
      .OnComplete([this] { gameObject().SetActive(false); });
}

}  // namespace catbox
