/*
 * Decides from the device's locale, not from its location, whether a GDPR country is named.
 * IsApplicable asks GetCountry for the code on each call and scans the fixed table for it. A
 * failed read is logged and ends as false.
 */
#include "services/core/gdpr.h"

#include <exception>

#include "platform/android_bridge.h"
#include "services/core/zelkit_logger.h"

namespace Orvane {

const std::array<const char*, 74> GDPR::Countries{
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB", "IS", "LI",
    "NO", "CH", "AD", "MC", "SM", "VA", "AX", "FO", "GL", "GF", "GP", "MQ", "RE", "MF", "PM",
    "YT", "BL", "SX", "AW", "CW", "WF", "PF", "NC", "TF", "AI", "BM", "IO", "VG", "KY", "FK",
    "GI", "MS", "PN", "SH", "GS", "TC", "ME", "RS", "UM", "SJ", "BQ", "GG", "JE", "IM"};

std::string GDPR::GetCountry() {
  try {
    // Each bridge call feeds the next, and an exception from any of them lands in the one handler
    // below.
    platform::AndroidRef resources = platform::AsObject(
        platform::AndroidClass("android.content.res.Resources").CallStatic("getSystem"));
    platform::AndroidRef configuration =
        platform::AsObject(resources->Call("getConfiguration", {}));
    platform::AndroidRef locale = platform::AsObject(configuration->Get("locale"));
    platform::AndroidValue country = locale->Call("getCountry", {});
    if (std::string* code = std::get_if<std::string>(&country)) return std::move(*code);
    ZelkitLogger::Error("Reading the locale's country gave no text");
  } catch (const std::exception& e) {
    ZelkitLogger::Error(std::string("Reading the locale's country failed: ") + e.what());
  }
  return std::string();
}

bool GDPR::IsApplicable() {
  // The comparison is of text, not pointers. A locale region that is not a two-letter code, such
  // as "419" for Latin America, matches nothing.
  const std::string country = GetCountry();
  for (const char* code : Countries)
    if (country == code) return true;
  return false;
}

}  // namespace Orvane
