#pragma once
// Taps on the field become coins: a tap that is not on a control drops `CoinCount()` pooled coins
// at every unlocked box's drop point, and 0.7 s later every unlocked box grabs. The coins are
// physics bodies; the hands, force zones and collector move and take them from there. The manager
// also keeps the field's coin accounting: every coin it handed out is either loose, caught by a
// hand or back in the pool. Every coin ends: one that falls out of the field goes back with a
// warning, one a hand holds too long without reaching the collector drops back into its box, one
// older than its life time goes back to the pool, and past the limit of coins alive a drop reuses
// the oldest loose coin instead of growing the pool.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace catbox {

class CoinItem;
class PoolManager;

class ClickerMainManager : public platform::Component {
 public:
  CATBOX_COMPONENT(ClickerMainManager)

  static ClickerMainManager* inst;  ///< the live instance (the coins report to it)

  platform::Transform* body_Pointers = nullptr;      ///< parent of the drop points
  std::vector<platform::Transform*> coinCallPoints;  ///< drop point per box, index = stage
  platform::Vec3 coinPos{0.0f};                      ///< the position of the coin being placed
  float fieldBottom = -1.0f;   ///< a loose coin below this height has left the field
  float coinLifeTime = 30.0f;  ///< game seconds a coin may stay on the field after its drop
  /// Game seconds a hand may hold a coin that has not reached the collector before it drops back.
  float carryLimit = 2.0f;
  int coinLimit = 6000;  ///< the most coins alive on the field at once

  std::int64_t spawned = 0;    ///< coins handed out so far
  std::int64_t collected = 0;  ///< coins that reached the collector so far
  std::int64_t lost = 0;       ///< coins that left the field and were taken back
  std::int64_t expired = 0;    ///< coins that outlived `coinLifeTime` and went back to the pool
  std::int64_t released = 0;   ///< carried coins that dropped back into their box
  std::int64_t reused = 0;     ///< drops at the limit that took the oldest loose coin

  void Awake() override;
  /// Sizes the live-coin and drop-order records for `coinLimit`.
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const platform::ReferenceMap& map) override;
  /// The tap handling of the field.
  void Update() override;
  /// Ends the coins that fell out of the field or outlived their time; drops back the coins a
  /// hand has held too long.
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
  struct DropRecord {
    CoinItem* coin;
    std::uint64_t serial;
  };

  void Tap();
  /// Puts `coin` at drop point `box`, turned at random, falling and uncaught.
  void PlaceAtDropPoint(CoinItem& coin, int box);
  /// A coin from the pool, or at the limit the oldest loose coin taken back first.
  CoinItem* TakeCoin(PoolManager& pool);
  void RecordDrop(CoinItem& coin);
  bool Stale(const DropRecord& record) const;
  CoinItem* OldestLoose();
  void ReserveRecords();

  std::vector<CoinItem*> live_;  // reserved up front; coins swap out in O(1)
  // The drops in the order they happened, as a ring; records of coins since taken back or dropped
  // again are stale and skipped. Its capacity is twice the limit, so it never fills with live ones.
  std::vector<DropRecord> drops_;
  std::vector<DropRecord> compacted_;
  std::size_t dropsHead_ = 0;
  std::size_t dropsCount_ = 0;
  std::uint64_t dropSerial_ = 0;
};

}  // namespace catbox
