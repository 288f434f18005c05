#include "app/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/script_quote.h"
#include "platform/backend/engine.h"
#include "platform/input.h"
#include "platform/utf8.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 13> kDumpTargets = {
    "player", "game", "ui",      "prefs", "log",    "sdk", "services",
    "render", "hud",  "haptics", "field", "sounds", "all"};

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool NeedsStart(CommandKind kind) {
  switch (kind) {
    case CommandKind::Restart:
    case CommandKind::Frames:
    case CommandKind::Wait:
    case CommandKind::Tap:
    case CommandKind::Press:
    case CommandKind::Key:
    case CommandKind::Pause:
    case CommandKind::Resume:
    case CommandKind::Rewarded:
      return true;
    default:
      return false;
  }
}

// Fills `cmd` from the words of one line; returns the reason when the line is wrong.
std::string ParseLine(std::string_view body, Command& cmd) {
  std::vector<std::string_view> w = Split(body);
  std::string_view name = w.front();
  const std::size_t args = w.size() - 1;
  auto noArgs = [&](CommandKind kind) -> std::string {
    cmd.kind = kind;
    return args == 0 ? "" : std::string(name) + " takes no argument";
  };
  if (name == "start") return noArgs(CommandKind::Start);
  if (name == "restart") return noArgs(CommandKind::Restart);
  if (name == "pause") return noArgs(CommandKind::Pause);
  if (name == "resume") return noArgs(CommandKind::Resume);
  if (name == "rewarded") return noArgs(CommandKind::Rewarded);
  if (name == "quit") return noArgs(CommandKind::Quit);
  if (name == "frames") {
    cmd.kind = CommandKind::Frames;
    if (args != 1 || !ParseNumber(w[1], cmd.count) || cmd.count < 0 || cmd.count > kMaxFrames)
      return "frames needs one whole number of frames from 0 to " + std::to_string(kMaxFrames);
    return "";
  }
  if (name == "wait") {
    cmd.kind = CommandKind::Wait;
    // The negated test also refuses NaN.
    if (args != 1 || !ParseNumber(w[1], cmd.seconds) ||
        !(cmd.seconds >= 0.0 && cmd.seconds <= kMaxWaitSeconds))
      return "wait needs one number of seconds from 0 to " +
             std::to_string(static_cast<int>(kMaxWaitSeconds));
    return "";
  }
  if (name == "tap") {
    cmd.kind = CommandKind::Tap;
    if (args == 0) return "";
    // The headless screen has the engine's default size.
    const platform::EngineDef screen;
    float x = 0.0f, y = 0.0f;
    if (args != 2 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y) ||
        !(x >= 0.0f && x <= static_cast<float>(screen.screenWidth)) ||
        !(y >= 0.0f && y <= static_cast<float>(screen.screenHeight)))
      return "tap takes no argument or two screen coordinates X Y, from 0 0 to " +
             std::to_string(screen.screenWidth) + " " + std::to_string(screen.screenHeight);
    cmd.hasPoint = true;
    cmd.point = {x, y};
    return "";
  }
  if (name == "press") {
    cmd.kind = CommandKind::Press;
    // Object names may hold spaces: the path is the rest of the line.
    cmd.text = std::string(Trim(body.substr(name.size())));
    return cmd.text.empty() ? "press needs the path of a button object" : "";
  }
  if (name == "key") {
    cmd.kind = CommandKind::Key;
    const std::string known = "; the keys are " + std::string(platform::kKeyNames);
    if (args != 1) return "key needs one key name" + known;
    if (!platform::Input::IsKeyName(w[1]))
      return "key " + QuoteInput(w[1]) + " is unknown" + known;
    cmd.text = std::string(w[1]);
    return "";
  }
  if (name == "set-pref") {
    cmd.kind = CommandKind::SetPref;
    if (args != 2) return "set-pref needs a key and a whole number";
    cmd.text = std::string(w[1]);
    if (!ParseNumber(w[2], cmd.value))
      return "set-pref value " + QuoteInput(w[2]) +
             " is not a whole number from -2147483648 to 2147483647";
    return "";
  }
  if (name == "dump") {
    cmd.kind = CommandKind::Dump;
    std::string list;
    for (std::string_view t : kDumpTargets) list += (list.empty() ? "" : "|") + std::string(t);
    if (args != 1) return "dump needs one of " + list;
    for (std::string_view t : kDumpTargets)
      if (w[1] == t) {
        cmd.text = std::string(t);
        return "";
      }
    return "dump of " + QuoteInput(w[1]) + " is unknown; use one of " + list;
  }
  return "unknown command " + QuoteInput(name);
}

}  // namespace

std::optional<Command> ScriptParser::Next(std::string_view raw, std::string& error) {
  error.clear();
  ++line_;
  if (quit_) return std::nullopt;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (line_ == 1 && raw.starts_with(kByteOrderMark)) raw.remove_prefix(kByteOrderMark.size());
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(line_) + ": " + reason;
    return std::nullopt;
  };
  // Names and keys end up in JSON dumps and the preferences file, which hold only UTF-8.
  if (!platform::utf8::IsValid(raw)) return fail("the line is not UTF-8 text");
  std::string_view body = raw;
  if (std::size_t hash = body.find('#'); hash != std::string_view::npos)
    body = body.substr(0, hash);
  body = Trim(body);
  if (body.empty()) return std::nullopt;
  Command cmd;
  cmd.line = line_;
  std::string reason = ParseLine(body, cmd);
  if (reason.empty() && NeedsStart(cmd.kind) && !started_)
    reason = std::string(Split(body).front()) + " needs a started game: put start before it";
  if (reason.empty() && cmd.kind == CommandKind::Start && started_)
    reason = "start when the game already runs: use restart";
  if (!reason.empty()) return fail(reason);
  if (cmd.kind == CommandKind::Start) started_ = true;
  if (cmd.kind == CommandKind::Quit) quit_ = true;
  return cmd;
}

std::string ScriptParser::TooLong() {
  ++line_;
  return "line " + std::to_string(line_) + ": the line is longer than " +
         std::to_string(kMaxLineBytes) + " bytes";
}

Script ParseScript(std::string_view text) {
  Script script;
  ScriptParser parser;
  while (!text.empty() && !parser.quit()) {
    const std::size_t newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    std::optional<Command> cmd;
    if (raw.size() > kMaxLineBytes)
      script.error = parser.TooLong();
    else
      cmd = parser.Next(raw, script.error);
    if (!script.error.empty()) {
      script.commands.clear();
      return script;
    }
    if (cmd) script.commands.push_back(std::move(*cmd));
  }
  return script;
}

}  // namespace app
