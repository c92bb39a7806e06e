#!/usr/bin/env bash
# The layer check itself: a small tree passes, and each kind of upward include in it is caught.
set -uo pipefail
check="$(dirname "$0")/../../tools/check-layers"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

tree() {
    rm -rf "$root"/*
    mkdir -p "$root"/engine/core/base "$root"/game/chara "$root"/game/ui "$root"/game/match "$root"/game/scenes
    echo '#include "engine/core/base/Log.h"' >"$root"/engine/core/base/Time.h
    echo '#include "match/Define.h"' >"$root"/game/chara/Chara.h
    printf '#include "chara/Chara.h"\n#include "match/Define.h"\n' >"$root"/game/ui/Hud.h
    echo '#include "ui/Hud.h"' >"$root"/game/scenes/Scene.h
    echo '#include <vector>' >"$root"/game/match/Define.h
}

expect() {  # expect pass|fail "what" FILE LINE
    tree
    [ -n "${3:-}" ] && echo "$4" >>"$root/$3"
    if "$check" "$root" >/dev/null; then got=pass; else got=fail; fi
    if [ "$got" != "$1" ]; then
        echo "FAILED: $2: expected $1, got $got"
        exit 1
    fi
    echo "ok: $2"
}

expect pass "a tree whose includes run downward"
expect fail "engine/core including the game" engine/core/base/Time.h '#include "game/chara/Chara.h"'
expect fail "engine/core including a game folder" engine/core/base/Time.h '#include "chara/Chara.h"'
expect fail "engine/core including the window backend" engine/core/base/Time.h '#include "engine/desktop/Window.h"'
expect fail "the game including the executable" game/match/Define.h '#include "app/Options.h"'
expect fail "the game including a window header" game/ui/Hud.h '#include <SDL2/SDL.h>'
expect fail "engine/core including an audio-device header" engine/core/base/Time.h '#include <AL/al.h>'
expect fail "a fighter including a screen" game/chara/Chara.h '#include "ui/Hud.h"'
expect fail "a fighter including a scene driver" game/chara/Chara.h '#include "scenes/Scene.h"'
expect fail "two game folders including each other" game/match/Define.h '#include "ui/Hud.h"'
