#pragma once
// The money text every money and price label shows: "$" and the whole amount below 1000, then
// the amount in thousands ("K"), millions ("M") or billions ("B"), with no decimals when it is an
// exact multiple of that unit and two decimals otherwise. The decimal point is always ".", and a
// value exactly halfway between two last digits rounds away from zero.
#include <string>

namespace catbox {

/// The money text of `cnt`: 0 → "$0", 1500 → "1.50K", 2000000 → "2M".
std::string MoneyText(double cnt);

}  // namespace catbox
