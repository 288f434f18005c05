#pragma once
// Resources by path from assets/resources/: "Stages/3" is the file assets/resources/Stages/3.json.
// Each resource file is a JSON object whose member "type" names its asset type; Load<T> yields
// the resource only when that type is T::kAssetType. Assets are parsed once and shared.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Base of every loadable asset type. A type T provides `static constexpr const char*
/// kAssetType` and `static std::shared_ptr<T> FromJson(const nlohmann::json&)`.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  ///< the file name without ".json"
};

class Resources {
 public:
  static void SetRoot(std::string assetsDir);  ///< the assets folder (resources/ inside it)
  static const std::string& assetsDir();       ///< the assets folder
  /// The parsed JSON of a resource path, or null when no such file exists.
  static const nlohmann::json* LoadJson(std::string_view path);
  /// The parsed JSON of a file under the assets folder ("scenes/onPlay.json"); a ConfigError
  /// naming the file when it is missing or malformed.
  static const nlohmann::json& LoadAssetJson(std::string_view relativePath);
  /// The resource at `path` if it is of type T, else null. The same path yields the same shared
  /// asset object until ClearCache, so changes made to a loaded asset are seen by later loads.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    if (std::shared_ptr<Asset> cached = Cached(path)) return std::dynamic_pointer_cast<T>(cached);
    const nlohmann::json* j = LoadJson(path);
    if (!j || !j->is_object()) return nullptr;
    // A "type" that is no string names no asset type.
    const auto type = j->find("type");
    if (type == j->end() || !type->is_string() ||
        type->template get_ref<const std::string&>() != T::kAssetType)
      return nullptr;
    std::shared_ptr<T> asset = T::FromJson(*j);
    asset->name = std::string(path.substr(path.rfind('/') + 1));
    Store(path, asset);
    return asset;
  }
  /// Every resource of type T at `path` (a file) or under it (a folder, searched recursively);
  /// "" is the whole resources folder. Sorted by path.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& p : ListPaths(path))
      if (auto a = Load<T>(p)) out.push_back(std::move(a));
    return out;
  }
  /// Resource paths at or under `path`, sorted.
  static std::vector<std::string> ListPaths(std::string_view path);
  static void ClearCache();  ///< forgets parsed files and loaded assets

 private:
  static std::shared_ptr<Asset> Cached(std::string_view path);
  static void Store(std::string_view path, std::shared_ptr<Asset> asset);
};

}  // namespace platform
