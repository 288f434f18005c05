#pragma once
// The services test scene: a canvas of buttons and labels bound to the test-scene component, a
// blocking canvas for full-screen adverts, an anchor for the audio-ad logo and a cross-promotion
// button, built from assets/scenes/services_test.json.

namespace app {

/// The name the services test scene is registered and opened under.
inline constexpr const char* kServicesTestScene = "services-test";

/// Builds the services test scene from its authored data; a ConfigError names a bad member.
void BuildServicesTestScene();

}  // namespace app
