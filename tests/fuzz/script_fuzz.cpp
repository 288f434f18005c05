// The script parser: any text is a list of commands or one "line N: reason", and reading it line
// by line (as a live script on standard input is read) gives the same answer as reading it whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/script.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool Same(const app::Command& a, const app::Command& b) {
  return a.line == b.line && a.kind == b.kind && a.count == b.count && (a.seconds == b.seconds) &&
         a.hasPoint == b.hasPoint && a.point == b.point && a.text == b.text && a.value == b.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using catbox_fuzz::Check;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::Script whole = app::ParseScript(text);
  if (!whole.error.empty()) {
    Check(whole.error.starts_with("line "), "a script error names its line");
    Check(whole.commands.empty(), "a script with an error runs nothing");
  }
  for (const app::Command& cmd : whole.commands) {
    Check(cmd.kind != app::CommandKind::Frames || (cmd.count >= 0 && cmd.count <= app::kMaxFrames),
          "frames within range");
    Check(cmd.kind != app::CommandKind::Wait ||
              (cmd.seconds >= 0.0 && cmd.seconds <= app::kMaxWaitSeconds),
          "wait within range");
  }

  app::ScriptParser parser;
  std::size_t next = 0;
  std::string error;
  while (!text.empty() && !parser.quit() && error.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    std::optional<app::Command> cmd;
    if (raw.size() > app::kMaxLineBytes)
      error = parser.TooLong();
    else
      cmd = parser.Next(raw, error);
    // A whole script with an error keeps none of its commands, so only the error compares.
    if (!cmd || !whole.error.empty()) continue;
    Check(next < whole.commands.size(), "live reading finds no extra command");
    Check(Same(*cmd, whole.commands[next++]), "live reading finds the same commands");
  }
  Check(error == whole.error, "live reading stops at the same error");
  Check(!whole.error.empty() || next == whole.commands.size(), "live reading finds every command");
  return 0;
}
