#pragma once
// A booted engine on a fresh temporary data folder for the length of one benchmark run, with an
// empty scene loaded.
#include <string>

namespace bench {

class BenchEngine {
 public:
  BenchEngine();   ///< boots the engine and opens an empty scene
  ~BenchEngine();  ///< shuts the engine down and removes the data folder
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;
  const std::string& dataDir() const { return dataDir_; }  ///< the temporary data folder

 private:
  std::string dataDir_;
};

}  // namespace bench
