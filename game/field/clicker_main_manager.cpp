/*
 * Drops coins on a tap and keeps the books on them until they are back in the pool. A press passes
 * from Update through Tap to SpawnCoin, which takes, places, stamps and activates each coin, while
 * a routine makes the boxes grab later. Two records share the work: `live_` lists the active coins
 * in no particular order, each knowing its index as `fieldSlot`, and the `drops_` ring keeps the
 * order of the drops by serial. Activating or disabling a coin is what changes `live_`, so
 * FixedUpdate and TakeCoin only send coins back and let the coins report it.
 */
#include "game/field/clicker_main_manager.h"

#include <algorithm>
#include <string>

#include "game/field/box_object.h"
#include "game/field/coin_item.h"
#include "game/hud/upgrade_manager.h"
#include "game/options/option_manager.h"
#include "game/runtime/delay_manager.h"
#include "game/runtime/pool_manager.h"
#include "game/runtime/sound_manager.h"
#include "game/state/data_manager.h"
#include "game/state/game_manager.h"
#include "platform/config_error.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/require.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace catbox {

ClickerMainManager* ClickerMainManager::inst = nullptr;

namespace {

constexpr const char* kCoinKey = "Coin";

// Room for the first coins before Start has seen the limit; ReserveRecords raises it to 6001 for
// the default limit of 6000.
constexpr std::size_t kLiveReserve = 4096;

// Reads a per-stage list at the stage in focus. The range check turns a record that is too short
// for `nowStage` into a named error instead of a read past the end.
int FocusedEntry(const std::vector<int>& list, const char* name) {
  const PlayerData& player = DataManager::inst->player;
  if (player.nowStage < 0 || player.nowStage >= static_cast<int>(list.size()))
    throw platform::ConfigError(std::string("the record's ") + name + " has no entry " +
                                std::to_string(player.nowStage));
  return list[static_cast<std::size_t>(player.nowStage)];
}

}  // namespace

void ClickerMainManager::Awake() {
  inst = this;
  live_.reserve(kLiveReserve);
}

void ClickerMainManager::Start() { ReserveRecords(); }

// Runs from Start, or from the first drop if that comes earlier; a second run with the same limit
// changes nothing. A limit of 6000 gives a ring of 12000 records. Enlarging the ring wipes the
// drop order, so `coinLimit` has to be set before the first drop.
void ClickerMainManager::ReserveRecords() {
  if (coinLimit < 1)
    throw platform::ConfigError("ClickerMainManager on \"" + gameObject().Path() +
                                "\" needs a coin limit of at least 1, not " +
                                std::to_string(coinLimit));
  const std::size_t limit = static_cast<std::size_t>(coinLimit);
  if (live_.capacity() < limit + 1) live_.reserve(limit + 1);
  if (drops_.size() < 2 * limit) {
    drops_.assign(2 * limit, DropRecord{nullptr, 0});
    compacted_.reserve(2 * limit);
    dropsHead_ = 0;
    dropsCount_ = 0;
  }
}

void ClickerMainManager::OnDestroy() {
  // A newer instance may already have taken `inst` in its Awake; it must not be cleared by the old
  // one going away.
  if (inst == this) inst = nullptr;
}

void ClickerMainManager::RemapReferences(const platform::ReferenceMap& map) {
  if (body_Pointers) body_Pointers = &map.Map(&body_Pointers->gameObject())->transform();
  for (platform::Transform*& point : coinCallPoints)
    if (point) point = &map.Map(&point->gameObject())->transform();
}

void ClickerMainManager::SetPointers() {
  const platform::Transform& parent = platform::Require(body_Pointers, *this, "body_Pointers");
  coinCallPoints.clear();
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    coinCallPoints.push_back(parent.GetChild(i));
}

void ClickerMainManager::Update() {
  GameManager* game = GameManager::inst;
  if (!platform::Input::GetMouseButtonDown(0) || !game || !game->onPlay) return;
  if (platform::UI::IsPointerOverUI(platform::Input::mousePosition())) return;
  Tap();
}

// Relies on Update having checked that the GameManager exists. The coins drop before the grab
// routine starts, so they have its delay to fall into reach. Taps during a fever add no points
// towards the next one.
void ClickerMainManager::Tap() {
  GameManager& game = *GameManager::inst;
  platform::Require(game.upgradeManager, *this, "GameManager.upgradeManager").SetButtonLocked();
  game.AnimSpeedSet();
  SpawnCoin(true);
  StartRoutine(CallAllCatHand());
  platform::Require(SoundManager::inst, *this, "SoundManager in the scene").SFX("Call");
  if (!game.onFever) game.AddFeverPoint();
}

int ClickerMainManager::CoinCount() const {
  const GameManager* game = GameManager::inst;
  // Both flags count: at count level 4 a rewarded fever gives 7 coins, any other fever 5, the same
  // as no fever.
  const bool rewardedFever = game && game->onFever && game->feverType;
  return FocusedEntry(DataManager::inst->player.upgrade_Count, "upgrade_Count") +
         (rewardedFever ? 3 : 1);
}

int ClickerMainManager::CoinLevelReturner() const {
  // Every 15 income levels bring the next look: level 14 gives 0, 15 gives 1, 44 gives 2. From 225
  // on the quotient passes 14 and is held there, the last look of a coin.
  const int level = FocusedEntry(DataManager::inst->player.upgrade_Income, "upgrade_Income") / 15;
  return level < 0 ? 0 : level > 14 ? 14 : level;
}

void ClickerMainManager::SpawnCoin(bool type) {
  (void)type;  // every caller passes true; the drop is the same for all of them
  PoolManager& pool = platform::Require(PoolManager::inst, *this, "PoolManager in the scene");
  OptionManager& options =
      platform::Require(OptionManager::inst, *this, "OptionManager in the scene");
  const int last = DataManager::inst->player.unlockCount;
  // `unlockCount` is the index of the last open box, so it is included: with 2 and four coins per
  // box, three boxes get 12 coins.
  for (int i = 0; i <= last; ++i) {
    for (int made = 0; made < CoinCount(); ++made) {
      CoinItem* coin = TakeCoin(pool);
      if (!coin) throw platform::ConfigError("the pool \"Coin\" holds objects without a CoinItem");
      PlaceAtDropPoint(*coin, i);
      coin->SetCoin(CoinLevelReturner());
      // A pooled coin may still carry the time of an earlier drop; left alone, the next
      // FixedUpdate could count it as expired.
      coin->dropTime = platform::Time::timeAsDouble();
      // The new serial also turns older ring records of this same coin stale. It must be set
      // before RecordDrop copies it.
      coin->dropSerial = ++dropSerial_;
      ++spawned;
      // Activation runs the coin's OnEnable, which enters it in `live_` and gives it the
      // `fieldSlot` that Stale looks at.
      coin->gameObject().SetActive(true);
      RecordDrop(*coin);
      options.Vibelate(platform::HapticPattern::MediumImpact);
    }
  }
}

// Serves new drops and coins released from a hand. It leaves `dropTime` and `dropSerial` alone, so
// a released coin keeps its age and its place in the drop order.
void ClickerMainManager::PlaceAtDropPoint(CoinItem& coin, int box) {
  if (box < 0 || box >= static_cast<int>(coinCallPoints.size()) ||
      !coinCallPoints[static_cast<std::size_t>(box)])
    throw platform::ConfigError("ClickerMainManager on \"" + gameObject().Path() +
                                "\" has no drop point " + std::to_string(box));
  platform::Transform& point = *coinCallPoints[static_cast<std::size_t>(box)];
  platform::Transform& t = coin.transform();
  // For a released coin this also takes it off the hand; the world position is set afterwards, so
  // the change of parent cannot shift it.
  t.SetParent(&point);
  coinPos = point.position();
  coinPos.x += platform::Random::Range(-0.025f, 0.025f);
  coinPos.z += platform::Random::Range(-0.025f, 0.0f);
  coin.boxIndex = box;
  t.SetPosition(coinPos);
  // One draw per statement: the order in which a call's arguments are evaluated differs between
  // compilers, and the three angles must come from the sequence in the same order in every build.
  platform::Vec3 euler;
  euler.x = static_cast<float>(platform::Random::Range(0, 360));
  euler.y = static_cast<float>(platform::Random::Range(0, 360));
  euler.z = static_cast<float>(platform::Random::Range(0, 360));
  t.SetEulerAngles(euler);
  coin.Drop();
}

CoinItem* ClickerMainManager::TakeCoin(PoolManager& pool) {
  if (live_.size() >= static_cast<std::size_t>(coinLimit)) {
    // The last guard against a flood of coins: the oldest loose coin makes room, so the pool and
    // the physics world stop growing here whatever the count level says.
    if (CoinItem* oldest = OldestLoose()) {
      ++reused;
      // Going back disables the coin, and CoinLeft then shortens `live_`, which makes room for the
      // one handed out next.
      oldest->ReturnToPool();
    }
  }
  return pool.GetPoolItem<CoinItem>(kCoinKey);
}

void ClickerMainManager::RecordDrop(CoinItem& coin) {
  if (drops_.empty()) ReserveRecords();
  if (dropsCount_ == drops_.size()) {
    // The ring may wrap, so packing it in place could overwrite records not yet read; the live
    // ones are gathered in order in a second buffer. With a limit of 3 and a full ring of 6
    // holding four stale records, two remain at 0 and 1 and the new drop goes to 2.
    compacted_.clear();
    for (std::size_t k = 0; k < dropsCount_; ++k) {
      const DropRecord& record = drops_[(dropsHead_ + k) % drops_.size()];
      if (!Stale(record)) compacted_.push_back(record);
    }
    std::copy(compacted_.begin(), compacted_.end(), drops_.begin());
    dropsHead_ = 0;
    dropsCount_ = compacted_.size();
    // Live coins never pass the limit, half the ring: the compaction always frees room.
    if (dropsCount_ == drops_.size()) return;
  }
  drops_[(dropsHead_ + dropsCount_) % drops_.size()] = DropRecord{&coin, coin.dropSerial};
  ++dropsCount_;
}

// A coin dropped as 7, taken back and dropped again as 12 has a slot again, but its record 7 fails
// on the serial. The test reads the coin itself, so coins must outlive their records.
bool ClickerMainManager::Stale(const DropRecord& record) const {
  return record.coin->fieldSlot < 0 || record.coin->dropSerial != record.serial;
}

CoinItem* ClickerMainManager::OldestLoose() {
  // Stale records are removed for good only at the head; those further in wait until the head
  // reaches them or RecordDrop packs the ring.
  while (dropsCount_ > 0 && Stale(drops_[dropsHead_])) {
    dropsHead_ = (dropsHead_ + 1) % drops_.size();
    --dropsCount_;
  }
  for (std::size_t k = 0; k < dropsCount_; ++k) {
    const DropRecord& record = drops_[(dropsHead_ + k) % drops_.size()];
    // Carried coins are passed over but keep their record, since they can become loose again.
    if (!Stale(record) && !record.coin->caught()) return record.coin;
  }
  // Every coin alive rides on a hand: the oldest of them makes room.
  return dropsCount_ > 0 ? drops_[dropsHead_].coin : nullptr;
}

platform::Routine ClickerMainManager::CallAllCatHand() {
  co_await platform::Require(DelayManager::inst, *this, "DelayManager in the scene")._dotSeven;
  GameManager& game = *GameManager::inst;
  // Read after the wait, so a box unlocked in the meantime grabs too.
  const int last = DataManager::inst->player.unlockCount;
  for (int i = 0; i <= last; ++i) game.BoxAt(i)->GetCoin();
}

platform::Routine ClickerMainManager::CallCatHand() {
  co_await platform::Require(DelayManager::inst, *this, "DelayManager in the scene")._dotSeven;
  platform::Require(GameManager::inst->box, *this, "GameManager.box").GetCoin();
}

void ClickerMainManager::CoinEntered(CoinItem& coin) {
  if (coin.fieldSlot >= 0) return;
  coin.fieldSlot = static_cast<int>(live_.size());
  live_.push_back(&coin);
}

void ClickerMainManager::CoinLeft(CoinItem& coin) {
  if (coin.fieldSlot < 0) return;
  const auto slot = static_cast<std::size_t>(coin.fieldSlot);
  // The last coin fills the gap, keeping removal cheap: when slot 1 of five leaves, the coin from
  // slot 4 moves to 1.
  live_[slot] = live_.back();
  live_[slot]->fieldSlot = coin.fieldSlot;
  live_.pop_back();
  // Must come after the swap: if the leaving coin was the last one, the swap has just written its
  // old slot back to it.
  coin.fieldSlot = -1;
}

void ClickerMainManager::FixedUpdate() {
  const double now = platform::Time::timeAsDouble();
  // Runs backwards because a returned coin is replaced by the last one in the list, which has been
  // checked already; going forwards would skip it. The first matching case wins: a coin dropped at
  // 10.0 ends at 40.0 even if a hand caught it at 39.0, and the height test covers carried coins
  // as well.
  for (std::size_t i = live_.size(); i-- > 0;) {
    CoinItem& coin = *live_[i];
    if (coin.transform().position().y < fieldBottom) {
      ++lost;
      platform::Log::Warning("a coin of box " + std::to_string(coin.boxIndex) +
                             " fell out of the field and went back to the pool");
      coin.ReturnToPool();
    } else if (now - coin.dropTime >= coinLifeTime) {
      // Nothing took it in time (no grab came, or it lies where no hand reaches): it ends here.
      ++expired;
      coin.ReturnToPool();
    } else if (coin.caught() && now - coin.caughtTime >= carryLimit) {
      // A hand that swept past the collector between two steps still holds it: it drops back
      // into its box for a later grab instead of riding there for good.
      ++released;
      PlaceAtDropPoint(coin, coin.boxIndex);
    }
  }
}

}  // namespace catbox
