/*
 * Turns the words of a script line into a checked Command and pairs each command name with the
 * function that runs it. An argument reader gets the split line, fills a Command and hands back a
 * reason or an empty string; nothing is run at that point. The run functions later take the filled
 * Command and pass its fields to the runner, the engine backend, the preferences, the clock or the
 * advert sandbox. The same table serves the lookup by kind and the help text, and a compile-time
 * check keeps it complete for every kind.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "app/record/base64.h"
#include "app/script_quote.h"
#include "app/script_runner.h"
#include "platform/backend/engine.h"
#include "platform/backend/engine_backend.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/sandbox/mediation_sandbox.h"
#include "platform/time.h"

namespace app {
namespace {

// Dump joins these names into its error text in this order, so a name added here is accepted and
// listed at once, while the help line in the command table is written by hand.
constexpr std::array<std::string_view, 15> kDumpTargets = {
    "player", "game",    "ui",    "prefs",  "log",   "sdk",     "services", "render",
    "hud",    "haptics", "field", "sounds", "scene", "physics", "all"};

// Reads the whole of `text` as one number of the type of `out`. That type sets the range: a value
// that does not fit fails just as a malformed one does.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Without the end test "12x" would pass as 12, since from_chars stops at the first character it
  // cannot use. Empty text, a leading space and a leading plus sign fail too.
  return ec == std::errc() && ptr == end;
}

// Argument readers: each returns why the line is wrong, or "".

std::string NoArgs(const CommandLine& line, Command&) {
  // Also the reader of plain `rewarded`, where cmd.value keeps its default 0, meaning the
  // command's own line.
  return line.args.empty() ? "" : std::string(line.name) + " takes no argument";
}

// Fills the same field that `rewarded` leaves at 0, which is why 0 is refused here. Like the other
// readers it parses straight into cmd and checks afterwards, so the Command is usable only when
// the returned reason is empty.
std::string RewardedAs(const CommandLine& line, Command& cmd) {
  if (line.args.size() != 1 || !ParseNumber(line.args[0], cmd.value) || cmd.value < 1)
    return "rewarded-as needs the line number its log line names";
  return "";
}

std::string Dt(const CommandLine& line, Command& cmd) {
  // The size test comes first because the args[0] after it needs a word to be there. Writing the
  // range as a negated comparison refuses NaN, for which `seconds <= 0.0` would be false and let
  // it through.
  if (line.args.size() != 1 || !ParseNumber(line.args[0], cmd.seconds) || !(cmd.seconds > 0.0))
    return "dt needs the session's seconds per frame";
  return "";
}

std::string Seed(const CommandLine& line, Command& cmd) {
  // The seed field is unsigned, so from_chars refuses "-1" instead of wrapping it to a huge seed.
  if (line.args.size() != 1 || !ParseNumber(line.args[0], cmd.seed))
    return "seed needs a whole number from 0 to 18446744073709551615";
  return "";
}

// The bytes are optional: with a name alone cmd.bytes stays empty, which stands for an empty file.
std::string DataFile(const CommandLine& line, Command& cmd) {
  if (line.args.empty() || line.args.size() > 2)
    return "data-file needs a file name and its base64 bytes";
  cmd.text = std::string(line.args[0]);
  // A plain name: the line may only add files to the data folder itself.
  if (cmd.text == "." || cmd.text == ".." || cmd.text.find('/') != std::string::npos)
    return "data-file \"" + cmd.text + "\" is not a plain file name";
  if (line.args.size() == 2) {
    // Decoding happens while the line is read, so bad base64 is reported as a mistake in the line
    // and the run function gets plain bytes.
    std::optional<std::string> bytes = Base64Decode(line.args[1]);
    if (!bytes) return "data-file " + cmd.text + ": the bytes are not base64";
    cmd.bytes = std::move(*bytes);
  }
  return "";
}

std::string InputPointer(const CommandLine& line, Command& cmd) {
  const auto& a = line.args;
  float x = 0.0f, y = 0.0f;
  // Points beside the game's area of a window lie outside the screen, so any finite one goes.
  if (a.size() != 3 || (a[0] != "down" && a[0] != "up") || !ParseNumber(a[1], x) ||
      !ParseNumber(a[2], y) || !std::isfinite(x) || !std::isfinite(y))
    return "input pointer needs down or up and a screen point X Y";
  // Only "down" and "up" get this far, so everything that is not "down" is a release, stored as 0.
  cmd.value = a[0] == "down" ? 1 : 0;
  cmd.point = {x, y};
  return "";
}

// Takes the rest of the line, not args, and does not compare it with the known key names as Key
// does.
std::string InputKey(const CommandLine& line, Command& cmd) {
  // A window hands on every key by its name, some of which hold spaces.
  cmd.text = std::string(line.rest);
  return cmd.text.empty() ? "input key needs a key name" : "";
}

std::string InputScreen(const CommandLine& line, Command& cmd) {
  const auto& a = line.args;
  // Both numbers are whole pixels of at least 1; "0 1920" is refused by the width test.
  if (a.size() != 2 || !ParseNumber(a[0], cmd.width) || !ParseNumber(a[1], cmd.height) ||
      cmd.width < 1 || cmd.height < 1)
    return "input screen needs a width and a height in pixels";
  return "";
}

std::string TimeScale(const CommandLine& line, Command& cmd) {
  float scale = 0.0f;
  // Parsed as a float because that is what the clock is given. The double in cmd.seconds holds any
  // float exactly, so the cast back in the table row loses nothing.
  if (line.args.size() != 1 || !ParseNumber(line.args[0], scale) ||
      !(scale > 0.0f && scale <= 64.0f))
    return "time-scale needs a scale above 0 and at most 64";
  cmd.seconds = scale;
  return "";
}

std::string Focus(const CommandLine& line, Command& cmd) {
  if (line.args.size() != 1 || (line.args[0] != "on" && line.args[0] != "off"))
    return "focus needs on or off";
  // The check above left only "on" and "off", so false here means "off" and not some unknown word.
  cmd.on = line.args[0] == "on";
  return "";
}

std::string Frames(const CommandLine& line, Command& cmd) {
  // Negative counts parse, since the field is a signed long, and are then refused by the range
  // test; 0 is sound and asks for no frame.
  if (line.args.size() != 1 || !ParseNumber(line.args[0], cmd.count) || cmd.count < 0 ||
      cmd.count > kMaxFrames)
    return "frames needs one whole number of frames from 0 to " + std::to_string(kMaxFrames);
  return "";
}

// Only the duration is checked and kept here. The number of frames depends on the frame step, so
// it is worked out when the command runs.
std::string Wait(const CommandLine& line, Command& cmd) {
  // The negated test also refuses NaN.
  if (line.args.size() != 1 || !ParseNumber(line.args[0], cmd.seconds) ||
      !(cmd.seconds >= 0.0 && cmd.seconds <= kMaxWaitSeconds))
    return "wait needs one number of seconds from 0 to " +
           std::to_string(static_cast<int>(kMaxWaitSeconds));
  return "";
}

std::string Tap(const CommandLine& line, Command& cmd) {
  // With no argument cmd.hasPoint stays false, which tells the runner to use its default position.
  if (line.args.empty()) return "";
  // The headless screen has the engine's default size.
  const platform::EngineDef screen;
  float x = 0.0f, y = 0.0f;
  // Both edges of the screen are included, and the negated ranges refuse NaN. One coordinate alone
  // is a mistake, as are three.
  if (line.args.size() != 2 || !ParseNumber(line.args[0], x) || !ParseNumber(line.args[1], y) ||
      !(x >= 0.0f && x <= static_cast<float>(screen.screenWidth)) ||
      !(y >= 0.0f && y <= static_cast<float>(screen.screenHeight)))
    return "tap takes no argument or two screen coordinates X Y, from 0 0 to " +
           std::to_string(screen.screenWidth) + " " + std::to_string(screen.screenHeight);
  cmd.hasPoint = true;
  cmd.point = {x, y};
  return "";
}

// Object names may hold spaces: a path is the rest of the line.
std::string Path(const CommandLine& line, Command& cmd, const char* reason) {
  // Uses rest because args would split "Main Menu/Play" at its space. Only an empty path is
  // refused here; whether the object exists cannot be known until the command runs.
  cmd.text = std::string(line.rest);
  return cmd.text.empty() ? reason : "";
}

std::string TapAt(const CommandLine& line, Command& cmd) {
  return Path(line, cmd, "tap-at needs the path of an object");
}

std::string Press(const CommandLine& line, Command& cmd) {
  return Path(line, cmd, "press needs the path of a button object");
}

std::string Key(const CommandLine& line, Command& cmd) {
  // Built before any check since both errors end with it, so a mistyped key always shows the names
  // that would work.
  const std::string known = "; the keys are " + std::string(platform::kKeyNames);
  if (line.args.size() != 1) return "key needs one key name" + known;
  if (!platform::Input::IsKeyName(line.args[0]))
    return "key " + QuoteInput(line.args[0]) + " is unknown" + known;
  cmd.text = std::string(line.args[0]);
  return "";
}

// The key is one word, as the line is split at spaces, so a key that holds a space gives three
// words and is refused.
std::string SetPref(const CommandLine& line, Command& cmd) {
  if (line.args.size() != 2) return "set-pref needs a key and a whole number";
  cmd.text = std::string(line.args[0]);
  // cmd.value is an int, so 2147483648 fails as out of range instead of being stored wrapped.
  if (!ParseNumber(line.args[1], cmd.value))
    return "set-pref value " + QuoteInput(line.args[1]) +
           " is not a whole number from -2147483648 to 2147483647";
  return "";
}

std::string Dump(const CommandLine& line, Command& cmd) {
  std::string list;
  // The separator goes in front of each name but the first, giving "player|game|ui" with no bar at
  // either end.
  for (std::string_view t : kDumpTargets) list += (list.empty() ? "" : "|") + std::string(t);
  if (line.args.size() != 1) return "dump needs one of " + list;
  for (std::string_view t : kDumpTargets)
    if (line.args[0] == t) {
      cmd.text = std::string(t);
      return "";
    }
  return "dump of " + QuoteInput(line.args[0]) + " is unknown; use one of " + list;
}

using Kind = CommandKind;
using Phase = CommandPhase;
using Runner = ScriptRunner;

// The lambdas capture nothing, which lets them become plain function pointers in a constexpr
// table; whatever a command needs must come through the runner or the Command. Row order matters
// twice: the help prints in it, and `rewarded` must stay ahead of `rewarded-as`, because CommandOf
// returns the first row of their shared kind.
constexpr CommandSpec kCommands[] = {
    {"start", "", "launch as a real start does and run until the play scene has started",
     Kind::Start, Phase::Any, false, NoArgs, [](Runner& r, const Command&) { r.Start(); }},
    {"restart", "", "end the engine, the services and the sandboxes, then launch again",
     Kind::Restart, Phase::Started, false, NoArgs, [](Runner& r, const Command&) { r.Restart(); }},
    {"frames", "N", "run N frames, 0 to 1000000", Kind::Frames, Phase::Started, false, Frames,
     [](Runner& r, const Command& c) { r.frontEnd().RunFrames(c.count); }},
    {"wait", "SECONDS", "run the number of frames closest to SECONDS, 0 to 3600", Kind::Wait,
     Phase::Started, false, Wait,
     [](Runner& r, const Command& c) {
       // The front end converts the seconds to a frame count first, so a wait runs whole frames
       // just as `frames` does.
       r.frontEnd().RunFrames(r.frontEnd().FramesFor(c.seconds));
     }},
    {"tap", "[X Y]",
     "press the pointer for one frame and release it the next at pixels X Y (origin "
     "bottom-left, up to 1080 1920); default the middle of the screen",
     Kind::Tap, Phase::Started, false, Tap, [](Runner& r, const Command& c) { r.Tap(c); }},
    {"tap-at", "PATH",
     "tap the middle of the UI element at object path PATH, or the screen point of a scene "
     "object's position through the main camera",
     Kind::TapAt, Phase::Started, false, TapAt, [](Runner& r, const Command& c) { r.TapAt(c); }},
    {"press", "PATH", "click the UI button at object path PATH as a player would", Kind::Press,
     Phase::Started, false, Press, [](Runner& r, const Command& c) { r.Press(c); }},
    {"key", "NAME", "press a key for one frame", Kind::Key, Phase::Started, false, Key,
     [](Runner& r, const Command& c) { r.frontEnd().PressKey(c.text); }},
    {"pause", "", "send the app's pause notice", Kind::Pause, Phase::Started, false, NoArgs,
     [](Runner&, const Command&) { platform::EngineBackend::NotifyPause(true); }},
    {"resume", "", "send the app's resume notice", Kind::Resume, Phase::Started, false, NoArgs,
     [](Runner&, const Command&) { platform::EngineBackend::NotifyPause(false); }},
    {"rewarded", "",
     "ask for a rewarded advert as a reward button does; an earned reward writes a log line",
     Kind::Rewarded, Phase::Started, false, NoArgs,
     [](Runner& r, const Command& c) { r.RequestReward(c); }},
    {"set-pref", "KEY N", "store a 32-bit preference (before start: what the launch finds)",
     Kind::SetPref, Phase::Any, false, SetPref,
     [](Runner&, const Command& c) { platform::PlayerPrefs::SetInt(c.text, c.value); }},
    {"dump", "WHAT",
     "print player, game, ui, prefs, log, sdk, services, render, hud, haptics, field, sounds or "
     "all as JSON",
     Kind::Dump, Phase::Any, false, Dump, [](Runner& r, const Command& c) { r.Dump(c); }},
    {"quit", "", "stop here", Kind::Quit, Phase::Any, false, NoArgs,
     [](Runner&, const Command&) {}},
    {"dt", "SECONDS", "the frame step the session ran at; the run must use the same --dt", Kind::Dt,
     Phase::BeforeStart, true, Dt, [](Runner& r, const Command& c) { r.CheckDt(c); }},
    {"seed", "N", "the seed of the launches that follow (before start)", Kind::Seed,
     Phase::BeforeStart, true, Seed, [](Runner& r, const Command& c) { r.SetSeed(c.seed); }},
    {"data-folder", "",
     "the data folder must be empty: the session starts from the data-file lines that follow",
     Kind::DataFolder, Phase::BeforeStart, true, NoArgs,
     [](Runner& r, const Command& c) { r.CheckDataFolder(c); }},
    {"data-file", "NAME [BASE64]", "add the bytes to the data folder's file NAME (before start)",
     Kind::DataFile, Phase::BeforeStart, true, DataFile,
     [](Runner& r, const Command& c) { r.AddDataFile(c); }},
    {"launch", "", "launch as start does but run no frame; ends a running launch first",
     Kind::Launch, Phase::Any, true, NoArgs, [](Runner& r, const Command&) { r.Relaunch(); }},
    {"input pointer", "down|up X Y", "the pointer's state for the next frame, without running it",
     Kind::InputPointer, Phase::Started, true, InputPointer,
     [](Runner&, const Command& c) {
       // Turns the 1 or 0 that InputPointer stored back into a pressed flag.
       platform::EngineBackend::InjectPointer(c.value != 0, c.point);
     }},
    {"input key", "NAME", "a key press for the next frame, without running it", Kind::InputKey,
     Phase::Started, true, InputKey,
     [](Runner&, const Command& c) { platform::EngineBackend::InjectKey(c.text); }},
    {"input screen", "W H", "the screen's size in pixels from the next frame on", Kind::InputScreen,
     Phase::Started, true, InputScreen,
     [](Runner&, const Command& c) { platform::EngineBackend::SetScreenSize(c.width, c.height); }},
    {"focus", "on|off", "send the app's focus notice", Kind::Focus, Phase::Started, true, Focus,
     [](Runner&, const Command& c) { platform::EngineBackend::NotifyFocus(c.on); }},
    {"player-closes-adverts", "",
     "full-screen adverts wait for close-advert, until the next launch", Kind::PlayerClosesAdverts,
     Phase::Started, true, NoArgs,
     [](Runner&, const Command&) { sandbox::MediationSandbox::Instance().SetPlayerCloses(true); }},
    {"close-advert", "", "close the full-screen advert that waits for the player",
     Kind::CloseAdvert, Phase::Started, true, NoArgs,
     [](Runner&, const Command&) { sandbox::MediationSandbox::Instance().CloseFullscreen(); }},
    {"rewarded-as", "LINE", "as rewarded, the log naming LINE instead of its own line",
     Kind::Rewarded, Phase::Started, true, RewardedAs,
     [](Runner& r, const Command& c) { r.RequestReward(c); }},
    {"time-scale", "S", "the game clock's scale (the debug overlay's), above 0 and at most 64",
     Kind::TimeScale, Phase::Started, true, TimeScale,
     [](Runner&, const Command& c) {
       platform::Time::SetTimeScale(static_cast<float>(c.seconds));
     }},
};

// TimeScale is the last kind.
constexpr bool EveryKindHasARow() {
  // Walks the enum by number, so it relies on the kinds counting up from 0 without gaps. A kind
  // added after TimeScale is not covered until this bound names it.
  for (int kind = 0; kind <= static_cast<int>(CommandKind::TimeScale); ++kind)
    if (std::none_of(std::begin(kCommands), std::end(kCommands),
                     [&](const CommandSpec& spec) { return static_cast<int>(spec.kind) == kind; }))
      return false;
  return true;
}
// CommandOf searches without an end test and depends on this; a kind without a row stops the build
// here.
static_assert(EveryKindHasARow(), "every command kind needs a row in the command table");

}  // namespace

// The table has static storage, so the span and the rows it refers to stay valid for the whole
// run.
std::span<const CommandSpec> ScriptCommands() { return kCommands; }

// Needs a kind that the enum names; a number cast from elsewhere would match no row.
const CommandSpec& CommandOf(CommandKind kind) {
  const CommandSpec* spec = kCommands;
  while (spec->kind != kind) ++spec;  // never past the end: EveryKindHasARow
  return *spec;
}

std::string ScriptUsage() {
  constexpr std::size_t kColumn = 28, kWidth = 100;
  std::string text;
  // Two passes over the table, ordinary commands first, so replay rows may stand anywhere in it
  // and still come out under their own heading.
  for (bool replay : {false, true}) {
    text += replay ? "Commands a recorded session (--record) also uses:\n"
                   : "Script commands (--script), one a line, # starts a comment:\n";
    for (const CommandSpec& spec : kCommands) {
      if (spec.replay != replay) continue;
      std::string line = "  " + std::string(spec.name);
      if (!spec.args.empty()) line += " " + std::string(spec.args);
      // Pads to the help column but leaves at least one space after a long name. "  input pointer
      // down|up X Y" is 27 characters, so its help still starts at column 28.
      line.resize(std::max(line.size() + 1, kColumn), ' ');
      // The help wraps at the width, its next lines starting under its first word.
      std::size_t start = line.size();
      for (std::string_view rest = spec.help; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        // The first word of a line is never wrapped, so a word wider than the room left cannot
        // produce an empty line. The extra 1 is the space that would go before the word.
        if (line.size() > start && line.size() + 1 + word.size() > kWidth) {
          text += line + "\n";
          line = std::string(kColumn, ' ');
          start = line.size();
        }
        if (line.size() > start) line += ' ';
        line += word;
        // The last word has no space after it; npos + 1 would wrap to 0, remove nothing and keep
        // the loop running forever.
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
      }
      // Writes the line still being filled, which the wrapping above has not yet put out.
      text += line + "\n";
    }
  }
  return text;
}

}  // namespace app
