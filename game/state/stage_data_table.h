#pragma once
// The asset of one stage, loaded by resource path "Stages/<number>". It carries no values yet.
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/resources.h"

namespace catbox {

class StageDataTable : public platform::Asset {
 public:
  static constexpr const char* kAssetType = "StageDataTable";
  /// Makes the asset from its resource file.
  static std::shared_ptr<StageDataTable> FromJson(const nlohmann::json& json) {
    (void)json;
    return std::make_shared<StageDataTable>();
  }
};

}  // namespace catbox
