#include "game/hud/floating_money.h"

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
  myBody->SetLocalPosition(platform::Vec3(0.0f, point_Start, 0.0f));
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
}

}  // namespace catbox
