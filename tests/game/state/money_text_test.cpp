#include "game/state/money_text.h"

#include <gtest/gtest.h>

namespace {

struct MoneyCase {
  double amount;
  const char* shown;
};

class MoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTextTest, ShowsTheAmountInItsUnit) {
  EXPECT_EQ(catbox::MoneyText(GetParam().amount), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyTextTest,
    ::testing::Values(MoneyCase{0, "$0"}, MoneyCase{999, "$999"}, MoneyCase{1000, "1K"},
                      MoneyCase{1001, "1.00K"}, MoneyCase{1500, "1.50K"},
                      // Two-decimal rounding of 999.999 carries into a fourth whole digit.
                      MoneyCase{999999, "1000.00K"}, MoneyCase{1000000, "1M"},
                      MoneyCase{2500000, "2.50M"}, MoneyCase{12345678, "12.35M"},
                      MoneyCase{1000000000, "1B"}, MoneyCase{3000000000.0, "3B"},
                      MoneyCase{2147483647, "2.15B"},
                      // 1.005 lies just below its decimal in binary, so it rounds down ...
                      MoneyCase{1005, "1.00K"},
                      // ... while 1.125 and 2.5 are exact halves, which round away from zero.
                      MoneyCase{1125, "1.13K"}, MoneyCase{2.5, "$3"}, MoneyCase{999.4, "$999"},
                      // A fractional price below 1000 shows no decimals.
                      MoneyCase{149.6, "$150"}));

}  // namespace
