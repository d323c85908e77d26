#!/usr/bin/env bash
# A GPU driver that hangs, crashes or answers garbage, on a system that lists a GPU: the
# game, started in a private mount namespace whose /dev lists a render node (the machine's
# own /dev untouched), asks the driver in its child process, which the test switch
# KM_RENDERER_PROBE_TEST makes misbehave. Each start must reach the main menu on SDL's
# software renderer, with the reason logged, with no OpenGL driver loaded in the game, and
# show it in the window within a bound
# (the game's own wait for the child is a second). The bound is set by the same start with
# the software renderer asked for, measured first on the same display: twice its time and
# 15 s more, so that a machine loaded enough to slow every start (a start with the sanitizer
# build took over 60 s at a load average of 40) does not fail a game that waited as it
# should. PROBE_MENU_BOUND=SECONDS sets a fixed bound instead. The times to the menu are
# printed.
source "$(dirname "$0")/common.bash"
game="$1"
unshare -rm true 2> /dev/null || { echo "SKIPPED: no private mount namespace (unshare -rm) here"; exit 77; }
bound_ms=${PROBE_MENU_BOUND:+$((PROBE_MENU_BOUND * 1000))}

# with_gpu_listed PROGRAM: becomes the program, run with a /dev of links to the real one, plus
# dri/renderD128.
with_gpu_listed() {
    exec unshare -rm bash -c '
        real=$1; shift
        mount --rbind /dev "$real" || exit 90
        mount -t tmpfs none /dev || exit 91
        for entry in "$real"/*; do ln -s "$entry" /dev/; done
        mkdir /dev/dri && : > /dev/dri/renderD128 || exit 92
        exec "$@"' bash "$work/real-dev" "$@"
}
mkdir -p "$work/real-dev"
start_display 1360x768
# Some pixels of the menu in the window that are not black.
menu_shown() {
    read_geometry || return 1
    screenshot
    [ "$(count_in "$WIDTH" "$HEIGHT" "$X" "$Y" 'r+g+b > 0.3')" -gt 10000 ] 2> /dev/null
}
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# The same start with the software renderer asked for (no child) first, for the times to
# be compared with: the namespace alone slows the start down.
for act in software-asked hang crash garbage; do
    rm -f "$user/log.txt"
    write_settings 0 1
    started=$(date +%s%N)
    if [ "$act" = software-asked ]; then
        XDG_DATA_HOME="$data" SDL_RENDER_DRIVER=software with_gpu_listed "$game" > "$work/stdout.txt" 2>&1 &
    else
        XDG_DATA_HOME="$data" KM_RENDERER_PROBE_TEST=$act with_gpu_listed "$game" > "$work/stdout.txt" 2>&1 &
    fi
    app=$!
    wait_until "the main menu ($act)" log_has "run mainmenu window"
    menu=$(ms_since "$started")
    wait_until "the menu in the window ($act)" menu_shown
    shown=$(ms_since "$started")
    echo "$act: $(grep '^renderer: ' "$user/log.txt")"
    echo "$act: main menu after $menu ms, shown in the window after $shown ms"
    if [ "$act" = software-asked ] && [ -z "$bound_ms" ]; then
        bound_ms=$((2 * shown + 15000))
        echo "bound for the starts with a misbehaving child: $bound_ms ms"
    fi
    if [ "$act" != software-asked ]; then
        grep -q "^renderer: SDL_RENDER_DRIVER not set; chosen: software, because the accelerated renderer could not be vouched for" \
            "$user/log.txt" || fail "no software renderer chosen for a child that does \"$act\""
        [ "$shown" -lt "$bound_ms" ] || fail "the menu took $shown ms with a child that does \"$act\""
        # The driver stayed in the child: none is loaded in the game.
        ! grep -qE "_dri\.so|libLLVM|libgallium|libGLX_mesa" "/proc/$app/maps" ||
            fail "an OpenGL driver is loaded in the game after a child that does \"$act\""
    fi
    quit_game
done
