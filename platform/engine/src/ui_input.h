#pragma once
// The engine's UI input step, shared by every front end.

namespace platform {

/// Clicks at the pointer when it was released this frame, as a player's tap does, unless an
/// overlay holds the pointer.
void RunUiInput();

}  // namespace platform
