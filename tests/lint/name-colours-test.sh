#!/usr/bin/env bash
# The 14 name colours stay apart under every simulated kind of eye and readable on the tiles; the check
# itself refuses a near-duplicate and a pale colour.
set -uo pipefail
root="$(dirname "$0")/../.."
check=("python3" "$root/tools/check_name_colours.py")
# The floors the shipped colours must keep: CIEDE2000 distance of the closest pair in the worst of normal,
# protanopia, deuteranopia and tritanopia vision, and the contrast ratio against the tile tops.
limits=(--min-delta-e 7 --min-contrast 3)
config="$root/assets/config/GameConfig.json"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

"${check[@]}" "$config" "${limits[@]}" || { echo "FAIL: the shipped name colours"; failed=1; }

# Colour 14 made a near copy of colour 13, then a pale yellow-green in its place.
python3 - "$config" "$tmp" <<'PY'
import json, sys
colours = json.load(open(sys.argv[1]))["charaNameColors"]
r, g, b = (int(colours[12][i:i + 2], 16) for i in (1, 3, 5))
near = list(colours)
near[13] = "#%02X%02X%02X" % (min(r + 6, 255), g, b)
json.dump({"charaNameColors": near}, open(sys.argv[2] + "/near.json", "w"))
pale = list(colours)
pale[13] = "#D8F224"
json.dump({"charaNameColors": pale}, open(sys.argv[2] + "/pale.json", "w"))
PY
for bad in near pale; do
  if "${check[@]}" "$tmp/$bad.json" "${limits[@]}" >/dev/null; then
    echo "FAIL: the check passed the $bad colour"
    failed=1
  fi
done
exit $failed
