/*
 * Loads JSON files below a root folder, parsing each once and serving later requests from a cache
 * keyed by the path asked for. It also keeps shared assets that callers store by path. The JSON
 * handed out points into the cache, so it must not be used after ClearCache or SetRoot.
 */
#include "platform/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/files.h"
#include "platform/json_reader.h"
#include "platform/resource_error.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct Cache {
  std::string root = "assets";
  // std::map nodes keep their address, so the pointers handed out stay valid until ClearCache.
  std::map<std::string, nlohmann::json, std::less<>> resources;
  std::map<std::string, nlohmann::json, std::less<>> assetFiles;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
};

Cache& cache() {
  static Cache c;
  return c;
}

fs::path ResourcesDir() { return fs::path(cache().root) / "resources"; }

bool IsRegularFile(const fs::path& p) {
  // The error_code overload reports a failed lookup as false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

void Resources::SetRoot(std::string assetsDir) {
  // Cache keys do not include the root, so entries from the old folder would otherwise answer for
  // the new one.
  ClearCache();
  cache().root = std::move(assetsDir);
}

const std::string& Resources::assetsDir() { return cache().root; }

const nlohmann::json* Resources::LoadJson(std::string_view path) {
  Cache& c = cache();
  if (auto it = c.resources.find(path); it != c.resources.end()) return &it->second;
  const std::string file = (ResourcesDir() / (std::string(path) + ".json")).string();
  // An absent resource gives null and is not cached, so a file added later is found; a file that
  // exists but cannot be read throws.
  if (!IsRegularFile(file)) return nullptr;
  const FileText text = Files::ReadRegularFile(file, Files::kAuthoredLimit);
  if (!text) RefuseUnread(text, "Cannot read the resource file " + file + ": " + text.reason);
  return &c.resources.emplace(std::string(path), ParseJson(text.text, file)).first->second;
}

const nlohmann::json& Resources::LoadAssetJson(std::string_view relativePath) {
  Cache& c = cache();
  if (auto it = c.assetFiles.find(relativePath); it != c.assetFiles.end()) return it->second;
  const std::string file = (fs::path(c.root) / relativePath).string();
  const FileText text = Files::ReadRegularFile(file, Files::kAuthoredLimit);
  if (!text) RefuseUnread(text, "Cannot read the asset file " + file + ": " + text.reason);
  // Parsing comes before the insertion, so if it throws, no entry is left behind.
  return c.assetFiles.emplace(std::string(relativePath), ParseJson(text.text, file)).first->second;
}

std::vector<std::string> Resources::ListPaths(std::string_view path) {
  const fs::path base = ResourcesDir();
  std::vector<std::string> out;
  // A path can name both a file and a folder: "levels" lists levels.json and the .json files below
  // levels/.
  if (!path.empty() && IsRegularFile(base / (std::string(path) + ".json"))) out.emplace_back(path);
  const fs::path folder = path.empty() ? base : base / path;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    // An iteration error ends the walk, and the paths found so far are still returned.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      // Gives the form LoadJson takes: levels/one.json below the resources folder becomes
      // "levels/one".
      fs::path relative = it->path().lexically_relative(base);
      relative.replace_extension();
      out.push_back(relative.generic_string());
    }
  }
  // Directory iteration has no specified order, so sorting keeps the list the same between
  // machines.
  std::sort(out.begin(), out.end());
  return out;
}

// Assets still held elsewhere live on through their shared pointers, unlike the parsed JSON.
void Resources::ClearCache() {
  Cache& c = cache();
  c.resources.clear();
  c.assetFiles.clear();
  c.assets.clear();
}

std::shared_ptr<Asset> Resources::Cached(std::string_view path) {
  const auto& assets = cache().assets;
  const auto it = assets.find(path);
  return it == assets.end() ? nullptr : it->second;
}

void Resources::Store(std::string_view path, std::shared_ptr<Asset> asset) {
  cache().assets.insert_or_assign(std::string(path), std::move(asset));
}

}  // namespace platform
