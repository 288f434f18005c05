// Mistakes in the command line or in a script stop the run before anything is launched, with one
// line naming the mistake and exit status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "catbox_process.h"

namespace catbox_test {
namespace {

// A whole script file and the complete message it must be refused with.
struct ScriptCase {
  const char* script;
  const char* error;  // the one line expected on standard error
};

class ScriptErrors : public ::testing::TestWithParam<ScriptCase> {};

// Each row's script goes through a file, which is checked as a whole before any of it runs: even
// rows that begin with a valid "start" must leave no output, no front-end line and no save.
TEST_P(ScriptErrors, StopWithLineAndReason) {
  TempDir dir;
  const std::string script = dir.Write("s.txt", GetParam().script);
  RunResult r = RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", script});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.frontEnd, "") << "a script that is wrong runs on no front end";
  // Compared in full, final newline included, so a second message or a changed word fails the row.
  EXPECT_EQ(r.err, std::string(GetParam().error) + "\n");
  EXPECT_EQ(r.out, "");
  // Nothing ran, so nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/Load.json")));
}

// The rows cover unknown commands, numbers outside their range or not numbers at all, missing or
// extra arguments, commands that need a started game, and text that is hard to see in a message.
// Limits are tried just outside: frames allows 1000000, so 1000001 is refused. The "wait\xC2\xA0"
// literal is split before the "1" because a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        // Comments and blank lines count in the line numbers.
        ScriptCase{"# a comment\n\nstart\njump\n", "line 4: unknown command \"jump\""},
        ScriptCase{"start\nframes -1\n",
                   "line 2: frames needs one whole number of frames from 0 to 1000000"},
        ScriptCase{"start\nframes 1.5\n",
                   "line 2: frames needs one whole number of frames from 0 to 1000000"},
        ScriptCase{"start\nframes 1000001\n",
                   "line 2: frames needs one whole number of frames from 0 to 1000000"},
        ScriptCase{"start\nwait soon\n", "line 2: wait needs one number of seconds from 0 to 3600"},
        // Far too many frames to run, and a duration that is no number at all.
        ScriptCase{"start\nwait 1.6e17\n",
                   "line 2: wait needs one number of seconds from 0 to 3600"},
        ScriptCase{"start\nwait nan\n", "line 2: wait needs one number of seconds from 0 to 3600"},
        ScriptCase{"start\nwait -0.5\n", "line 2: wait needs one number of seconds from 0 to 3600"},
        ScriptCase{"start\ntap 10\n",
                   "line 2: tap takes no argument or two screen coordinates X Y, from 0 0 to 1080 "
                   "1920"},
        ScriptCase{"start\ntap 10 1e30\n",
                   "line 2: tap takes no argument or two screen coordinates X Y, from 0 0 to 1080 "
                   "1920"},
        ScriptCase{"start\nkey\n",
                   "line 2: key needs one key name; the keys are a to z, 0 to 9, space, enter, "
                   "escape, tab, backspace, up, down, left, right"},
        ScriptCase{"start\nkey F13\n",
                   "line 2: key \"F13\" is unknown; the keys are a to z, 0 to 9, space, enter, "
                   "escape, tab, backspace, up, down, left, right"},
        ScriptCase{"set-pref FirstJoinGame yes\n",
                   "line 1: set-pref value \"yes\" is not a whole number from -2147483648 to "
                   "2147483647"},
        ScriptCase{"set-pref FirstJoinGame 99999999999\n",
                   "line 1: set-pref value \"99999999999\" is not a whole number from "
                   "-2147483648 to 2147483647"},
        // A key that is not UTF-8 could not be stored or dumped as JSON.
        ScriptCase{"set-pref First\xFFJoin 1\n", "line 1: the line is not UTF-8 text"},
        // A byte-order mark is skipped only at the very start; elsewhere it is shown escaped.
        ScriptCase{"\xEF\xBB\xBF# saved by an editor\n\xEF\xBB\xBFquit\n",
                   "line 2: unknown command \"\\ufeffquit\""},
        // A no-break space looks like a space: the message shows which it is.
        ScriptCase{"start\nwait\xC2\xA0"
                   "1\n",
                   "line 2: unknown command \"wait\\u00a01\""},
        ScriptCase{"start\nkey \xE2\x80\x8Bq\n",
                   "line 2: key \"\\u200bq\" is unknown; the keys are a to z, 0 to 9, space, "
                   "enter, escape, tab, backspace, up, down, left, right"},
        ScriptCase{"set-pref Money 1\r2\n",
                   "line 1: set-pref value \"1\\r2\" is not a whole number from -2147483648 to "
                   "2147483647"},
        ScriptCase{"dump money\n",
                   "line 1: dump of \"money\" is unknown; use one of "
                   "player|game|ui|prefs|log|sdk|services|render|hud|haptics|field|sounds|"
                   "scene|physics|all"},
        ScriptCase{"start\npause now\n", "line 2: pause takes no argument"},
        ScriptCase{"press Canvas/Button\n",
                   "line 1: press needs a started game: put start before it"},
        ScriptCase{"tap\n", "line 1: tap needs a started game: put start before it"},
        ScriptCase{"start\ntap-at\n", "line 2: tap-at needs the path of an object"},
        ScriptCase{"start\ninput\n", "line 2: input needs pointer, key or screen"},
        ScriptCase{"start\ninput sideways 1 2\n", "line 2: input needs pointer, key or screen"},
        ScriptCase{"rewarded\n", "line 1: rewarded needs a started game: put start before it"},
        ScriptCase{"start\nrewarded 2\n", "line 2: rewarded takes no argument"},
        ScriptCase{"start\nstart\n", "line 2: start when the game already runs: use restart"},
        // Lines after quit are not read at all.
        ScriptCase{"start\npress\nquit\njump\n",
                   "line 2: press needs the path of a button object"}));

// NUL and CR bytes in a quoted word are shown as escapes, never raw.
TEST(CommandLine, ControlBytesInAScriptAreQuotedEscaped) {
  TempDir dir;
  // The space after \x01 ends the hex escape and also the script's word, so the "1" is an argument
  // and is not quoted in the message.
  constexpr char kText[] = "start\nfra\0mes\r\x01 1\n";
  // The explicit length keeps the NUL inside the script, since building the string from the
  // pointer alone would stop at "fra". The 1 taken off is the literal's own terminator.
  const std::string script = dir.Write("s.txt", std::string(kText, sizeof kText - 1));
  RunResult r = RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", script});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "line 2: unknown command \"fra\\u0000mes\\r\\u0001\"\n");
}

// Whatever runs, the first line on standard error says which front end it is and why.
TEST(CommandLine, FirstLineSaysWhichFrontEndRunsAndWhy) {
  TempDir dir;
  const std::string script = dir.Write("s.txt", "start\nframes 2\n");
  // RunCatbox moves the front-end line out of err into frontEnd, which is why the two can be
  // checked separately here.
  RunResult file = RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", script});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.frontEnd, "catbox: running the script headless: --headless was given");
  // With "-" the script is read from standard input, which RunCatbox fills from its second
  // argument. The reason given must be the same as for a script file.
  RunResult live =
      RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", "-"}, "start\n");
  EXPECT_EQ(live.frontEnd, "catbox: running the script headless: --headless was given");
  // Empty once the front-end line is taken off, so a good run adds nothing else to standard error.
  EXPECT_EQ(live.err, "");
}

TEST(CommandLine, BadArgumentsStopWithUsage) {
  // Each row is refused for its own reason: an unknown option, a value out of range or not a
  // number, a missing value, or an option given twice. 18446744073709551616 is 2 to the power 64,
  // one more than an unsigned 64-bit seed can hold. For --dt both ends are tried, from 1e-300 up
  // to 0.3.
  const std::vector<std::vector<std::string>> cases = {{"--bogus"},
                                                       {"--seed", "-3"},
                                                       {"--seed", "18446744073709551616"},
                                                       {"--dt", "0"},
                                                       {"--dt", "fast"},
                                                       {"--dt", "1e-9"},
                                                       {"--dt", "1e-300"},
                                                       {"--dt", "nan"},
                                                       {"--dt", "0.3"},
                                                       {"--script"},
                                                       {"--script", "a.txt", "--script", "b.txt"}};
  for (const auto& args : cases) {
    RunResult r = RunCatbox(args);
    EXPECT_EQ(r.status, 2) << args[0];
    // Searched for rather than compared, because the usage text comes with other output; args[0]
    // tells which option failed.
    EXPECT_NE(r.err.find("usage: catbox"), std::string::npos) << args[0];
  }
}

TEST(CommandLine, ScriptFromStandardInput) {
  TempDir dir;
  // "jump" is no command, so status 0 shows that nothing after quit is looked at. Preferences can
  // be set and dumped without a start.
  RunResult r = RunCatbox({"--headless", "--data-dir", dir.path(), "--script", "-"},
                          "set-pref FirstFever 1\ndump prefs\nquit\njump\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "{\"prefs\":{\"FirstFever\":1}}\n");
}

// Needs pipes rather than RunCatbox, which hands over the whole input at once and could not tell a
// line-by-line reader from one that waits for end of file.
TEST(CommandLine, ScriptFromStandardInputRunsEachLineAsItArrives) {
  TempDir dir;
  LiveCatbox catbox({"--data-dir", dir.path(), "--script", "-"});
  catbox.Send("set-pref FirstFever 1\ndump prefs\n");
  // The input is still open here, so a child that read everything first, or held its output back,
  // would print nothing and ReadLine would give up with an empty string.
  EXPECT_EQ(catbox.ReadLine(), "{\"prefs\":{\"FirstFever\":1}}");
  // The dump came back while the rest of the script is still unwritten.
  catbox.Send("set-pref FirstFever 2\ndump prefs\n");
  EXPECT_EQ(catbox.ReadLine(), "{\"prefs\":{\"FirstFever\":2}}");
  catbox.Send("quit\n");
  // Finish also closes the input; status 0 means that quit ended the run normally.
  EXPECT_EQ(catbox.Finish(), 0);
}

// Unlike a script file, standard input is not checked ahead: lines before the bad one have already
// run when it is found.
TEST(CommandLine, BadLineOnStandardInputStopsTheRunThere) {
  TempDir dir;
  RunResult r = RunCatbox({"--headless", "--data-dir", dir.path(), "--script", "-"},
                          "set-pref FirstFever 1\ndump prefs\nframes many\ndump prefs\n");
  EXPECT_EQ(r.status, 2);
  // One dump and not two: the first ran before the bad third line, the one after it was never
  // reached.
  EXPECT_EQ(r.out, "{\"prefs\":{\"FirstFever\":1}}\n");
  EXPECT_EQ(r.err, "line 3: frames needs one whole number of frames from 0 to 1000000\n");
  // 5000 bytes pass the limit of 4096. The message gives the limit and does not repeat the line.
  const std::string longLine(5000, 'x');
  r = RunCatbox({"--headless", "--data-dir", dir.path(), "--script", "-"},
                "dump prefs\n" + longLine + "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "line 2: the line is longer than 4096 bytes\n");
}

TEST(CommandLine, ScriptThatIsNoRegularFileIsRefusedWithoutReadingIt) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  // Opening a FIFO to read waits until some process opens it to write, and no one does here, so
  // the program has to look at the file's type first or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = dir.Write("huge.txt", "");
  // Grows the empty file to 8 GiB by setting its length, without writing the contents. The
  // uintmax_t matters: 8 << 30 does not fit a 32-bit int.
  std::filesystem::resize_file(sparse, std::uintmax_t{8} << 30);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {{dir.File("absent.txt"), "it does not exist"},
               {dir.path(), "it is not a regular file"},
               {fifo, "it is not a regular file"},  // would block a plain open
               {"/dev/zero", "it is not a regular file"},
               {sparse, "it is larger than 1 MB"}};
  for (const auto& c : cases) {
    RunResult r = RunCatbox({"--headless", "--data-dir", dir.File("data"), "--script", c.path});
    EXPECT_EQ(r.status, 2) << c.path;
    // This line also starts with "catbox: " but has no front-end phrase, so RunCatbox leaves it in
    // err and the whole text can be compared.
    EXPECT_EQ(r.err, "catbox: cannot read the script " + c.path + ": " + c.reason + "\n");
  }
}

// Some editors put the three bytes EF BB BF before UTF-8 text. If they were not skipped, the first
// word would not match set-pref and the script would be refused as an unknown command.
TEST(CommandLine, ByteOrderMarkBeforeTheFirstLineIsSkipped) {
  TempDir dir;
  const std::string script =
      dir.Write("bom.txt", "\xEF\xBB\xBFset-pref FirstFever 1\ndump prefs\n");
  RunResult r = RunCatbox({"--data-dir", dir.path(), "--script", script});
  EXPECT_EQ(r.status, 0) << r.err;
  // The dump shows that the line behind the mark really took effect and was not dropped together
  // with it.
  EXPECT_EQ(r.out, "{\"prefs\":{\"FirstFever\":1}}\n");
}

}  // namespace
}  // namespace catbox_test
