#pragma once
// Keys and secrets are never written in the clear: every message or record that names one shows
// its masked form instead.
#include <string>
#include <string_view>

namespace Orvane {

/// The masked form of a key: its first four whole characters (only for keys of 16 or more bytes),
/// an ellipsis and its length in bytes, e.g. "abcd…(86)"; "(empty)" for an empty key. A byte that
/// is not UTF-8 shows as U+FFFD, so the mask is always valid text.
std::string MaskKey(std::string_view key);

}  // namespace Orvane
