#!/bin/sh
# Makes the look book, docs/look/*.png: the park, the "New Cat!" card, the first box, a tap's
# feedback, ten boxes at the top count level, a rewarded fever, the day-over screen and the options
# panel in a 540 x 960 window, and the field of ten boxes at 360 x 780 and 1280 x 720.
#   scripts/look-book.sh [CATBOX]        (default build/release/catbox)
# Each picture is the last frame of a script run in a window; without a display the runs go
# through xvfb-run, whose software GL draws without multisampling or the shadow map unless
# CATBOX_RENDER_PROFILE=gpu asks for them (this script asks for them).
set -eu
cd "$(dirname "$0")/.."
catbox=${1:-build/release/catbox}
out=docs/look
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export CATBOX_RENDER_PROFILE=${CATBOX_RENDER_PROFILE:-gpu} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# returning NAME BOXES COUNT_LEVEL: a data folder of a returning player with BOXES full boxes
returning() {
  stages="" levels=""
  i=0
  while [ $i -lt "$2" ]; do
    stages="$stages${stages:+, }{\"body\": 0, \"color\": $((i % 8)), \"effect\": 0}"
    i=$((i + 1))
  done
  mkdir -p "$work/$1"
  echo "{\"level\": 1, \"nowStage\": $(($2 - 1)), \"unlockCount\": $(($2 - 1)), \"money\": 123456, \"stageCat\": [$stages], \"upgrade_Income\": [3, 3, 3, 3, 3, 3, 3, 3, 3, 3], \"upgrade_Speed\": [3, 3, 3, 3, 3, 3, 3, 3, 3, 3], \"upgrade_Count\": [$3, $3, $3, $3, $3, $3, $3, $3, $3, $3], \"catCount\": [2, 2, 2, 2, 2, 2, 2, 2, 2, 2], \"unable_Vibelate\": false, \"unable_Sound\": false}" >"$work/$1/Load.json"
  echo '{"FirstJoinGame": 1, "OldVersion_01": 1}' >"$work/$1/prefs.json"
}

# shot NAME SIZE FOLDER SCRIPT-TEXT: runs the script in a SIZE window and keeps its last frame
shot() {
  printf '%b' "$4" >"$work/$1.txt"
  mkdir -p "$work/$3"
  if [ -n "${DISPLAY:-}" ]; then
    "$catbox" --window "$2" --data-dir "$work/$3" --script "$work/$1.txt" --screenshot "$out/$1.png" >/dev/null
  else
    xvfb-run -a -s "-screen 0 1400x1100x24 -noreset" "$catbox" --window "$2" --data-dir "$work/$3" \
      --script "$work/$1.txt" --screenshot "$out/$1.png" >/dev/null
  fi
  echo "$out/$1.png"
}

taps() {  # N taps on the field, a quarter second apart
  n=0 s=""
  while [ $n -lt "$1" ]; do s="${s}tap 540 1000\\nwait 0.25\\n"; n=$((n + 1)); done
  printf '%s' "$s"
}

# A first launch on seed 1: the park, then the cat at the point `dump field` gives for it.
shot park 540x960 first "start\nwait 2\n"
shot card 540x960 card "start\nwait 2\ntap 875.5 801.3\nwait 1.2\n"
shot first-box 540x960 box "start\nwait 2\ntap 875.5 801.3\nwait 1\npress Canvas/Selector/Inner/Get\nwait 3\n"
shot tap 540x960 tap "start\nwait 2\ntap 875.5 801.3\nwait 1\npress Canvas/Selector/Inner/Get\nwait 3\n$(taps 3)wait 0.6\n"
returning ten 10 8
shot ten-boxes 540x960 ten "start\nwait 2\n$(taps 6)wait 0.5\n"
returning fever 10 8
shot fever 540x960 fever "start\nwait 10\npress Canvas/RVButton/RewardFever\nwait 6\n$(taps 4)wait 0.5\n"
returning day 4 3
shot day-over 540x960 day "start\nwait 2\n$(taps 8)wait 37\n"
returning options 4 3
shot options 540x960 options "start\nwait 2\npress Canvas/Options/Panel/Gear\nwait 1\n"
returning tall 10 8
shot field-360x780 360x780 tall "start\nwait 2\n$(taps 4)wait 0.5\n"
returning wide 10 8
shot field-1280x720 1280x720 wide "start\nwait 2\n$(taps 4)wait 0.5\n"
