#!/usr/bin/env bash
# Runs the fuzz targets of the "fuzz" build, each for SECONDS (default 30), on a working copy of
# its seed corpus under build/fuzz/corpus/. A finding stops that target and is kept under
# build/fuzz/findings/; the run then ends with status 1 once every target has run. More arguments
# name the targets to run (default: all of them), as many at once as CATBOX_JOBS or the cores
# allow. A bad argument or a missing build: status 2.
#   tests/fuzz/run.sh 30
#   tests/fuzz/run.sh 600 save script
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
all=(save prefs script profile scene resource)
usage() {
  echo "run.sh: $1" >&2
  echo "usage: tests/fuzz/run.sh [SECONDS] [TARGET...]; the targets are ${all[*]}" >&2
  exit 2
}
seconds="${1:-30}"
shift || true
[[ "$seconds" =~ ^[1-9][0-9]{0,6}$ ]] || usage "SECONDS must be a whole number from 1 to 9999999"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
build="$root/build/fuzz"
for target in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $target "* ]] || usage "unknown target \"$target\""
  [ -x "$build/tests/fuzz/${target}_fuzz" ] ||
    usage "no build of ${target}_fuzz: cmake --preset fuzz && cmake --build --preset fuzz --target catbox_fuzz_targets"
done
# The targets' files go to a folder in memory when there is one: on a disk, writing and removing a
# file for every input took most of the time of the preferences and resource targets.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm="${TMPDIR:-/tmp}"
scratch="$(mktemp -d -p "$shm" catbox-fuzz-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/findings"
# Targets are independent: as many run at once as there are cores to build with (CATBOX_JOBS).
source "$root/scripts/jobs.sh"
parallel="$(catbox_jobs)"
fuzz() {
  local target="$1" corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  cp -n "$root/tests/fuzz/corpus/$target/"* "$corpus/"
  # One allocation past 256 MB, or 1 GB in all, is a finding: no reader may allocate without bound.
  TMPDIR="$scratch" "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" \
    -rss_limit_mb=1024 -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" 2>"$build/$target.log"
}
echo "fuzz ${targets[*]} for ${seconds}s each, $parallel at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  (fuzz "$target" && touch "$scratch/$target.passed") &
done
wait
status=0
for target in "${targets[@]}"; do
  if [ ! -e "$scratch/$target.passed" ]; then
    echo "fuzz $target found something:"
    tail -n 40 "$build/$target.log"
    status=1
  fi
  echo "fuzz $target: $(grep -E "stat::number_of_executed_units" "$build/$target.log" || echo "no count")"
done
exit "$status"
