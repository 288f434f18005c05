#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Without a display the game
# runs headless: the short demo prints what happens and where the save file lives. Arguments are
# passed on to the game (for example --data-dir DIR or --script FILE).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/jobs.sh

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(catbox_jobs)" --target catbox

args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args+=(--headless)
fi
exec "$root/build/release/catbox" "${args[@]}" "$@"
