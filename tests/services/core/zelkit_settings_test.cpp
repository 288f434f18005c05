// The settings lookup, the settings record read from JSON, the header-bidding tests and the
// level-filtered logger.
#include "services/core/zelkit_settings.h"

#include <gtest/gtest.h>

#include "platform/consent_form.h"
#include "services/core/services_fixture.h"
#include "services/core/zelkit_logger.h"

namespace servicestest {
namespace {

using Orvane::AdType;
using Orvane::LogLevel;
using Orvane::ZelkitLogger;
using Orvane::ZelkitSettings;
using platform::LogType;

class ZelkitSettingsTest : public ServicesTest {};

// Rewrites the settings asset for each case and sends one line through each logger entry point, so
// a case covers both reading `logLevel` from JSON and the filtering that follows. The error entry
// point has two overloads, one for text and one for a form error.
TEST_F(ZelkitSettingsTest, LoggerWritesOnlyWhatTheLevelLetsThrough) {
  struct Case {
    nlohmann::json level;
    bool info, warn, error;
  };
  // A level may be a name or a number: the entry with 3 must let through the same lines as
  // "Warning".
  const Case cases[] = {
      {"None", false, false, false},  {"Error", false, false, true},
      {"Warning", false, true, true}, {3, false, true, true},  // a threshold, not a bit set
      {"Info", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level.dump());
    nlohmann::json settings = SettingsJson();
    settings["logLevel"] = c.level;
    WriteSettings(settings);
    // Emptied after the settings are written and just before the four calls, so the size check
    // below counts only what those calls wrote.
    log_.entries.clear();
    ZelkitLogger::Info("progress");
    ZelkitLogger::Warn("misuse");
    ZelkitLogger::Error("failure");
    // This overload puts the code before the message, which is why the expected line reads "7:
    // form broke".
    ZelkitLogger::Error(platform::FormError{7, "form broke"});
    EXPECT_EQ(LoggedExactly("[ZELKIT][INFO] progress", LogType::Info), c.info);
    EXPECT_EQ(LoggedExactly("[ZELKIT][WARN] misuse", LogType::Warning), c.warn);
    EXPECT_EQ(LoggedExactly("[ZELKIT][ERROR] failure", LogType::Error), c.error);
    EXPECT_EQ(LoggedExactly("[ZELKIT][ERROR] 7: form broke", LogType::Error), c.error);
    // Catches stray or doubled lines that the exact matches would miss. For "Warning" the sum is 0
    // + 1 + 2 = 3, for "Info" it is 1 + 1 + 2 = 4.
    EXPECT_EQ(log_.entries.size(), std::size_t(c.info) + c.warn + 2 * c.error);
  }
}

// Changes the level on the live record, not in the file, between two identical calls. The second
// line vanishes only if the logger asks the record again on each call instead of keeping the level
// it saw first.
TEST_F(ZelkitSettingsTest, EveryLogCallReadsTheLevelAfresh) {
  ZelkitLogger::Info("before");
  ZelkitSettings::Instance()->logLevel = LogLevel::Warning;
  ZelkitLogger::Info("after");
  EXPECT_TRUE(AnyLogContains("before"));
  EXPECT_FALSE(AnyLogContains("after"));
}

// Moves the settings to another folder and another file name, so only the wider search can find
// them.
TEST_F(ZelkitSettingsTest, LookupSearchesEverywhereWhenTheUsualPathHasNone) {
  std::filesystem::remove(root() / "resources/ZelkitSettings.json");
  WriteFile("resources/Config/Services.json", SettingsJson().dump());
  // The cache has to go as well, or an asset loaded earlier could still answer for the file just
  // removed.
  platform::Resources::ClearCache();

  ZelkitSettings* found = ZelkitSettings::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->adSettings.interstitialAdUnitId(), "inter-unit");
  EXPECT_TRUE(LoggedExactly("NOT found, search all", LogType::Info));
  // Exactly one match is a success: the fallback leaves its information line but not the error
  // about the count.
  EXPECT_FALSE(AnyLogContains("Found 0 or multiple"));
}

// Two candidates make the search ambiguous. The outcome then depends on the process state: an
// instance found earlier stays in use, and without one the lookup gives null.
TEST_F(ZelkitSettingsTest, NoneOrSeveralAssetsKeepTheOneFoundBefore) {
  // Compared as a whole line, so the doubled "s" in the name is part of what must match.
  const std::string error =
      "Found 0 or multiple ZelkitSettingss in Resources folder. There should only be one.";
  // Loads from the usual path first, which gives the later lookup something to keep.
  ZelkitSettings* first = ZelkitSettings::Instance();
  ASSERT_NE(first, nullptr);

  std::filesystem::remove(root() / "resources/ZelkitSettings.json");
  WriteFile("resources/A/Settings.json", SettingsJson().dump());
  WriteFile("resources/B/Settings.json", SettingsJson().dump());
  platform::Resources::ClearCache();
  EXPECT_EQ(ZelkitSettings::Instance(), first);
  EXPECT_TRUE(LoggedExactly("NOT found, search all", LogType::Info));
  EXPECT_TRUE(LoggedExactly(error, LogType::Error));

  // These lines bypass the logger: they are written even with nothing to read a level from.
  ZelkitSettings::ResetProcessState();
  log_.entries.clear();
  // The same two files are still in place, but the reset has dropped the earlier instance, so
  // there is nothing to fall back on. `AdSettings()` must pass that null on instead of reaching
  // through it.
  EXPECT_EQ(ZelkitSettings::Instance(), nullptr);
  EXPECT_EQ(ZelkitSettings::AdSettings(), nullptr);
  EXPECT_TRUE(LoggedExactly(error, LogType::Error));
  // Without settings the logger keeps its code default, Warning.
  log_.entries.clear();
  ZelkitLogger::Info("hidden");
  ZelkitLogger::Warn("shown");
  EXPECT_FALSE(AnyLogContains("hidden"));
  EXPECT_TRUE(AnyLogContains("[ZELKIT][WARN] shown"));
}

// Mixes good, wrong and missing members in one record. A bad member costs only its own value: it
// keeps its default and is named in the log, while the members around it are still read.
TEST_F(ZelkitSettingsTest, RecordKeepsDefaultsForAbsentOrMalformedMembers) {
  WriteSettings({{"type", "ZelkitSettings"},
                 {"isTestMode", "yes"},
                 {"adSettings",
                  {{"interstitialInterval", 45},
                   {"adInitializationOrder", "Reward_Inter_Banner"},
                   {"bannerPosition", "Sideways"},
                   {"playOnPosition", {{"playOnLogoOffset", {5, 6}}}},
                   {"AOS_BN_AdUnitID", 12}}}});
  const ZelkitSettings* s = ZelkitSettings::Instance();
  ASSERT_NE(s, nullptr);
  // `logLevel` is absent from the JSON, so this is the default of the record itself.
  EXPECT_EQ(s->logLevel, LogLevel::Warning);
  EXPECT_FALSE(s->isTestMode);
  const Orvane::AdSettings& a = s->adSettings;
  // An integer in the JSON is accepted for a float member.
  EXPECT_FLOAT_EQ(a.interstitialInterval, 45.0f);
  EXPECT_EQ(a.adInitializationOrder, Orvane::AdInitializationOrder::Reward_Inter_Banner);
  EXPECT_EQ(a.bannerPosition, platform::BannerPosition::BottomCenter);
  EXPECT_EQ(a.playOnPosition.playOnLogoOffset, (std::pair<std::int32_t, std::int32_t>{5, 6}));
  // The nested object gives only the offset, so the size beside it keeps its default of 64.
  EXPECT_EQ(a.playOnPosition.playOnLogoSize, 64);
  EXPECT_TRUE(a.initializeOnLoad);
  // The number 12 is not taken as an id, so the banner counts as not configured.
  EXPECT_FALSE(a.hasBanner());
  // Each malformed member is reported by its full dotted path, which tells apart equal names at
  // different depths.
  for (const char* member :
       {"ZelkitSettings.isTestMode", "ZelkitSettings.adSettings.bannerPosition",
        "ZelkitSettings.adSettings.AOS_BN_AdUnitID"})
    EXPECT_TRUE(AnyLogContains(member)) << member;
}

// The reduced records are copies of the full one with a single field cleared, so a changed answer
// can come only from that field.
TEST_F(ZelkitSettingsTest, HeaderBiddingNeedsTheAppIdAndTheTypesSlot) {
  Orvane::AdSettings all;
  all.AOS_HB_AppID = "app";
  all.AOS_HB_IS_SlotID = "is";
  all.AOS_HB_RV_SlotID = "rv";
  all.AOS_HB_BN_SlotID = "bn";
  Orvane::AdSettings noApp = all;
  noApp.AOS_HB_AppID.clear();
  Orvane::AdSettings noBanner = all;
  noBanner.AOS_HB_BN_SlotID.clear();

  struct Case {
    const Orvane::AdSettings* settings;
    AdType type;
    bool expected;
  };
  // `All` and a combination of two types give false even with every slot filled: the question is
  // answered for one single type at a time.
  const Case cases[] = {
      {&all, AdType::Banner, true},
      {&all, AdType::Interstitial, true},
      {&all, AdType::Rewarded, true},
      {&all, AdType::All, false},
      {&all, AdType::Banner | AdType::Rewarded, false},
      {&noApp, AdType::Interstitial, false},
      {&noBanner, AdType::Banner, false},
      {&noBanner, AdType::Rewarded, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.settings->HasHBKey(c.type), c.expected) << static_cast<int>(c.type);
  // Without an argument the check is not tied to one type, yet it still needs the app id.
  EXPECT_TRUE(all.HasHBKey());
  EXPECT_FALSE(noApp.HasHBKey());
}

// Runs without the fixture because it reads the shipped assets, so it sets up its own log sink,
// resource root and process state.
TEST(ShippedSettings, ReadCleanlyWithHeaderBiddingSet) {
  platform::CaptureSink log;
  platform::Log::AddSink(&log);
  platform::Resources::SetRoot(CATBOX_ASSETS_DIR);
  Orvane::ZelkitSettings::ResetProcessState();
  const ZelkitSettings* s = ZelkitSettings::Instance();
  // The sink is a local object and `ASSERT_NE` returns from the test on failure. Removing it first
  // keeps the log from holding a pointer to a dead sink.
  platform::Log::RemoveSink(&log);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->logLevel, LogLevel::Info);
  EXPECT_TRUE(s->adSettings.hasInterstitial());
  EXPECT_TRUE(s->adSettings.hasRewarded());
  EXPECT_TRUE(s->adSettings.HasHBKey(AdType::Interstitial));
  // The streamed message is evaluated only when the check fails, so `front()` is never called on
  // an empty list.
  EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;
  // Drops the record and cached assets read from the shipped folder, so a later test does not
  // start with them.
  Orvane::ZelkitSettings::ResetProcessState();
  platform::Resources::ClearCache();
}

}  // namespace
}  // namespace servicestest
