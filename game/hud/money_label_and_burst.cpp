/*
 * Splits earned money over pooled particles that burst from one point, fly to a target and add
 * their share only once they have shrunk away, so the balance rises with a delay. Money that is
 * not animated is added at once. Separately, LateUpdate compares the label's text with the last
 * one seen and pulses its colour on a change, whatever caused it.
 */
#include "game/hud/money_label_and_burst.h"

#include <algorithm>

#include "game/runtime/pool_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace catbox {

namespace {

constexpr int kParticleWorth = 25;
constexpr int kMostParticles = 40;

platform::Vec2 Centre(const platform::UIRect& rect) {
  platform::Vec2 centre, half;
  rect.ScreenRect(centre, half);
  return centre;
}

}  // namespace

void AddMoneyEffecter::GetMoneyEvent(int coin) {
  GameManager& game = *GameManager::inst;
  if (!game.useMoneyFX) {
    game.AddMoney(coin);
    return;
  }
  // Amounts below 25, negative ones included, give no particle and are added directly; 110 gives
  // 4, and from 1000 on the count stays at 40 while the shares grow.
  const int n = std::min(coin / kParticleWorth, kMostParticles);
  if (n <= 0) {
    game.AddMoney(coin);
    return;
  }
  if (!game.boomPoint || !game.tartgetPoint)
    throw platform::ConfigError("the money particles need GameManager.boomPoint and tartgetPoint");
  // For 110 coins and 4 particles the share is 27, and the remaining 2 are added now.
  const int share = coin / n;
  // The shares drop the division's remainder; it is added at once so that no money is lost.
  if (const int rest = coin - share * n; rest > 0) game.AddMoney(rest);
  for (int i = 0; i < n; ++i) {
    platform::Transform* particle =
        PoolManager::inst->GetPoolItem<platform::Transform>("MoneyParticle");
    Launch(*particle, share);
  }
}

void AddMoneyEffecter::Launch(platform::Transform& particle, int share) {
  GameManager& game = *GameManager::inst;
  platform::UIRect* rect = particle.gameObject().GetComponent<platform::UIRect>();
  if (!rect)
    throw platform::ConfigError("a money particle needs a UIRect to fly across the screen");
  const float d = platform::Random::Range(0.5f, 0.8f);
  particle.SetParent(&game.boomPoint->transform(), false);
  rect->anchor = platform::Vec2(0.5f);
  rect->anchoredPosition = platform::Vec2(0.0f);
  particle.SetLocalRotation(platform::EulerDegrees(
      platform::Vec3(0.0f, 0.0f, static_cast<float>(platform::Random::Range(0, 360)))));
  particle.gameObject().SetActive(true);

  platform::Tweens::Scale(particle, platform::Vec3(1.0f), 0.5f);
  // UI elements sit at their anchored position, so the flights move that.
  const platform::Vec2 spread = platform::Random::insideUnitCircle() * game.boomRange;
  platform::Tweens::Value(rect, 0.0f, 1.0f, d, [rect, spread](float t) {
    rect->anchoredPosition = spread * t;
  }).SetEase(platform::Ease::OutSine);
  platform::Tweens::LocalRotate(
      particle, platform::Vec3(0.0f, 0.0f, static_cast<float>(platform::Random::Range(0, 360))),
      2.0f);
  const float r = platform::Random::Range(0.3f, 0.6f);
  // The flight to the target starts where the burst left the particle.
  platform::UIRect* target = game.tartgetPoint;
  platform::UIRect* origin = game.boomPoint;
  // The target is measured again on each step, so the flight follows one that moves. Dividing by
  // the scale turns a screen distance into the parent's units, in which `anchoredPosition` is
  // given. The delay of 2.2 - d is 1.4 to 1.7 s, later than the burst's end at d.
  platform::Tweens::Value(rect, 0.0f, 1.0f, 0.5f, [rect, spread, target, origin](float t) {
    const platform::Vec2 scale(origin->transform().lossyScale());
    const platform::Vec2 to = (Centre(*target) - Centre(*origin)) / scale;
    rect->anchoredPosition = spread + (to - spread) * t;
  }).SetDelay(2.2f - d);
  platform::Transform* node = &particle;
  // The shrink ends r seconds after the flight begins: with d = 0.6 and r = 0.5 the flight starts
  // at 1.6 s, the shrink at 1.8 s, and both end at 2.1 s.
  platform::Tweens::Scale(particle, platform::Vec3(0.0f), 0.3f)
      .SetDelay(2.2f - d + r - 0.3f)
      .OnComplete([node, share] {
        GameManager::inst->AddMoney(share);
        PoolManager::inst->ReturnPoolObject("MoneyParticle", &node->gameObject());
      });
}

void AddMoneyEffecter::LateUpdate() {
  if (!text_MoneyText || pulseDuration <= 0.0f) return;
  // The first look only stores the colour and the text, so the initial amount does not pulse.
  if (!looked_) {
    looked_ = true;
    base_ = text_MoneyText->color;
    shown_.reserve(32);
    shown_ = text_MoneyText->text;
    return;
  }
  if (text_MoneyText->text == shown_) return;
  shown_ = text_MoneyText->text;
  // Ends a running pulse. `base_` stays as first read, so a tint in mid-pulse is not taken for the
  // label's own colour.
  platform::Tweens::Kill(this);
  text_MoneyText->color = pulseColor;
  platform::Tweens::Value(this, 0.0f, 1.0f, pulseDuration, [this](float t) {
    const platform::Color& a = pulseColor;
    text_MoneyText->color = platform::Color{a.r + (base_.r - a.r) * t, a.g + (base_.g - a.g) * t,
                                            a.b + (base_.b - a.b) * t, a.a + (base_.a - a.a) * t};
  }).SetEase(platform::Ease::OutQuad);
}

}  // namespace catbox
