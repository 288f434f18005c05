#pragma once
// Taps on the field become coins: a tap that is not on a control drops `CoinCount()` pooled coins
// at every unlocked box's drop point, and 0.7 s later every unlocked box grabs. The coins are
// physics bodies; the hands, force zones and collector move and take them from there. The manager
// also keeps the field's coin accounting: every coin it handed out is either loose, caught by a
// hand or back in the pool, and a coin that falls out of the field goes back with a warning.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace catbox {

class CoinItem;

class ClickerMainManager : public platform::Component {
 public:
  CATBOX_COMPONENT(ClickerMainManager)

  static ClickerMainManager* inst;  ///< the live instance (the coins report to it)

  platform::Transform* body_Pointers = nullptr;      ///< parent of the drop points
  std::vector<platform::Transform*> coinCallPoints;  ///< drop point per box, index = stage
  platform::Vec3 coinPos{0.0f};                      ///< the position of the coin being placed
  float fieldBottom = -1.0f;  ///< a loose coin below this height has left the field

  std::int64_t spawned = 0;    ///< coins handed out so far
  std::int64_t collected = 0;  ///< coins that reached the collector so far
  std::int64_t lost = 0;       ///< coins that left the field and were taken back

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const platform::ReferenceMap& map) override;
  /// The tap handling of the field.
  void Update() override;
  /// Takes back coins that fell out of the field.
  void FixedUpdate() override;

  /// Drops `CoinCount()` coins at every unlocked box's drop point (every caller passes true).
  void SpawnCoin(bool type);
  /// Coins per box per spawn: the count level plus 3 in a rewarded fever, else plus 1.
  int CoinCount() const;
  /// The coin look 0 to 14 of the focused stage's income level.
  int CoinLevelReturner() const;
  /// After 0.7 s every unlocked box grabs.
  platform::Routine CallAllCatHand();
  /// After 0.7 s the focused box grabs.
  platform::Routine CallCatHand();
  /// Rebuilds `coinCallPoints` from the children of `body_Pointers`.
  void SetPointers();

  /// The coins now on the field (dropped and not yet back in the pool), in a repeatable order.
  const std::vector<CoinItem*>& liveCoins() const { return live_; }
  /// Called by a coin when it enters the field or leaves it.
  void CoinEntered(CoinItem& coin);
  void CoinLeft(CoinItem& coin);

 private:
  void Tap();
  std::vector<CoinItem*> live_;  // reserved up front; coins swap out in O(1)
};

}  // namespace catbox
