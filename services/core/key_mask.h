#pragma once
// Keys and secrets are never written in the clear: every message or record that names one shows
// its masked form instead.
#include <string>
#include <string_view>

namespace Orvane {

/// The masked form of a key: its first four characters (only for keys of 16 or more characters),
/// an ellipsis and its length, e.g. "abcd…(86)"; "(empty)" for an empty key.
std::string MaskKey(std::string_view key);

}  // namespace Orvane
