/*
 * Exercises the call that sets the skip offset for HTML and video ads, reading the result back
 * from the sandbox bid network library. One test covers the normal path; the other takes away the
 * library and then the Android bridge, where the call must log one line and return without
 * throwing.
 */
#include "services/ads/skip_offset_workaround.h"

#include "platform/sandbox/bid_network_library_sandbox.h"
#include "tests/services/core/services_fixture.h"

namespace servicestest {
namespace {

using Orvane::SkipOffsetWorkaround;
using sandbox::BidNetworkLibrarySandbox;

using SkipOffsetTest = ServicesTest;

TEST_F(SkipOffsetTest, SetsBothOffsetsToFiveSecondsAndSaysSoOnThePlainLog) {
  SkipOffsetWorkaround::SetOffset();
  EXPECT_EQ(BidNetworkLibrarySandbox::Instance().htmlSkipOffset(), 5);
  EXPECT_EQ(BidNetworkLibrarySandbox::Instance().videoSkipOffset(), 5);
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_EQ(log_.entries[0].type, platform::LogType::Info);
  // Searching backwards from position 0 can match only at the start, so this checks for a prefix.
  EXPECT_EQ(log_.entries[0].message.rfind("[FIX] ", 0), 0u);
  EXPECT_NE(log_.entries[0].message.find("5 seconds"), std::string::npos);
}

TEST_F(SkipOffsetTest, WithoutTheLibraryOrTheRuntimeOneLineAndStartUpGoesOn) {
  struct Case {
    const char* name;
    bool bridge;
    const char* says;
  } cases[] = {{"library missing", true, "ClassNotFoundException"},
               {"not on Android", false, "the Android runtime is not available"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.entries.clear();
    BidNetworkLibrarySandbox::Instance().SetPresent(false);
    // The bridge is not put back inside the loop, so this case has to stay last.
    if (!c.bridge) platform::InstallAndroidBridge(nullptr);
    EXPECT_NO_THROW(SkipOffsetWorkaround::SetOffset());
    ASSERT_EQ(log_.entries.size(), 1u);
    EXPECT_NE(log_.entries[0].message.find(c.says), std::string::npos) << log_.entries[0].message;
    EXPECT_FALSE(BidNetworkLibrarySandbox::Instance().htmlSkipOffset());
  }
}

}  // namespace
}  // namespace servicestest
