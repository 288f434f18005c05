/*
 * Reads a script line by line into commands, refusing bad lines with their number.
 * ScriptParser::Next cleans one line, has ParseLine turn its words into a Command, then checks
 * that the command fits what came before: whether the game was started, and whether a data folder
 * was announced. That state lives in the parser, so one parser must see the lines of a script in
 * order and each once. ParseScript drives it over a whole text and gives either all the commands
 * or an error.
 */
#include "app/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/record/base64.h"
#include "app/script_quote.h"
#include "platform/backend/engine.h"
#include "platform/input.h"
#include "platform/utf8.h"

namespace app {
namespace {

// Both the accepted words and the list shown in error messages come from here, in this order. The
// array size must follow the number of names: a smaller list would leave empty names at the end.
constexpr std::array<std::string_view, 15> kDumpTargets = {
    "player", "game",    "ui",    "prefs",  "log",   "sdk",     "services", "render",
    "hud",    "haptics", "field", "sounds", "scene", "physics", "all"};

// Carriage returns count as blanks, so scripts with Windows line ends read the same. The result is
// a view into the caller's text.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Runs of blanks count as one gap, so no word is ever empty. The words are views into the line and
// must not outlive it.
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

// The type of out sets the range: an int refuses 2147483648 and an unsigned type refuses a minus
// sign. Empty text fails in from_chars itself, and a leading plus or trailing letters are refused
// too.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Kinds not listed, such as dump, set-pref and quit, are accepted before a start. A new command
// kind falls in that group until it is added here.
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
    case CommandKind::InputPointer:
    case CommandKind::InputKey:
    case CommandKind::InputScreen:
    case CommandKind::Focus:
    case CommandKind::PlayerClosesAdverts:
    case CommandKind::CloseAdvert:
    case CommandKind::TimeScale:
      return true;
    default:
      return false;
  }
}

// These fix the session's starting state, so Next refuses them once a start or launch has been
// read.
bool BeforeStart(CommandKind kind) {
  switch (kind) {
    case CommandKind::Dt:
    case CommandKind::Seed:
    case CommandKind::DataFolder:
    case CommandKind::DataFile:
      return true;
    default:
      return false;
  }
}

// Fills `cmd` from the words of one line; returns the reason when the line is wrong.
std::string ParseLine(std::string_view body, Command& cmd) {
  // The line must hold at least one word, or front() would have nothing to return. Next makes sure
  // of it by dropping blank lines first.
  std::vector<std::string_view> w = Split(body);
  std::string_view name = w.front();
  const std::size_t args = w.size() - 1;
  // Sets the kind even when it reports a surplus argument; Next discards the command whenever a
  // reason comes back.
  auto noArgs = [&](CommandKind kind) -> std::string {
    cmd.kind = kind;
    return args == 0 ? "" : std::string(name) + " takes no argument";
  };
  if (name == "start") return noArgs(CommandKind::Start);
  if (name == "restart") return noArgs(CommandKind::Restart);
  if (name == "pause") return noArgs(CommandKind::Pause);
  if (name == "resume") return noArgs(CommandKind::Resume);
  if (name == "rewarded") return noArgs(CommandKind::Rewarded);
  // Shares its kind with the plain rewarded command. The recorder takes a value above 0 as the
  // line to name and otherwise uses the command's own line, so 0 has to be refused here.
  if (name == "rewarded-as") {
    cmd.kind = CommandKind::Rewarded;
    if (args != 1 || !ParseNumber(w[1], cmd.value) || cmd.value < 1)
      return "rewarded-as needs the line number its log line names";
    return "";
  }
  if (name == "data-folder") return noArgs(CommandKind::DataFolder);
  if (name == "launch") return noArgs(CommandKind::Launch);
  if (name == "player-closes-adverts") return noArgs(CommandKind::PlayerClosesAdverts);
  if (name == "close-advert") return noArgs(CommandKind::CloseAdvert);
  if (name == "dt") {
    cmd.kind = CommandKind::Dt;
    if (args != 1 || !ParseNumber(w[1], cmd.seconds) || !(cmd.seconds > 0.0))
      return "dt needs the session's seconds per frame";
    return "";
  }
  if (name == "seed") {
    cmd.kind = CommandKind::Seed;
    if (args != 1 || !ParseNumber(w[1], cmd.seed))
      return "seed needs a whole number from 0 to 18446744073709551615";
    return "";
  }
  if (name == "data-file") {
    cmd.kind = CommandKind::DataFile;
    if (args < 1 || args > 2) return "data-file needs a file name and its base64 bytes";
    cmd.text = std::string(w[1]);
    // A plain name: the line may only add files to the data folder itself.
    if (cmd.text == "." || cmd.text == ".." || cmd.text.find('/') != std::string::npos)
      return "data-file \"" + cmd.text + "\" is not a plain file name";
    // With the name alone the file is empty, which is how the recorder writes one. It splits
    // longer files into several lines with the same name, each of which becomes its own command.
    if (args == 2) {
      std::optional<std::string> bytes = Base64Decode(w[2]);
      if (!bytes) return "data-file " + cmd.text + ": the bytes are not base64";
      cmd.bytes = std::move(*bytes);
    }
    return "";
  }
  if (name == "input") {
    // Stays empty when the word is missing, so a bare "input" falls through to the message at the
    // end of this block.
    const std::string_view what = args >= 1 ? w[1] : std::string_view();
    if (what == "pointer") {
      cmd.kind = CommandKind::InputPointer;
      float x = 0.0f, y = 0.0f;
      // Points beside the game's area of a window lie outside the screen, so any finite one goes.
      if (args != 4 || (w[2] != "down" && w[2] != "up") || !ParseNumber(w[3], x) ||
          !ParseNumber(w[4], y) || !std::isfinite(x) || !std::isfinite(y))
        return "input pointer needs down or up and a screen point X Y";
      cmd.value = w[2] == "down" ? 1 : 0;
      cmd.point = {x, y};
      return "";
    }
    if (what == "key") {
      // The rest of the line is cut in two steps: "input key left shift" loses "input", is trimmed
      // to "key left shift", loses "key" and ends as "left shift". The name is not checked against
      // the known keys, as the key command's is.
      cmd.kind = CommandKind::InputKey;
      // A window hands on every key by its name, some of which hold spaces.
      cmd.text = std::string(Trim(Trim(body.substr(name.size())).substr(what.size())));
      return cmd.text.empty() ? "input key needs a key name" : "";
    }
    if (what == "screen") {
      cmd.kind = CommandKind::InputScreen;
      if (args != 3 || !ParseNumber(w[2], cmd.width) || !ParseNumber(w[3], cmd.height) ||
          cmd.width < 1 || cmd.height < 1)
        return "input screen needs a width and a height in pixels";
      return "";
    }
    return "input needs pointer, key or screen";
  }
  if (name == "time-scale") {
    cmd.kind = CommandKind::TimeScale;
    // Read as a float because the recorder writes the shortest text that gives back the same
    // float. Widening it into the command's seconds field below loses nothing.
    float scale = 0.0f;
    if (args != 1 || !ParseNumber(w[1], scale) || !(scale > 0.0f && scale <= 64.0f))
      return "time-scale needs a scale above 0 and at most 64";
    cmd.seconds = scale;
    return "";
  }
  if (name == "focus") {
    cmd.kind = CommandKind::Focus;
    if (args != 1 || (w[1] != "on" && w[1] != "off")) return "focus needs on or off";
    cmd.on = w[1] == "on";
    return "";
  }
  if (name == "quit") return noArgs(CommandKind::Quit);
  if (name == "frames") {
    cmd.kind = CommandKind::Frames;
    // The recorder splits a longer run of frames into several lines of at most kMaxFrames, so its
    // output passes this limit.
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
    // A bare tap is complete here, before hasPoint is set, which tells it apart from a tap at a
    // given point.
    if (args == 0) return "";
    // The headless screen has the engine's default size.
    const platform::EngineDef screen;
    float x = 0.0f, y = 0.0f;
    // Both edges are allowed. Written as negated range tests, the conditions refuse NaN as well.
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
    // Joins the names with bars, "player|game|ui" and so on; the first one gets no bar because the
    // list is still empty.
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

// No command with an empty error means the line had nothing to run; no command with an error means
// it was refused. Callers have to look at the error to tell the two apart.
std::optional<Command> ScriptParser::Next(std::string_view raw, std::string& error) {
  error.clear();
  // Counted before anything else, so blank and comment lines count too and the numbers in messages
  // match the script.
  ++line_;
  if (quit_) return std::nullopt;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Some editors put this three-byte mark at the start of a UTF-8 file. Left in place, it would
  // become part of the first command's name.
  if (line_ == 1 && raw.starts_with(kByteOrderMark)) raw.remove_prefix(kByteOrderMark.size());
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(line_) + ": " + reason;
    return std::nullopt;
  };
  // Names and keys end up in JSON dumps and the preferences file, which hold only UTF-8.
  if (!platform::utf8::IsValid(raw)) return fail("the line is not UTF-8 text");
  std::string_view body = raw;
  // A # starts a comment anywhere in the line, so no command's argument can contain one.
  if (std::size_t hash = body.find('#'); hash != std::string_view::npos)
    body = body.substr(0, hash);
  body = Trim(body);
  if (body.empty()) return std::nullopt;
  Command cmd;
  cmd.line = line_;
  std::string reason = ParseLine(body, cmd);
  // The first reason found is kept, since each later check runs only while there is none. A script
  // that opens with "frames 5" parses well and is refused here.
  if (reason.empty() && NeedsStart(cmd.kind) && !started_)
    reason = std::string(Split(body).front()) + " needs a started game: put start before it";
  // Launch is not held to this: a recorded session has one launch line for each time the game was
  // launched.
  if (reason.empty() && cmd.kind == CommandKind::Start && started_)
    reason = "start when the game already runs: use restart";
  if (reason.empty() && BeforeStart(cmd.kind) && started_)
    reason = std::string(Split(body).front()) + " goes before the first start or launch";
  if (reason.empty() && cmd.kind == CommandKind::DataFile && !dataFolder_)
    reason = "data-file needs a data-folder line before it";
  if (!reason.empty()) return fail(reason);
  // The state changes only after the line has passed every check, so a refused start does not
  // count as a started game.
  if (cmd.kind == CommandKind::Start || cmd.kind == CommandKind::Launch) started_ = true;
  if (cmd.kind == CommandKind::DataFolder) dataFolder_ = true;
  if (cmd.kind == CommandKind::Quit) quit_ = true;
  return cmd;
}

// For lines the caller does not hand to Next. It counts the line as Next would, which keeps later
// numbers right.
std::string ScriptParser::TooLong() {
  ++line_;
  return "line " + std::to_string(line_) + ": the line is longer than " +
         std::to_string(kMaxLineBytes) + " bytes";
}

Script ParseScript(std::string_view text) {
  Script script;
  ScriptParser parser;
  // Nothing after a quit is read, so mistakes further down go unreported.
  while (!text.empty() && !parser.quit()) {
    const std::size_t newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    // The last line may lack a newline: substr then takes everything left, and the whole remainder
    // is removed so that the loop ends.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    std::optional<Command> cmd;
    if (raw.size() > kMaxLineBytes)
      script.error = parser.TooLong();
    else
      cmd = parser.Next(raw, script.error);
    if (!script.error.empty()) {
      // Drops what was already parsed, so a caller cannot run the first half of a broken script.
      script.commands.clear();
      return script;
    }
    if (cmd) script.commands.push_back(std::move(*cmd));
  }
  return script;
}

}  // namespace app
