/*
 * Every press that finds no advert restarts the full countdown in Show, and Update drains it by
 * frame time.
 */
#include "game/hud/reward_notice.h"

#include "game/state/game_manager.h"
#include "platform/time.h"
#include "services/ads/ads_manager.h"

namespace catbox {

void RewardNotice::OnRewardedPress() {
  if (!Orvane::AdsManager::IsRewardedReady()) Show();
}

void RewardNotice::OnAutoClickerPress() {
  if (GameManager::inst && GameManager::inst->nowAuto) return;
  OnRewardedPress();
}

void RewardNotice::Show() {
  if (!notice) return;
  notice->SetActive(true);
  left_ = showFor;
}

void RewardNotice::Update() {
  // Zero or less means no countdown runs, so the notice is hidden once, not every frame.
  if (left_ <= 0.0f) return;
  left_ -= platform::Time::deltaTime();
  if (left_ <= 0.0f && notice) notice->SetActive(false);
}

}  // namespace catbox
