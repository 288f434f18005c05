// A player's save survives the process being killed at any moment of a save: the file always
// holds a whole record, the one before the save or the one after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "game/state/data_manager.h"
#include "game/state/save_file.h"
#include "platform/random.h"
#include "state_fixture.h"

namespace catbox_test {
namespace {

using SaveCrashTest = StateTest;

TEST_F(SaveCrashTest, KilledWhileSavingLeavesAWholeRecord) {
  // Money that changes the record's length back and forth, and a stage list that grows, so the
  // saves both shrink and grow the file.
  const int amounts[] = {7, 123456789, 42, 2147483647};
  platform::Random::InitState(77);
  for (int round = 0; round < 100; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      catbox::DataManager& data = MakeDataManager();
      for (unsigned long n = 0;; ++n) {
        data.player.money = amounts[n % 4];
        if (n % 16 == 0) data.player.stageCat.assign(n % 3, catbox::CatType{});
        data.Save_Data();
        if (n == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(platform::Random::Range(0, 3000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string error;
    const auto record = catbox::SaveFile::Parse(Read(catbox::SaveFile::kFileName), error);
    ASSERT_TRUE(record) << "round " << round << ": " << error;
    EXPECT_NE(std::find(std::begin(amounts), std::end(amounts), record->money), std::end(amounts))
        << "round " << round;
  }
}

}  // namespace
}  // namespace catbox_test
