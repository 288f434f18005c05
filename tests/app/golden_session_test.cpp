// Fixed sessions whose every output byte and every file they leave are pinned by a hash kept in
// the repository, so a build that plays differently (another compiler, optimisation level or a
// restructuring) is caught, not only a run that differs from the run before it in one binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catbox_process.h"

namespace catbox_test {
namespace {

// FNV-1a, 64 bits: small, stable across platforms and enough to tell two byte streams apart.
class Fnv64 {
 public:
  void Add(const std::string& bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 1099511628211ull;
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// "NAME HASH" per line.
std::map<std::string, std::string> KeptHashes() {
  std::map<std::string, std::string> hashes;
  std::ifstream in(std::string(CATBOX_GOLDEN_DIR) + "/session.hash");
  std::string name, hash;
  while (in >> name >> hash) hashes[name] = hash;
  return hashes;
}

TEST(GoldenSession, EachFixedSessionGivesTheKeptBytes) {
  const std::map<std::string, std::string> kept = KeptHashes();
  ASSERT_FALSE(kept.empty()) << "no hashes in " << CATBOX_GOLDEN_DIR << "/session.hash";
  for (const auto& [script, expected] : kept) {
    SCOPED_TRACE(script);
    TempDir dir;
    const std::string data = dir.File("data");
    RunResult r = RunCatbox({"--headless", "--data-dir", data, "--script",
                             std::string(CATBOX_GOLDEN_DIR) + "/" + script});
    ASSERT_EQ(r.status, 0) << r.err;
    Fnv64 hash;
    hash.Add(r.out);
    hash.Add(r.err);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
      const std::string bytes = ReadFile(data + "/" + name);
      hash.Add(name + '\0' + std::to_string(bytes.size()) + '\0' + bytes);
    }
    EXPECT_EQ(hash.Hex(), expected)
        << "the session plays differently; if the change is meant, put the new hash in "
           "tests/golden/session.hash and say in the commit what changed";
  }
}

}  // namespace
}  // namespace catbox_test
