// The game manager's money effects: the floating number of each collected coin and the general
// pooled-effect call.
#include <string>

#include "game/hud/fx_money.h"
#include "game/runtime/pool_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/random.h"

namespace catbox {

namespace {

constexpr int kBoxesPerRow = 3;

}  // namespace

// Numbers from 6 upwards all fall into row 2.
int GameManager::ReturnNumLine(int num) {
  if (num <= 2) return 0;
  if (num <= 5) return 1;
  return 2;
}

void GameManager::FXMoney(int count, int num) {
  catbox::FXMoney* fx = PoolManager::inst->GetPoolItem<catbox::FXMoney>("FX_Money");
  if (!fx) throw platform::ConfigError("the pool \"FX_Money\" holds objects without FXMoney");
  // The row moves the number along x and the place within the row along z, half a unit each. Box 4
  // is row 1, place 1: x lies within 0.17 of -0.5, and z is -0.67.
  moneyPos = platform::Vec3(platform::Random::Range(-0.17f, 0.17f) - 0.5f * ReturnNumLine(num),
                            0.0f, -0.17f - 0.5f * static_cast<float>(num % kBoxesPerRow));
  fx->transform().SetPosition(moneyPos);
  fx->gameObject().SetActive(true);
  fx->SetFX(count);
  AddMoney(count);
}

void GameManager::FXCall(const std::string& key, platform::Vec3 pos, platform::Transform* parent) {
  platform::Transform* effect = PoolManager::inst->GetPoolItem<platform::Transform>(key);
  // The parent is set before the position, so the move under it cannot disturb the world position.
  // The scale is reset because a pooled object may keep that of its last use.
  if (parent) effect->SetParent(parent);
  effect->SetPosition(pos);
  effect->SetLocalScale(platform::Vec3(1.0f));
  effect->gameObject().SetActive(true);
}

}  // namespace catbox
