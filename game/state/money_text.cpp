#include "game/state/money_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace catbox {

namespace {

// Scaling by 10^decimals (at most 100) and doubling needs 8 bits beyond a double's 53, so the
// halfway test below is exact in the 64-bit extended format.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the halfway test needs a 64-bit significand");

// Appends `value` in fixed-point with `decimals` decimals. The value's exact binary expansion is
// rounded to nearest; an exact halfway case goes away from zero (to_chars alone would round it
// to even: 1.125 would show as 1.12, not 1.13).
void AppendFixed(std::string& out, double value, int decimals) {
  char digits[400];
  const long double scale = decimals == 0 ? 1.0L : 100.0L;
  const long double doubled = static_cast<long double>(value) * scale * 2.0L;
  if (std::isfinite(value) && doubled == std::floor(doubled) && std::fmod(doubled, 2.0L) != 0.0L &&
      std::fabs(doubled) < 1e18L) {
    const auto halfUp = static_cast<std::int64_t>((doubled + (doubled < 0 ? -1.0L : 1.0L)) / 2.0L);
    const std::int64_t whole = halfUp / static_cast<std::int64_t>(scale);
    const std::int64_t remainder = halfUp % static_cast<std::int64_t>(scale);
    const std::int64_t fraction = remainder < 0 ? -remainder : remainder;
    if (halfUp < 0 && whole == 0) out += '-';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
    if (decimals > 0) {
      out += fraction < 10 ? ".0" : ".";
      out.append(digits, std::to_chars(digits, digits + sizeof digits, fraction).ptr);
    }
    return;
  }
  const auto result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  out.append(digits, result.ec == std::errc() ? result.ptr : digits);
}

}  // namespace

std::string MoneyText(double cnt) {
  struct Unit {
    double size;
    char suffix;
  };
  static constexpr Unit kUnits[] = {{1e9, 'B'}, {1e6, 'M'}, {1e3, 'K'}};
  std::string text;
  for (const Unit& unit : kUnits) {
    if (cnt < unit.size) continue;
    AppendFixed(text, cnt / unit.size, std::fmod(cnt, unit.size) == 0.0 ? 0 : 2);
    text += unit.suffix;
    return text;
  }
  text += '$';
  AppendFixed(text, cnt, 0);
  return text;
}

}  // namespace catbox
