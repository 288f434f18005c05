/*
 * Checks that text with broken UTF-8 is detected, repaired byte by byte, cut without splitting a
 * character, and made valid before it reaches a log sink.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"

namespace platform {
namespace {

struct Utf8Case {
  const char* text;
  bool valid;
  const char* repaired;
};

TEST(Utf8, ChecksAndRepairsEachByteThatStartsNoCharacter) {
  // Literals are split where an escape is followed by a letter that is also a hex digit, since
  // \xFF and b written together would be read as one longer escape.
  const Utf8Case cases[] = {
      {"plain", true, "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB1", true,
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB1"},
      {"a\xFF"
       "b",
       false,
       "a\xEF\xBF\xBD"
       "b"},
      {"\x80", false, "\xEF\xBF\xBD"},                  // a continuation byte alone
      {"\xC3", false, "\xEF\xBF\xBD"},                  // cut short at the end
      {"\xC3(", false, "\xEF\xBF\xBD("},                // cut short before a plain byte
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong "/"
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", false,
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(utf8::IsValid(c.text), c.valid) << c.text;
    EXPECT_EQ(utf8::Repaired(c.text), c.repaired) << c.text;
    EXPECT_TRUE(utf8::IsValid(utf8::Repaired(c.text))) << c.text;
  }
}

TEST(Utf8, PrefixEndsOnACharacterBoundary) {
  // The limit counts characters, not bytes: 3 keeps four bytes here. A byte that starts no
  // character counts as one and is kept unrepaired.
  EXPECT_EQ(utf8::Prefix("ab\xC3\xA9"
                         "cd",
                         3),
            "ab\xC3\xA9");
  EXPECT_EQ(utf8::Prefix("\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1", 1), "\xF0\x9F\x90\xB1");
  EXPECT_EQ(utf8::Prefix("\xFF\xFFzz", 3), "\xFF\xFFz");
  EXPECT_EQ(utf8::Prefix("ab", 4), "ab");
}

TEST(Utf8, LogEntriesAreAlwaysValidText) {
  CaptureSink sink;
  Log::AddSink(&sink);
  Log::Error("cannot read /data/\xFF\xFE/prefs.json");
  // The sink is a local that was registered by pointer, so it is removed before the assertion,
  // which leaves the test at once on failure.
  Log::RemoveSink(&sink);
  ASSERT_EQ(sink.entries.size(), 1u);
  EXPECT_EQ(sink.entries[0].message, "cannot read /data/\xEF\xBF\xBD\xEF\xBF\xBD/prefs.json");
}

}  // namespace
}  // namespace platform
