// The SDK profile reader: any text is a profile or a configuration error; a profile it accepts
// yields every declared member as its declared kind without an exception, and written back it
// is accepted again.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/config_error.h"
#include "platform/sandbox/sandbox_sdks.h"
#include "platform/sandbox/sdk_recorder.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using sandbox::ProfileType;
using sandbox::SandboxProfile;

// Reads a member as the sandboxes do for its kind.
void ReadAs(std::string_view section, const sandbox::ProfileMember& member) {
  // The values read are thrown away, since only the conversion matters. No exception is caught
  // here, so an accepted member that cannot be read as its kind ends the fuzz run.
  switch (member.type) {
    case ProfileType::Bool:
      SandboxProfile::Value<bool>(section, member.name, false);
      break;
    case ProfileType::Seconds:
    case ProfileType::Amount:
    case ProfileType::Fraction:
      SandboxProfile::Value<double>(section, member.name, 0.0);
      break;
    case ProfileType::Integer:
    case ProfileType::Count:
      SandboxProfile::Value<int>(section, member.name, 0);
      break;
    case ProfileType::Seed:
      SandboxProfile::Value<std::uint64_t>(section, member.name, 0);
      break;
    case ProfileType::Text:
      SandboxProfile::Value<std::string>(section, member.name, "");
      break;
    // List kinds are walked in the section's own JSON, and each element is converted separately,
    // because get throws on an element that is not a number. An absent member is skipped.
    case ProfileType::Integers: {
      const nlohmann::json& body = SandboxProfile::Section(section);
      if (auto it = body.find(member.name); it != body.end())
        for (const auto& code : *it) static_cast<void>(code.get<int>());
      break;
    }
    case ProfileType::Amounts: {
      const nlohmann::json& body = SandboxProfile::Section(section);
      if (auto it = body.find(member.name); it != body.end())
        for (const auto& amount : *it) static_cast<void>(amount.get<double>());
      break;
    }
  }
}

// Only a ConfigError counts as a refusal. Any other exception passes through to the fuzzer and is
// reported as a failure.
bool Accepted(const nlohmann::json& profile) {
  try {
    sandbox::CheckProfile(profile, sandbox::ProfileSections(), "fuzz.json");
    return true;
  } catch (const platform::ConfigError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using catbox_fuzz::Check;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // With exceptions turned off by the last argument, malformed text gives a discarded value and
  // the input ends quietly on the next line.
  nlohmann::json profile = nlohmann::json::parse(text, nullptr, false);
  if (profile.is_discarded() || !Accepted(profile)) return 0;
  // The text is taken before the profile is moved into SandboxProfile, which the reads below go
  // through.
  const std::string written = profile.dump();
  SandboxProfile::Set(std::move(profile));
  for (const sandbox::ProfileSection& section : sandbox::ProfileSections())
    if (SandboxProfile::Section(section.name).size() > 0)
      for (const sandbox::ProfileMember& member : section.members) ReadAs(section.name, member);
  // The written text goes through both parsing and the profile check again. Only acceptance is
  // tested, so the values are not compared with the first profile's.
  const nlohmann::json reread = nlohmann::json::parse(written, nullptr, false);
  Check(!reread.is_discarded() && Accepted(reread), "a written profile is accepted again");
  return 0;
}
