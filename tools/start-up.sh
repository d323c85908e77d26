#!/usr/bin/env bash
# Start-up as a machine without a GPU gets it, side by side: the renderer the game chooses
# itself ("default"), SDL's software renderer asked for in SDL_RENDER_DRIVER, optionally a
# second build of the game (an older one, for before and after in one run), the floor (the
# least an SDL2 program does to show a full-screen picture: tools/start-up-floor.c, built
# here, showing the game's own main-menu picture in an 800 x 600 window as the game's
# window mode does), and the peers KMahjongg and GNOME Mahjongg when they are installed.
# Each run starts the program in a private virtual X display of 1360 x 768 and takes:
#   - window shown: the time from the start of the process to its window on the screen
#     (looked for by a watcher started beforehand, so that its own start-up is not counted);
#   - first picture: the time to the first look at the screen whose window shows a drawn
#     picture (tools/first-picture.py, reading the screen in its own process: many colours
#     in the middle of the window), not a mapped window that is still black or plain, and
#     the processor time the process had used by then (its threads' own counts); the time
#     between the two is how long the window was on the screen without its picture;
#   - first present: for the game and the floor, which print it at their first present
#     when KM_REPORT_FIRST_PRESENT is set, the wall time and the processor time (all
#     threads, user + system, from getrusage) from the start of the process to that present;
#     for the game also the part of that processor time spent after its first picture was
#     drawn (bringing the picture to the screen); a build without the switch has the look's
#     figures only;
#   - processor time (all threads, user + system) in the 5 s after the first picture;
#   - peak memory (VmHWM) at the end of those 5 s.
# The programs take turns in every round, so that a change in the machine's load falls on
# all of them; the table holds the medians, the game's leads over the floor in
# milliseconds and its ratios to the floor and the peers follow, and the load average is
# printed before and after. Wall-clock figures are comparable only within one run.
# Usage: tools/start-up.sh [GAME_BINARY] [RUNS] [OTHER_GAME_BINARY]   (default
# build/kelvara-mahjong, an optimised build from tools/play.sh, and 5 runs).
# The game starts with a settings file for the 800 x 600 window and no player yet; with
# KM_START_UP_FIRST_START=1 it starts as a new player's very first start does, with no
# settings file at all: full screen at 1360 x 768 (the floor and the peers as before).
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --one ]; then
    # --one PROGRAM RENDERER: one measurement, printed as "window_ms picture_ms
    # picture_cpu_ms present_ms present_cpu_ms cpu_s peak_kib picture_made_ms" ("-" for a
    # figure the program does not give). RENDERER is "default" or an SDL render driver for
    # the game, "floor PICTURE" for the floor program, "peer" for another program.
    source "$root/tests/e2e/common.bash"
    unset ALSOFT_DRIVERS  # the sound system as a player's machine without a sound device runs it
    start_display 1360x768 wm
    name='^Kelvara Mahjong$'
    args=()
    export KM_REPORT_FIRST_PRESENT=1
    if [ "$3" = peer ]; then
        # A fresh home each run: no saved game, no saved window size, first start as for a player.
        export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
        export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
        mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
        # KDE programs want a session bus; each run gets its own, ended with the run.
        if command -v dbus-daemon > /dev/null; then
            dbus-daemon --session --fork --print-address=1 --print-pid=1 > "$work/bus.txt"
            { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus; } < "$work/bus.txt"
            export DBUS_SESSION_BUS_ADDRESS
            trap 'kill "$bus" 2> /dev/null; cleanup' EXIT
        fi
        case "$(basename "$2")" in
            kmahjongg) name='KMahjongg' ;;
            *) name='Mahjongg' ;;
        esac
    elif [ "${3%% *}" = floor ]; then
        name='^Start-up floor$'
        args=("${3#floor }")
    else
        [ -n "${KM_START_UP_FIRST_START:-}" ] || write_settings 0 1
        export XDG_DATA_HOME="$data"
        if [ "$3" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER="$3"; fi
    fi
    # The watcher is started, and has started up, before the program: it then looks for the
    # window without a pause, and for its first picture (tools/first-picture.py --window).
    # Its output file is made before it waits on the pipe (redirections are made in order),
    # so the file is there once the pipe below is open: otherwise the first look for "ready"
    # could come before the watcher's shell made it, as on a loaded machine it did.
    mkfifo "$work/go"
    python3 "$root/tools/first-picture.py" --window "$name" "$E2E_WAIT" > "$work/picture.txt" < "$work/go" &
    watcher=$!
    exec 4> "$work/go"
    wait_until "the picture watcher" grep -q ready "$work/picture.txt"
    started=$(date +%s%N)
    "$2" "${args[@]}" > "$work/stdout.txt" 2>&1 &
    app=$!
    echo "$started $app" >&4
    exec 4>&-
    wait "$watcher" || fail "no window with a picture after ${E2E_WAIT} s"
    read -r shown picture picture_cpu < <(tail -n 1 "$work/picture.txt")
    used=$(cpu_seconds_over 5)
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
    present=- present_cpu=- picture_made=-
    if read -r _ _ _ clock _ processor _ < <(grep -m 1 '^first present:' "$work/stdout.txt"); then
        present=$(((clock - started) / 1000000)) present_cpu=$((processor / 1000))
        # What bringing the drawn picture to the screen cost: the game's processor time from
        # its first picture drawn to its first present.
        if read -r _ _ _ _ _ _ drawn _ < <(grep -m 1 '^first picture drawn:' "$work/stdout.txt"); then
            picture_made=$(((processor - drawn) / 1000))
        fi
    fi
    if [ "$3" = peer ] || [ "${3%% *}" = floor ]; then
        stop_process "$app"
        app=
    else
        quit_game
    fi
    echo "$shown $picture $picture_cpu $present $present_cpu $used $peak $picture_made"
    exit 0
fi
game="$(realpath "${1:-$root/build/kelvara-mahjong}")"
runs=${2:-5}
[ -x "$game" ] || { echo "no game binary at $game"; exit 1; }
columns=("game|$game|default" "software|$game|software")
if [ -n "${3:-}" ]; then
    other="$(realpath "$3")"
    [ -x "$other" ] || { echo "no game binary at $other"; exit 1; }
    columns+=("other game|$other|default")
fi
# The floor, built optimised beside nothing of the project, showing the game's own picture.
floor_dir=$(mktemp -d)
trap 'rm -rf "$floor_dir"' EXIT
floor_picture="$(dirname "$game")/assets/textures/rooms/mainmenu/back.jpg"
if cc -O2 "$root/tools/start-up-floor.c" $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$floor_dir/start-up-floor" &&
    [ -f "$floor_picture" ]; then
    columns+=("floor|$floor_dir/start-up-floor|floor $floor_picture")
else
    echo "the floor program could not be built (or $floor_picture is missing): left out"
fi
for peer in kmahjongg gnome-mahjongg; do
    for place in /usr/games /usr/bin; do
        if [ -x "$place/$peer" ]; then
            columns+=("$peer|$place/$peer|peer")
            break
        fi
    done
done
# Figures are read, sorted and written with a decimal point whatever the locale (LC_ALL=C).
median() { LC_ALL=C sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "game: $game${other:+; other game: $other}; $runs runs each;" \
     "$([ -n "${KM_START_UP_FIRST_START:-}" ] && echo "a new player's first start, full screen" ||
        echo "the 800 x 600 window, no player yet")"
echo "machine load (1, 5, 15 min) at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
figures_of=(shown picture picture_cpu present present_cpu cpu peak picture_made)
declare -A figures
for ((i = 0; i < runs; i++)); do
    kept=()
    for column in "${columns[@]}"; do
        IFS='|' read -r label program renderer <<< "$column"
        read -r -a measured <<< "$("$0" --one "$program" "$renderer" | tail -1)"
        if ! [[ "${measured[0]:-}" =~ ^[0-9]+$ && "${measured[1]:-}" =~ ^[0-9]+$ ]]; then
            # A peer that does not show its picture here is left out; the game must.
            [ "$renderer" = peer ] || { echo "run $i of $label failed"; exit 1; }
            echo "run $i of $label failed: left out of the table"
            continue
        fi
        kept+=("$column")
        for k in "${!figures_of[@]}"; do
            [ "${measured[k]}" = - ] || figures[$label,${figures_of[k]}]+="${measured[k]} "
        done
        # How long the window was on the screen before its picture.
        figures[$label,gap]+="$((measured[1] - measured[0])) "
    done
    columns=("${kept[@]}")
done
echo "machine load (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
declare -A medians
header="| figure |" rule="|---|"
for column in "${columns[@]}"; do
    IFS='|' read -r label _ _ <<< "$column"
    header+=" $label |" rule+="---|"
    for what in "${figures_of[@]}" gap; do
        medians[$label,$what]=$(tr ' ' '\n' <<< "${figures[$label,$what]:-}" | grep . | median)
    done
done
echo "$header"
echo "$rule"
row() {  # row TITLE KEY FORMAT DIVISOR
    local line="| $1 |" label
    for column in "${columns[@]}"; do
        IFS='|' read -r label _ _ <<< "$column"
        line+=" $(LC_ALL=C awk -v v="${medians[$label,$2]}" -v d="$4" -v f="$3" 'BEGIN { if (v == "-") printf "-"; else printf f, v / d }') |"
    done
    echo "$line"
}
row "window shown, ms" shown "%d" 1
row "first picture seen, ms" picture "%d" 1
row "window shown before its picture, ms" gap "%d" 1
row "processor time by then, ms" picture_cpu "%d" 1
row "first present (its own report), ms" present "%d" 1
row "processor time to the first present, ms" present_cpu "%d" 1
row "of which from the first picture drawn, ms" picture_made "%d" 1
row "processor time in the 5 s after, s" cpu "%.2f" 1
row "peak memory 5 s after, MiB" peak "%.1f" 1024
# The ratios the aims are set in: the game's against the floor's and each peer's.
ratio() {  # ratio TITLE KEY_A LABEL_A KEY_B LABEL_B
    local a="${medians[$3,$2]:-}" b="${medians[$5,$4]:-}"
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" != - ] && [ "$b" != - ] &&
        LC_ALL=C awk -v a="$a" -v b="$b" -v t="$1" 'BEGIN { if (b > 0) printf "%s: %.2f\n", t, a / b }'
}
# The leads the floor is measured by besides its ratio: a ratio swings with the machine
# (the floor itself takes several times longer on one machine than on another), a lead in
# milliseconds much less.
lead() {  # lead TITLE KEY_A LABEL_A KEY_B LABEL_B
    local a="${medians[$3,$2]:-}" b="${medians[$5,$4]:-}"
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" != - ] && [ "$b" != - ] &&
        awk -v a="$a" -v b="$b" -v t="$1" 'BEGIN { printf "%s: %+d ms\n", t, a - b }'
}
echo "leads over the floor (medians):"
lead "  game - floor, processor time to the first present" present_cpu game present_cpu floor
lead "  game - floor, processor time by the first picture seen" picture_cpu game picture_cpu floor
lead "  game - floor, first picture seen" picture game picture floor
lead "  other game - floor, processor time to the first present" present_cpu "other game" present_cpu floor
echo "ratios (medians):"
ratio "  game / floor, processor time to the first present" present_cpu game present_cpu floor
ratio "  game / floor, processor time by the first picture seen" picture_cpu game picture_cpu floor
ratio "  game / floor, first picture seen" picture game picture floor
ratio "  other game / floor, processor time by the first picture seen" picture_cpu "other game" picture_cpu floor
for peer in kmahjongg gnome-mahjongg; do
    ratio "  game / $peer, first picture seen" picture game picture "$peer"
    ratio "  game / $peer, peak memory" peak game peak "$peer"
done
echo "every run (window shown / first picture seen / first present, ms):"
for column in "${columns[@]}"; do
    IFS='|' read -r label _ _ <<< "$column"
    echo "  $label: ${figures[$label,shown]% } / ${figures[$label,picture]% } / ${figures[$label,present]:-- }"
done
