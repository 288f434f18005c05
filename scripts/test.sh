#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/jobs.sh

bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j "$(catbox_jobs)"
ctest --preset debug
