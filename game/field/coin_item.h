#pragma once
// A pooled coin: a physics body with fifteen looks, one per coin level. Dropped, it falls into its
// box; a hand's trigger catches it and it rides along kinematically; entering the collector zone
// ("CoinReturner") it becomes money at the income of that moment and goes back to the pool; a
// cleaner zone ("Cleaner") makes a caught coin fall again. The field's manager ends every coin
// that does neither within a bounded time (see ClickerMainManager).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"

namespace catbox {

class CoinItem final : public platform::Component {
 public:
  CATBOX_COMPONENT(CoinItem)

  std::string key = "Coin";                  ///< the pool key the coin goes back under
  platform::Rigidbody* myRig = nullptr;      ///< the coin's physics body
  bool check = false;                        ///< true once a hand has caught the coin
  int boxIndex = 0;                          ///< the box the coin was dropped for
  std::vector<platform::GameObject*> coins;  ///< the looks, index = coin level 0 to 14
  int looseLayer = 0;                        ///< the physics layer of a falling or lying coin
  int carriedLayer = 0;  ///< the layer of a coin a hand carries: it meets only the zones

  void RemapReferences(const platform::ReferenceMap& map) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(platform::Collider& other) override;

  /// Rebuilds `coins` from the coin's own children, in child order.
  void SetMyChilds();
  /// Shows look `level` only.
  void SetCoin(int level);
  /// Makes the body dynamic and the coin uncaught, ready to fall.
  void Drop();
  /// Caught by a hand: kinematic, riding on `hand` at its world position.
  void Catch(platform::Transform& hand);
  /// Goes back to the pool under `key`.
  void ReturnToPool();
  /// True while a hand carries the coin (its body is kinematic).
  bool caught() const;

  int fieldSlot = -1;            ///< its place in the field's list of live coins, -1 while pooled
  double dropTime = 0.0;         ///< game time of its drop
  double caughtTime = 0.0;       ///< game time a hand last caught it
  std::uint64_t dropSerial = 0;  ///< which drop of the field it is, so stale records of it show
};

}  // namespace catbox
