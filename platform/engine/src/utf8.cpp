/*
 * Walks UTF-8 text one encoded character at a time. CharLength validates and measures the
 * character at the front, and the other functions advance by its result. A result of 0 on
 * non-empty text means malformed: IsValid stops there, while Repaired and Prefix step over one
 * byte.
 */
#include "platform/utf8.h"

namespace platform::utf8 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t CharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  // The allowed range of the second byte rules out overlong forms, surrogates and code points
  // past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A character cut off by the end of the text yields 0, which also keeps the reads below in
  // bounds.
  if (text.size() < length) return 0;
  const auto b1 = static_cast<unsigned char>(text[1]);
  if (b1 < low || b1 > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  return length;
}

bool IsValid(std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = CharLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string Repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t n = CharLength(text);
    if (n == 0) {
      out += kReplacement;
      // Dropping a single byte lets the rest be tried afresh: E2 82 41 becomes two replacements,
      // then A.
      text.remove_prefix(1);
    } else {
      out += text.substr(0, n);
      text.remove_prefix(n);
    }
  }
  return out;
}

std::string_view Prefix(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < characters && end < text.size(); ++i) {
    const std::size_t n = CharLength(text.substr(end));
    // A malformed byte counts as one character, matching Repaired, so end advances on every pass.
    end += n == 0 ? 1 : n;
  }
  return text.substr(0, end);
}

}  // namespace platform::utf8
