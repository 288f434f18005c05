#!/usr/bin/env bash
# Counts the instructions of every frame of one field benchmark case under callgrind and prints
# the median, 99th-percentile, 99.9th-percentile and largest frame, with the total. Unlike time,
# the count does not move with the load of the machine, so two builds compare from one run each.
# Usage: scripts/frame-instructions.sh [BENCH_BINARY] [CASE]
#   BENCH_BINARY  default build/release/bench/catbox_bench
#   CASE          a --benchmark_filter pattern naming one case, default the heaviest:
#                 'Field.*boxes:10/count:-1'
# Needs valgrind and python3; takes about two minutes for the heaviest case.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${1:-$root/build/release/bench/catbox_bench}"
case="${2:-Field.*boxes:10/count:-1}"
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
[ -x "$bench" ] || { echo "no benchmark binary at $bench (build the release preset first)" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# One dump per frame; only the frames themselves are counted.
valgrind --tool=callgrind --callgrind-out-file="$out/frame" \
  --dump-after='platform::FrontEnd::RunFrame()' --toggle-collect='platform::FrontEnd::RunFrame()' \
  "$bench" --benchmark_filter="$case" >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
python3 - "$out" <<'PY'
import glob, re, sys
def number(path):
    m = re.search(r"\.(\d+)$", path)
    return int(m.group(1)) if m else 0
frames = []
for path in sorted(glob.glob(sys.argv[1] + "/frame.*"), key=number):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:"):
                frames.append(int(line.split()[1]))
                break
# The benchmark's own frames come last: 60 game seconds at 60 frames a second.
frames = frames[-3600:]
s = sorted(frames)
pick = lambda q: s[min(len(s) - 1, len(s) * q // 1000)] / 1e6
print(f"frames {len(s)}: median {pick(500):.3f} M, p99 {pick(990):.3f} M, "
      f"p99.9 {pick(999):.3f} M, largest {s[-1] / 1e6:.3f} M instructions; "
      f"total {sum(s) / 1e9:.3f} G")
PY
