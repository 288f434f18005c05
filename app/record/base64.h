#pragma once
// Base64 (RFC 4648, with padding): how a recorded session carries the data folder's files, which
// may hold any bytes, on the text lines of a script.
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// `bytes` as base64 text.
std::string Base64Encode(std::string_view bytes);
/// The bytes of base64 `text`, or none when it is not padded base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace app
