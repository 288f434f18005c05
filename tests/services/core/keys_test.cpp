// Deployment credentials: where they are looked up, in which order, and that they are shown
// only masked.
#include "services/core/keys.h"

#include <gtest/gtest.h>

#include <fstream>

#include "services/core/access_data.h"
#include "services/core/key_mask.h"
#include "services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::Keys;

// Tests here set an environment variable, which belongs to the process and outlives the fixture's
// temporary folders. It is removed on the way out so that it cannot win over the files in a later
// test.
class KeysTest : public ServicesTest {
 protected:
  void TearDown() override {
    ::unsetenv(Keys::ZELKIT_MEDIATION_KEY);
    ServicesTest::TearDown();
  }
  void WriteDataKeys(const nlohmann::json& keys) const {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read by the next one. Each call replaces the whole file.
    std::ofstream(dataDir() + "/zelkit_keys.json") << keys.dump();
  }
};

TEST_F(KeysTest, EnvironmentThenDataFolderThenSandboxFile) {
  // A different repeated letter for each source makes it clear from the value which one answered.
  const std::string fromEnv(86, 'e'), fromData(86, 'd');
  struct Case {
    const char* name;
    bool env, data, sandbox;
    Keys::Source source;
    std::string value;
  };
  // Each row takes away the source that won in the row before, so the four rows together prove the
  // order of precedence and not just that each source works.
  const Case cases[] = {
      {"all three", true, true, true, Keys::Source::Environment, fromEnv},
      {"data and sandbox", false, true, true, Keys::Source::DataFolder, fromData},
      {"sandbox only", false, false, true, Keys::Source::SandboxFile, kMediationKey},
      {"nowhere", false, false, false, Keys::Source::Nowhere, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both branches are needed: a variable set by the first row would otherwise stay and win in
    // the rest.
    if (c.env)
      ::setenv(Keys::ZELKIT_MEDIATION_KEY, fromEnv.c_str(), 1);
    else
      ::unsetenv(Keys::ZELKIT_MEDIATION_KEY);
    // A source without the key is written as an empty object, not deleted, so the lookup has to
    // open a valid file, miss the name and go on to the next source.
    WriteDataKeys(c.data ? nlohmann::json{{"ZELKIT_MEDIATION_KEY", fromData}}
                         : nlohmann::json::object());
    WriteFile("sandbox/zelkit_keys.json", c.sandbox ? KeysJson().dump() : "{}");
    log_.entries.clear();

    // The sources change between rows with no process reset, so the rows pass only while the
    // lookup does not hold on to an earlier answer.
    const Keys::Found found = Keys::Find(Keys::ZELKIT_MEDIATION_KEY);
    EXPECT_EQ(found.source, c.source);
    EXPECT_EQ(found.value, c.value);
    // One lookup writes one line, whichever source answers. The line is an error only when none
    // does.
    ASSERT_EQ(log_.entries.size(), 1u);
    const platform::LogEntry& line = log_.entries.front();
    if (c.source == Keys::Source::Nowhere) {
      EXPECT_EQ(line.type, platform::LogType::Error);
      EXPECT_NE(line.message.find("ZELKIT_MEDIATION_KEY is not set"), std::string::npos);
    } else {
      EXPECT_NE(line.message.find(Orvane::MaskKey(c.value)), std::string::npos);
      // Finding the mask is not enough, since a line could hold both the mask and the full key.
      EXPECT_EQ(line.message.find(c.value), std::string::npos) << "key written in the clear";
    }
  }
}

TEST_F(KeysTest, EmptyOrMalformedSourcesAreSkipped) {
  ::setenv(Keys::ZELKIT_MEDIATION_KEY, "", 1);
  // A number under the right name is not converted to text. It is logged, and the lookup moves on
  // to the sandbox file.
  WriteDataKeys({{"ZELKIT_MEDIATION_KEY", 12}});
  EXPECT_EQ(Keys::Find(Keys::ZELKIT_MEDIATION_KEY).source, Keys::Source::SandboxFile);
  EXPECT_TRUE(AnyLogContains("as something other than a text"));

  // Breaks the whole file this time, not one entry. The result is the same: a log line and the
  // sandbox file's value.
  std::ofstream(dataDir() + "/zelkit_keys.json") << "{ not json";
  EXPECT_EQ(Keys::Get(Keys::ZELKIT_MEDIATION_KEY), kMediationKey);
  EXPECT_TRUE(AnyLogContains("is not a JSON object"));
}

// The prefix is measured in characters but the number in brackets is in bytes: "ab", two two-byte
// letters and 15 more letters make 19 characters and 21 bytes. The nine-byte key shows its length
// and no prefix. No fixture is used because masking needs no engine.
TEST(KeyMask, ShowsAPrefixOnlyOfLongKeys) {
  EXPECT_EQ(Orvane::MaskKey(""), "(empty)");
  EXPECT_EQ(Orvane::MaskKey("short-key"), "…(9)");
  EXPECT_EQ(Orvane::MaskKey("abcdefghijklmnopqrstuvwxyz"), "abcd…(26)");
  // Four characters, not four bytes: a two-byte character is never cut in half.
  EXPECT_EQ(Orvane::MaskKey("ab\xC3\xA9\xC3\xA9"
                            "cdefghijklmnopq"),
            "ab\xC3\xA9\xC3\xA9…(21)");
  // Bytes that are not UTF-8 come out as U+FFFD, so the mask is always valid text.
  EXPECT_EQ(Orvane::MaskKey("\xFF\xC3zzzzzzzzzzzzzzzzz"), "\xEF\xBF\xBD\xEF\xBF\xBDzz…(19)");
}

TEST_F(KeysTest, AccessDataTakesItsKeysFromTheKeysFile) {
  WriteFile("sandbox/zelkit_keys.json",
            nlohmann::json{{"ZELKIT_TEST_AUDIO_AD_KEY", "0123abcd-0000-1111-2222-333344445555"},
                           {"ZELKIT_TEST_STORE_ID", "1234567890"},
                           {"ZELKIT_AOS_IS_BACKUP_AD_UNIT_ID", "0123456789abcdef"}}
                .dump());
  // Keys and the store id come from the file, while the ad unit ids of this setup are fixed texts.
  const Orvane::AccessData test = Orvane::AccessData::TestSetup();
  EXPECT_EQ(test.AudioAdKey, "0123abcd-0000-1111-2222-333344445555");
  EXPECT_EQ(test.StoreId, "1234567890");
  EXPECT_TRUE(test.InGameAdKey.empty());  // absent everywhere: logged, left empty
  EXPECT_TRUE(AnyLogContains("ZELKIT_TEST_IN_GAME_AD_KEY is not set"));
  EXPECT_EQ(test.InterstitialAdUnitId, "InterstitialAdUnitID");
  EXPECT_EQ(test.Platform, 1);

  const Orvane::AccessData android =
      Orvane::AccessData::BackupSetup(platform::RuntimePlatform::Android);
  EXPECT_EQ(android.InterstitialAdUnitId, "0123456789abcdef");
  EXPECT_EQ(android.Platform, 1);
  // The file does hold an audio key, but under the test setup's name, and the backup setup does
  // not pick it up.
  EXPECT_TRUE(android.AudioAdKey.empty());
  EXPECT_TRUE(AnyLogContains("BackupSetup for QV - Android"));

  // The first part of this test already ran the test setup, so its log line must be cleared before
  // looking for a new one.
  log_.entries.clear();
  // A platform without a backup setup logs the failure and falls back to the test setup, which is
  // where the fixed rewarded unit id comes from.
  const Orvane::AccessData other =
      Orvane::AccessData::BackupSetup(platform::RuntimePlatform::LinuxPlayer);
  EXPECT_TRUE(AnyLogContains("BackupSetup failed"));
  EXPECT_TRUE(AnyLogContains("[ZELKIT][INFO] TestSetup"));
  EXPECT_EQ(other.RewardedAdUnitId, "RewardedAdUnitID");
}

}  // namespace
}  // namespace servicestest
