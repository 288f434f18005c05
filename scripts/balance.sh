#!/usr/bin/env bash
# Makes docs/balance.md from the simulator: "catbox sim" plays the game for each policy (greedy,
# cheapest, saver) at two tap rates (1 and 3 a second), and the report shows each run's plot, the
# time to each box, the longest wait between purchases and the adverts an hour.
# Usage: scripts/balance.sh [HOURS]     game hours per run (default 8)
#   CATBOX      the catbox binary (default build/release/catbox, built when missing)
#   CATBOX_JOBS runs at once (default: the number of cores, at most 8; six runs in all)
# Each run's plot and summary go to docs/balance/<policy>-<rate>/, the timelines to
# build/balance/. The report says how long the runs took.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/jobs.sh
source "$root/scripts/jobs.sh"
hours="${1:-8}"
catbox="${CATBOX:-$root/build/release/catbox}"
if [ ! -x "$catbox" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(catbox_jobs)" --target catbox
fi
command -v python3 >/dev/null || { echo "python3 is needed to write the report" >&2; exit 1; }
jobs="$(catbox_jobs)"
runs=()
for policy in greedy cheapest saver; do
  for rate in 1 3; do runs+=("$policy-$rate"); done
done
started=$(date +%s)
for run in "${runs[@]}"; do
  policy="${run%-*}" rate="${run#*-}"
  out="$root/build/balance/$run"
  mkdir -p "$out" "$root/docs/balance/$run"
  # Each run's progress line goes to its log; a run that fails stops the report.
  ( "$catbox" sim --hours "$hours" --policy "$policy" --taps-per-second "$rate" --out "$out" \
      2>"$out/log" && cp "$out/progress.svg" "$out/summary.json" "$root/docs/balance/$run/" ) &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
status=0
for pid in $(jobs -rp); do wait "$pid" || status=1; done
wait || status=1
[ "$status" -eq 0 ] || { echo "a simulator run failed: see build/balance/*/log" >&2; exit 1; }
took=$(( $(date +%s) - started ))
python3 - "$root" "$hours" "$took" "$jobs" "${runs[@]}" <<'PY'
import json, sys
root, hours, took, jobs, runs = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5:]
summaries = {r: json.load(open(f"{root}/docs/balance/{r}/summary.json")) for r in runs}
boxes = max(len(s["boxSeconds"]) for s in summaries.values())
def clock(seconds):
    m = seconds / 60.0
    return f"{m:.1f} min" if m < 90 else f"{m / 60.0:.2f} h"
lines = [
    "# Balance report",
    "",
    "Made by `" + ("scripts/balance.sh " + (f"{hours:g}" if hours != 8 else "")).strip() + "`"
    " from the simulator (`catbox sim`), which plays the real game headless from a first launch:",
    "its autoplayer taps the middle of the field at a steady rate, buys by its policy, takes the",
    "first cat it can tap in the park, presses the armed fever button, takes a rewarded fever on a",
    "quarter of the days and presses continue at each day's end. Policies: **greedy** buys",
    "whatever it can afford at once (the next stage and cats first, then count, income, speed);",
    "**cheapest** waits for the cheapest purchase on offer; **saver** buys cats and stages as soon",
    "as it can and an upgrade only for under a tenth of its money.",
    "",
    f"Each run plays {hours:g} game hour{'' if hours == 1 else 's'}, or stops when the last box"
    " has both its extra cats.",
    f"The six runs took {took} s of wall time, {jobs} at a time; each run's own speed is in the",
    "table (game seconds per wall second).",
    "",
    "| Run | " + " | ".join(f"box {i + 1}" for i in range(boxes)) +
    " | longest wait | adverts / h | purchases | speed |",
    "|---|" + "---|" * boxes + "---|---|---|---|",
]
for r in runs:
    s = summaries[r]
    times = [clock(t) for t in s["boxSeconds"]] + ["–"] * (boxes - len(s["boxSeconds"]))
    policy, rate = r.rsplit("-", 1)
    lines.append(f"| {policy}, {rate} tap{'' if rate == '1' else 's'}/s | " + " | ".join(times) +
                 f" | {s['longestWaitSeconds']:.0f} s | {s['advertsPerHour']:.1f} |"
                 f" {s['purchases']} | {s['speed']:.0f}x |")
lines += ["", "Box 1 arrives with the first cat taken in the park; a dash is a box not reached.",
          "The longest wait counts up to the end of the run.", ""]
for r in runs:
    policy, rate = r.rsplit("-", 1)
    taps = "1 tap" if rate == "1" else f"{rate} taps"
    lines += [f"## {policy}, {taps} a second", "",
              f"![money and stage over time, {policy} at {taps} a second](balance/{r}/progress.svg)", ""]
open(f"{root}/docs/balance.md", "w").write("\n".join(lines))
PY
echo "docs/balance.md written ($took s)"
