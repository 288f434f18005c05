#pragma once
// The button that buys one more cat for the newest box: two extra cats per box, each priced by
// its place over the whole game (two entries of the cat price table per stage). It also keeps the
// HUD's cat counter, the cats working in the newest box, up to date. Like the upgrades it wears a
// lock mark while the money does not cover the next cat, and its face flashes on a purchase.
#include "game/hud/button_flash.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace catbox {

class AddCatButton : public platform::Component {
 public:
  CATBOX_COMPONENT(AddCatButton)

  platform::GameObject* body = nullptr;  ///< the whole button group; shown while a cat is for sale
  platform::Button* btn = nullptr;       ///< the pressable button
  platform::Text* text_Name = nullptr;   ///< the caption, authored
  platform::Text* text_Price = nullptr;  ///< the next cat's price
  platform::GameObject* locked = nullptr;  ///< shown while the next cat is unaffordable; optional
  platform::Image* face = nullptr;         ///< flashes on a purchase; optional
  ButtonFlash flash;                       ///< how the face flashes

  /// The index of the next cat's price: the newest box's extra cats plus two per earlier stage.
  int ReturnNowCatCount() const;
  /// Shows the next cat's price and binds the purchase, or hides the button once the newest box
  /// has both extra cats.
  void SetButton();
  /// Writes the cats working in the newest box, "N/3", into the HUD's cat counter.
  void SetCatCounter();
  /// Buys one cat for the newest box when the money covers it.
  void AddMoreCat();
  /// Shows the lock mark while a cat is for sale and the money is short of its price.
  void SetLocked();

 private:
  int& NewestCats() const;
  int Price() const;
};

}  // namespace catbox
