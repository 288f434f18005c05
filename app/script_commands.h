#pragma once
// The script language's commands in one table: each one's name, how its arguments are read, how
// it runs and its help line. The parser, the runner and `catbox --help` all read this table, so a
// command cannot be known to one and missing from another.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

namespace app {

class ScriptRunner;

/// When a command may come in a script.
enum class CommandPhase {
  Any,          ///< before or after the start
  Started,      ///< only once a start or a launch ran
  BeforeStart,  ///< only before the first start or launch
};

/// One script line split for a command's argument reader.
struct CommandLine {
  std::string_view name;               ///< the command's name as the table spells it
  std::vector<std::string_view> args;  ///< the words after the name
  std::string_view rest;               ///< everything after the name, trimmed (paths with spaces)
};

/// One command of the language.
struct CommandSpec {
  std::string_view name;  ///< one word, or two for the input commands ("input pointer")
  std::string_view args;  ///< its arguments as the help shows them ("[X Y]")
  std::string_view help;  ///< what it does, in one line
  CommandKind kind;
  CommandPhase phase;
  bool replay;  ///< one of the commands a recorded session adds to the language
  /// Fills `cmd` from the line's arguments; returns why the line is wrong, or "" when it is sound.
  std::string (*parse)(const CommandLine& line, Command& cmd);
  /// Runs the checked command.
  void (*run)(ScriptRunner& runner, const Command& cmd);
};

/// Every command, in the order the help lists them.
std::span<const CommandSpec> ScriptCommands();
/// The command of `kind` (the first one, for the kind that two names share).
const CommandSpec& CommandOf(CommandKind kind);
/// The help of the language: one line per command, the replay commands after the others.
std::string ScriptUsage();

}  // namespace app
