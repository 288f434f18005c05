#pragma once
// UTF-8 text: every text that leaves the program as JSON or through the log is well-formed, so a
// stray byte from a file name, an environment value or a script is repaired where it enters.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

/// The number of bytes of the well-formed character at the start of `text`; 0 when the first
/// byte starts none (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, or
/// a character cut short).
std::size_t CharLength(std::string_view text);
/// True when the whole of `text` is well-formed UTF-8.
bool IsValid(std::string_view text);
/// `text` with each byte that starts no well-formed character replaced by U+FFFD.
std::string Repaired(std::string_view text);
/// The longest start of `text` that holds at most `characters` characters, a byte that starts no
/// well-formed character counting as one.
std::string_view Prefix(std::string_view text, std::size_t characters);

}  // namespace platform::utf8
