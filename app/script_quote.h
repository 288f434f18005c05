#pragma once
// Input quoted in a message (a script line's words, a path, a command-line argument): what the
// player typed is shown so that what cannot be seen can be told apart. Control characters, NUL
// and CR among them, and the spaces and marks that look like nothing or like a plain space
// (U+00A0, U+200B, U+FEFF, ...) are written as escapes ("\u00a0", "\r"), a byte that is not UTF-8
// as "\xNN", and a backslash or a double quote with a backslash before it.
#include <string>
#include <string_view>

namespace app {

/// `text` with its invisible characters, stray bytes, backslashes and double quotes escaped.
std::string EscapeInput(std::string_view text);
/// EscapeInput(`text`) between double quotes.
std::string QuoteInput(std::string_view text);

}  // namespace app
