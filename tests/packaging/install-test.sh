#!/usr/bin/env bash
# Installs the built game into a fresh prefix, checks the layout, plays a pilot match with the installed
# executable from another folder (by path and through PATH), then shows that a damaged installation is
# reported instead of being run on the source tree's files.
# Usage: install-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
id=org.skirmora.Skirmora
prefix=$(mktemp -d "${TMPDIR:-/tmp}/skirmora-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "install-test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/skirmora share/skirmora/assets/catalog.json share/skirmora/assets/icon/Skirmora.png \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# Each icon is a PNG of the size its folder names (width and height from the IHDR chunk).
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

# A pilot match from /, by the installed path.
(cd / && "$prefix/bin/skirmora" --headless --bot --matches 1 --seed 1 --data-dir "$prefix/data" \
    --trace "$prefix/trace.jsonl") >"$prefix/out" 2>&1 || { cat "$prefix/out"; fail "the installed game failed"; }
grep -q '"event":"result"' "$prefix/trace.jsonl" || fail "the installed game's match reached no result"
# Started by its bare name through PATH it finds its assets just the same.
(cd / && PATH="$prefix/bin:$PATH" skirmora --headless --frames 30 --data-dir "$prefix/data2") >"$prefix/out" 2>&1 ||
    { cat "$prefix/out"; fail "the installed game started through PATH failed"; }

# Without its catalog the installation is broken: the game says where it looked, and never falls back
# to the source tree it was built from.
rm "$prefix/share/skirmora/assets/catalog.json"
if (cd / && "$prefix/bin/skirmora" --headless --frames 5 --data-dir "$prefix/data") >"$prefix/out" 2>&1; then
    fail "a broken installation ran"
fi
grep -q "no asset folder found (tried .*$prefix/share/skirmora/assets" "$prefix/out" || { cat "$prefix/out"; fail "no reason given"; }
if grep -q "$source" "$prefix/out"; then
    cat "$prefix/out"
    fail "the installed game looked in the source tree"
fi
echo "install-test: installed, played from / and refused a broken installation"
