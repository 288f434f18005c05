#pragma once
// The income, speed and count upgrade buttons: the price of each next level, the lock marks and
// the purchases. Income and speed have no upper limit; the count upgrade ends at the length of its
// price table and then shows "MAX". Every level is the focused stage's entry of its list.
#include <vector>

#include "game/hud/upgrade_button.h"
#include "platform/object.h"

namespace catbox {

class UpgradeManager : public platform::Component {
 public:
  CATBOX_COMPONENT(UpgradeManager)

  /// The three buttons, in this order: 0 income, 1 speed, 2 count.
  std::vector<UpgradeButton*> buttons;

  /// Rewrites the three price texts, binds the three purchases afresh, then sets the lock marks.
  void SetButtons();
  /// Shows each lock mark whose upgrade the money does not cover (the count one also at its end).
  void SetButtonLocked();
  /// Sets the lock marks again whenever the money changed since they were last set, so money
  /// that arrives without a tap (idle coins, the auto-clicker, a fever, a collection) shows.
  void LateUpdate() override;
  /// Price of the next income level.
  double ReturnAddIncomePrice() const;
  /// Price of the next speed level.
  double ReturnAddSpeedPrice() const;
  /// Price of the next count level; only asked while the count level is below its end.
  double ReturnAddCountPrice() const;

  /// The whole amount a purchase of a real price charges: truncated toward zero, a price beyond
  /// the 32-bit range counting as the largest 32-bit value.
  static int ChargeOf(double price);
  /// The real price of level `level` of a growing upgrade with base `base` and factor `factor`,
  /// with the factor's product taken in single precision.
  static double GrowingPrice(double base, int level, float factor);

 private:
  UpgradeButton& Button(int index) const;
  int& Level(std::vector<int>& list) const;
  bool CountFinished() const;
  void BuyIncome();
  void BuySpeed();
  void BuyCount();
  void Buy(double price, std::vector<int>& levels, int button);

  // The money the lock marks were last set for; the marks follow only after the first refresh,
  // which start-up runs once the record and the buttons are in place.
  bool marksSet_ = false;
  int marksMoney_ = 0;
};

}  // namespace catbox
