/*
 * Animates one number with two tweens of equal length, one moving the body and one calling Look
 * with the progress. SetFX first resets the text, look and position left by an earlier use of the
 * pooled object. Callers must not hold on to the object after the rise, when it goes back to the
 * pool.
 */
#include "game/hud/floating_money.h"

#include <algorithm>
#include <cmath>

#include "game/runtime/pool_manager.h"
#include "platform/config_error.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace catbox {

void FXMoney::RemapReferences(const platform::ReferenceMap& map) {
  if (myBody) {
    platform::GameObject* body = map.Map(&myBody->gameObject());
    myBody = body ? &body->transform() : nullptr;
  }
  text_Price = map.MapAs(text_Price);
}

void FXMoney::SetFX(int count) {
  if (!myBody || !text_Price)
    throw platform::ConfigError("FXMoney on \"" + gameObject().Path() +
                                "\" needs myBody and text_Price");
  text_Price->text = std::to_string(count);
  // Read once only: Look overwrites the size and the alpha, so a reused number could otherwise
  // take its faded look as the authored one.
  if (size_ <= 0.0f) {
    size_ = text_Price->fontSize;
    color_ = text_Price->color;
  }
  Look(0.0f);
  platform::Vec3 start(0.0f, point_Start, 0.0f);
  if (gridStep > 0.0f) {
    // The place is its row's x plus a random offset smaller than half a row.
    const float x = transform().position().x;
    // With a step of 2, x = 4.3 lies nearest row 4 and gives an offset of 0.3.
    const float offset = x - gridStep * std::round(x / gridStep);
    start += sideways * offset;
  }
  myBody->SetLocalPosition(start);
  myBody->gameObject().SetActive(true);
  const float duration = platform::Random::Range(0.7f, 1.4f);
  platform::Vec3 end = myBody->localPosition();
  end.y = point_End;
  platform::Tweens::LocalMove(*myBody, end, duration)
      .SetEase(platform::Ease::Linear)
      .OnComplete([this] {
        myBody->gameObject().SetActive(false);
        PoolManager::inst->ReturnPoolObject("FX_Money", &gameObject());
      });
  platform::Tweens::Value(this, 0.0f, 1.0f, duration, [this](float t) {
    Look(t);
  }).SetEase(platform::Ease::Linear);
}

// With popFor 0.25 and popFrom 0.5, progress 0.125 gives 0.75 of the size; with fadeFrom 0.6,
// progress 0.8 halves the alpha. A popFor of 0 or a fadeFrom of 1 skips its effect and the
// division by zero.
void FXMoney::Look(float progress) {
  const float grow = popFor > 0.0f ? std::min(progress / popFor, 1.0f) : 1.0f;
  text_Price->fontSize = size_ * (popFrom + (1.0f - popFrom) * grow);
  const float fade =
      progress > fadeFrom && fadeFrom < 1.0f ? (progress - fadeFrom) / (1.0f - fadeFrom) : 0.0f;
  text_Price->color = color_;
  text_Price->color.a = color_.a * (1.0f - std::min(fade, 1.0f));
}

}  // namespace catbox
