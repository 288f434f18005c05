#pragma once
// Starts the social SDK, or sends its app-activation event when it has already started. Its
// failures are warnings only: the rest of the start-up goes on.
namespace Orvane {

class SocialSdkInitializer {
 public:
  /// Activates the app when the SDK has started, else starts it.
  static void Initialize();
  /// The start's completion: activates the app, or warns that the SDK did not start.
  static void OnSocialSdkInitialized();
};

}  // namespace Orvane
