// Input quoted in messages: what cannot be seen is shown as an escape, the rest as it was typed.
#include "app/script_quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuoteInput, ShowsWhatCannotBeSeenAndKeepsTheRest) {
  const struct {
    std::string input, shown;
  } cases[] = {
      {"wait\xC2\xA0"
       "1",
       "\"wait\\u00a01\""},                          // no-break space
      {std::string("a\0b", 3), "\"a\\u0000b\""},     // NUL
      {"a\rb\n\tc\x1B", "\"a\\rb\\n\\tc\\u001b\""},  // CR, LF, tab, escape
      {"\xE2\x80\x8B"
       "x\xEF\xBB\xBF",
       "\"\\u200bx\\ufeff\""},                         // zero-width space, BOM
      {"\xC2\x85\xE3\x80\x80", "\"\\u0085\\u3000\""},  // next line, ideographic space
      {"\xF3\xA0\x80\x81", "\"\\U000e0001\""},         // a tag character
      {"a\xFF"
       "b\xC3",
       "\"a\\xffb\\xc3\""},  // bytes that start no character
      {"say \"hi\" C:\\x", "\"say \\\"hi\\\" C:\\\\x\""},
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xF0\x9F\x90\xB1 a b",
       "\"Gr\xC3\xB6\xC3\x9F"
       "e \xF0\x9F\x90\xB1 a b\""},  // visible text as it was
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::QuoteInput(c.input), c.shown) << c.shown;
  EXPECT_EQ(app::EscapeInput("Canvas/Bottom/Upgrades/Income"), "Canvas/Bottom/Upgrades/Income");
}

}  // namespace
