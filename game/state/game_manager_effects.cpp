// The game manager's money effects: the floating number of each collected coin and the general
// pooled-effect call.
#include <string>

#include "game/field/box_object.h"
#include "game/hud/floating_money.h"
#include "game/runtime/pool_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/random.h"

namespace catbox {

int GameManager::ReturnNumLine(int num) {
  if (num <= 2) return 0;
  if (num <= 5) return 1;
  return 2;
}

void GameManager::FXMoney(int count, int num) {
  catbox::FXMoney* fx = PoolManager::inst->GetPoolItem<catbox::FXMoney>("FX_Money");
  if (!fx) throw platform::ConfigError("the pool \"FX_Money\" holds objects without FXMoney");
  // The number rises from the box that earned it, wherever the layout put that box; a grid
  // formula would send the numbers of a fourth row to the boxes of the third.
  const platform::Vec3 at = BoxAt(num)->transform().position();
  moneyPos = platform::Vec3(at.x + platform::Random::Range(-0.17f, 0.17f), at.y, at.z);
  fx->transform().SetPosition(moneyPos);
  fx->gameObject().SetActive(true);
  fx->SetFX(count);
  AddMoney(count);
}

void GameManager::FXCall(const std::string& key, platform::Vec3 pos, platform::Transform* parent) {
  platform::Transform* effect = PoolManager::inst->GetPoolItem<platform::Transform>(key);
  if (parent) effect->SetParent(parent);
  effect->SetPosition(pos);
  effect->SetLocalScale(platform::Vec3(1.0f));
  effect->gameObject().SetActive(true);
}

}  // namespace catbox
