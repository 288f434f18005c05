#pragma once
// The whole services layer's process state, for diagnostics and for relaunching in one process.
#include <nlohmann/json.hpp>

namespace Orvane {

/// The layer's state as JSON: bootstrap, privacy, analytics and attribution flags and counters,
/// the settings' log level and the ads manager's state. Reads nothing from outside SDKs.
nlohmann::json ServicesState();
/// Returns every static class of the layer to a fresh process's state.
void ResetServicesProcessState();

}  // namespace Orvane
