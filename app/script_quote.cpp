/*
 * Rewrites text so that hidden or ambiguous characters show up in a message. EscapeInput walks the
 * text one UTF-8 character at a time, decodes it, and either copies its bytes unchanged or writes
 * an escape. Bytes that form no character are escaped singly.
 */
#include "app/script_quote.h"

#include <cstdint>
#include <cstdio>

#include "platform/utf8.h"

namespace app {
namespace {

// The code point of the well-formed character of `length` bytes at the start of `c`.
std::uint32_t CodePoint(const unsigned char* c, std::size_t length) {
  if (length == 1) return c[0];
  // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. C2 A0 gives 2, then (2 << 6) | 0x20 = 0xA0.
  std::uint32_t cp = c[0] & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (c[i] & 0x3Fu);
  return cp;
}

// Characters that draw nothing, or draw as a plain space would.
bool Invisible(std::uint32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0xA0)) return true;  // C0, DEL, C1, no-break space
  switch (cp) {
    case 0x00AD:
    case 0x034F:
    case 0x061C:
    case 0x115F:
    case 0x1160:
    case 0x1680:
    case 0x180E:
    case 0x3000:
    case 0x3164:
    case 0xFEFF:
    case 0xFFA0:
      return true;
    default:
      break;
  }
  return (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
         (cp >= 0x205F && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

}  // namespace

std::string EscapeInput(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The longest escape, "\U" with eight digits, takes 10 characters and the terminator.
  char buffer[16];
  while (!text.empty()) {
    const std::size_t length = platform::utf8::CharLength(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (length == 0) {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", bytes[0]);
      out += buffer;
      // Skips just one byte, so a sound character right after it is still read whole.
      text.remove_prefix(1);
      continue;
    }
    const std::uint32_t cp = CodePoint(bytes, length);
    if (cp == '\\' || cp == '"') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\r' || cp == '\n' || cp == '\t') {
      // Must come before the Invisible test, which would also match these three.
      out += cp == '\r' ? "\\r" : cp == '\n' ? "\\n" : "\\t";
    } else if (Invisible(cp)) {
      std::snprintf(buffer, sizeof buffer, cp > 0xFFFF ? "\\U%08x" : "\\u%04x",
                    static_cast<unsigned>(cp));
      out += buffer;
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string QuoteInput(std::string_view text) { return '"' + EscapeInput(text) + '"'; }

}  // namespace app
