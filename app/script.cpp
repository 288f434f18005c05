#include "app/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

constexpr std::array<std::string_view, 11> kDumpTargets = {
    "player", "game", "ui", "prefs", "log", "sdk", "services", "render", "hud", "haptics", "all"};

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
    if (args != 1 || !ParseNumber(w[1], cmd.count) || cmd.count < 0)
      return "frames needs one whole number of frames, 0 or more";
    return "";
  }
  if (name == "wait") {
    cmd.kind = CommandKind::Wait;
    if (args != 1 || !ParseNumber(w[1], cmd.seconds) || !std::isfinite(cmd.seconds) ||
        cmd.seconds < 0.0)
      return "wait needs one number of seconds, 0 or more";
    return "";
  }
  if (name == "tap") {
    cmd.kind = CommandKind::Tap;
    if (args == 0) return "";
    float x = 0.0f, y = 0.0f;
    if (args != 2 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y) || !std::isfinite(x) ||
        !std::isfinite(y))
      return "tap takes no argument or two screen coordinates X Y";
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
    if (args != 1) return "key needs one key name";
    cmd.text = std::string(w[1]);
    return "";
  }
  if (name == "set-pref") {
    cmd.kind = CommandKind::SetPref;
    if (args != 2) return "set-pref needs a key and a whole number";
    cmd.text = std::string(w[1]);
    if (!ParseNumber(w[2], cmd.value))
      return "set-pref value \"" + std::string(w[2]) + "\" is not a 32-bit whole number";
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
    return "dump of \"" + std::string(w[1]) + "\" is unknown; use one of " + list;
  }
  return "unknown command \"" + std::string(name) + "\"";
}

}  // namespace

Script ParseScript(std::istream& in) {
  Script script;
  bool started = false;
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    std::string_view body = raw;
    if (std::size_t hash = body.find('#'); hash != std::string_view::npos)
      body = body.substr(0, hash);
    body = Trim(body);
    if (body.empty()) continue;
    Command cmd;
    cmd.line = line;
    std::string reason = ParseLine(body, cmd);
    if (reason.empty() && NeedsStart(cmd.kind) && !started)
      reason = std::string(Split(body).front()) + " needs a started game: put start before it";
    if (reason.empty() && cmd.kind == CommandKind::Start && started)
      reason = "start when the game already runs: use restart";
    if (!reason.empty()) {
      script.error = "line " + std::to_string(line) + ": " + reason;
      script.commands.clear();
      return script;
    }
    if (cmd.kind == CommandKind::Start) started = true;
    script.commands.push_back(std::move(cmd));
    if (script.commands.back().kind == CommandKind::Quit) break;
  }
  return script;
}

}  // namespace app
