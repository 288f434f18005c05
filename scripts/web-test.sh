#!/usr/bin/env bash
# Continuous integration of the browser version: builds it (scripts/web.sh build), then runs the
# browser tests in headless Chromium: the same script's dumps natively and in the page, the first
# session played through real pointer events, a corrupt stored save, the pause of a hidden page,
# a second tab kept off the save, and the cap on one-shots sounding at once. The native side uses
# build/debug/catbox (CATBOX_NATIVE), built when missing. The session's screenshots go to
# build/web-shots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/jobs.sh

bash scripts/web.sh build
cache="${CATBOX_WEB_CACHE:-$HOME/.cache/catbox-web}"
export CATBOX_WEB_NODE_MODULES="$cache/node/node_modules"

native="${CATBOX_NATIVE:-build/debug/catbox}"
if [ ! -x "$native" ]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$(catbox_jobs)" --target catbox
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
script=tests/web/same_session.txt
mkdir "$work/data"
"$native" --headless --data-dir "$work/data" --script "$script" > "$work/native.jsonl" 2>/dev/null
node tests/web/same_dumps.mjs build/web "$script" "$work/native.jsonl"
node tests/web/long_session.mjs build/web tests/web/long_session.txt "$native"
node tests/web/first_session.mjs build/web build/web-shots
node tests/web/corrupt_save.mjs build/web
node tests/web/hidden_tab.mjs build/web
node tests/web/two_tabs.mjs build/web
node tests/web/voices.mjs build/web
