#!/usr/bin/env bash
# With --fixed-step a window run of a seed plays the match a headless run of it plays: the same trace
# but for the ad networks' load times, which follow the wall clock in a window.
set -uo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 0; }
args=(--bot --seed 3 --seconds 9 --no-analytics)
"$game" --headless "${args[@]}" --data-dir "$tmp/h" --trace "$tmp/h.jsonl" >/dev/null || exit 1
# The window is the canvas's own size: the swipe reads screen pixels, as headless does at that size.
xvfb-run -a -s "-screen 0 1400x1400x24" "$game" --fixed-step --window 750x1334 "${args[@]}" \
  --data-dir "$tmp/w" --trace "$tmp/w.jsonl" >/dev/null || exit 1
strip() { grep -v -e '"event":"ad"' -e '"event":"log"' "$1"; }
grep -q '"event":"shot"' "$tmp/h.jsonl" || { echo "FAIL: the run ended before a shot was fired"; exit 1; }
diff <(strip "$tmp/h.jsonl") <(strip "$tmp/w.jsonl") >"$tmp/diff" || { head -20 "$tmp/diff"; exit 1; }
