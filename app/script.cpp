#include "app/script.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "app/script_commands.h"
#include "app/script_quote.h"
#include "platform/utf8.h"

namespace app {
namespace {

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

// The command whose name the line's words start with, or null.
const CommandSpec* Lookup(const std::vector<std::string_view>& words) {
  for (const CommandSpec& spec : ScriptCommands()) {
    const std::vector<std::string_view> name = Split(spec.name);
    if (name.size() <= words.size() && std::equal(name.begin(), name.end(), words.begin()))
      return &spec;
  }
  return nullptr;
}

// Why a line whose first word names no command is wrong: a two-word family ("input") lists its
// second words.
std::string Unknown(std::string_view first) {
  std::vector<std::string_view> seconds;
  for (const CommandSpec& spec : ScriptCommands()) {
    const std::vector<std::string_view> name = Split(spec.name);
    if (name.size() == 2 && name[0] == first) seconds.push_back(name[1]);
  }
  if (seconds.empty()) return "unknown command " + QuoteInput(first);
  std::string list;
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    if (i > 0) list += i + 1 == seconds.size() ? " or " : ", ";
    list += seconds[i];
  }
  return std::string(first) + " needs " + list;
}

// Fills `cmd` from one line; returns its command, with the reason when the line is wrong.
const CommandSpec* ParseLine(std::string_view body, Command& cmd, std::string& reason) {
  const std::vector<std::string_view> words = Split(body);
  const CommandSpec* spec = Lookup(words);
  if (!spec) {
    reason = Unknown(words.front());
    return nullptr;
  }
  CommandLine line;
  line.name = spec->name;
  const std::size_t nameWords = Split(spec->name).size();
  line.args.assign(words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end());
  line.rest = body;
  for (std::size_t i = 0; i < nameWords; ++i)
    line.rest = Trim(Trim(line.rest).substr(words[i].size()));
  cmd.kind = spec->kind;
  reason = spec->parse(line, cmd);
  return spec;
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
  std::string reason;
  const CommandSpec* spec = ParseLine(body, cmd, reason);
  const CommandPhase phase = spec ? spec->phase : CommandPhase::Any;
  if (reason.empty() && phase == CommandPhase::Started && !started_)
    reason = std::string(Split(body).front()) + " needs a started game: put start before it";
  if (reason.empty() && cmd.kind == CommandKind::Start && started_)
    reason = "start when the game already runs: use restart";
  if (reason.empty() && phase == CommandPhase::BeforeStart && started_)
    reason = std::string(Split(body).front()) + " goes before the first start or launch";
  if (reason.empty() && cmd.kind == CommandKind::DataFile && !dataFolder_)
    reason = "data-file needs a data-folder line before it";
  if (!reason.empty()) return fail(reason);
  if (cmd.kind == CommandKind::Start || cmd.kind == CommandKind::Launch) started_ = true;
  if (cmd.kind == CommandKind::DataFolder) dataFolder_ = true;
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
