#pragma once
// How an image's sprite is drawn: the game's sprites are names, not pictures, so the desktop
// front end draws each as a flat rectangle, a rounded panel or a disc, as authored in
// assets/desktop/sprite_looks.json ({"default", "cornerRadius", "looks": {sprite: look}}).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace desktop {

enum class SpriteLook { Flat, Rounded, Disc };

class SpriteLooks {
 public:
  /// Reads the looks from their JSON; a ConfigError naming the member when malformed.
  void Read(const nlohmann::json& data);
  SpriteLook LookOf(std::string_view sprite) const;  ///< an image's look (the default if unnamed)
  float cornerRadius() const { return cornerRadius_; }  ///< rounded corners, UI pixels

 private:
  SpriteLook default_ = SpriteLook::Rounded;
  float cornerRadius_ = 24.0f;
  std::map<std::string, SpriteLook, std::less<>> looks_;
};

}  // namespace desktop
