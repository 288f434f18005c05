#pragma once
// What the sandbox SDKs recorded, filtered by SDK and record name.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sandbox/sdk_recorder.h"

namespace testing_support {

/// The records of the SDK `sdk` named `name`, in order.
inline std::vector<sandbox::SdkRecord> SdkRecords(const std::string& sdk, const std::string& name) {
  std::vector<sandbox::SdkRecord> out;
  for (const auto& r : sandbox::SdkRecorder::All())
    if (r.sdk == sdk && r.name == name) out.push_back(r);
  return out;
}

}  // namespace testing_support
