#pragma once
// The button that buys one more cat for the newest box. For now it only offers the refresh that
// the game's start-up calls; the purchase itself comes with the cat-buying work.
#include "platform/object.h"

namespace catbox {

class AddCatButton : public platform::Component {
 public:
  CATBOX_COMPONENT(AddCatButton)

  /// Refreshes the button from the record: price and visibility of the next cat.
  void SetButton() {}  // the cat-buying work shows the price here and binds the purchase
};

}  // namespace catbox
