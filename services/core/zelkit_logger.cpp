/*
 * Filters the layer's messages by level and puts the tags in front. Each writer tests its
 * threshold before it builds the line, so a filtered message costs the level check but no
 * formatting here.
 */
#include "services/core/zelkit_logger.h"

#include "platform/log.h"
#include "services/core/zelkit_settings.h"

namespace Orvane {
namespace {

// Compares plain numbers: a level of 2 lets errors (1) and warnings (2) through and holds back
// information (4). A level of 3 gives the same result, as no writer has that threshold.
bool Passes(std::int32_t threshold) {
  return static_cast<std::int32_t>(ZelkitLogger::Level()) >= threshold;
}

std::string Line(const char* levelTag, std::string_view message) {
  std::string line = ZelkitLogger::ZELKIT_TAG;
  line += levelTag;
  line += ' ';
  line += message;
  return line;
}

}  // namespace

LogLevel ZelkitLogger::Level() {
  static const ZelkitSettings defaults;
  const ZelkitSettings* settings = ZelkitSettings::Instance();
  // With no settings asset found the code default applies, so errors are never lost silently.
  return (settings ? settings : &defaults)->logLevel;
}

void ZelkitLogger::Info(std::string_view message) {
  if (Passes(4)) platform::Log::Info(Line(INFO_TAG, message));
}

void ZelkitLogger::Warn(std::string_view message) {
  if (Passes(2)) platform::Log::Warning(Line(WARN_TAG, message));
}

void ZelkitLogger::Error(std::string_view message) {
  if (Passes(1)) platform::Log::Error(Line(ERROR_TAG, message));
}

void ZelkitLogger::Error(std::string_view message, LogLevel level) {
  if (static_cast<std::int32_t>(level) >= 1) platform::Log::Error(Line(ERROR_TAG, message));
}

void ZelkitLogger::ErrorObject(const std::string& text) {
  if (Passes(1)) platform::Log::Error(std::string(ZELKIT_TAG) + ERROR_TAG + " " + text);
}

}  // namespace Orvane
