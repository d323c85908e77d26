#!/usr/bin/env bash
# Start-up as a machine without a GPU gets it, side by side: the renderer the game chooses
# itself ("default"), SDL's software renderer asked for in SDL_RENDER_DRIVER, optionally a
# second build of the game (an older one, for before and after in one run), and the peers
# KMahjongg and GNOME Mahjongg when they are installed. Each run starts the program in a
# private virtual X display of 1360 x 768 and takes:
#   - window shown: the time from the start of the process to its window on the screen
#     (looked for by a watcher started beforehand, so that its own start-up is not counted);
#   - first picture: the time to the first screen grab whose window shows a drawn picture
#     (tools/first-picture.py: many colours in the middle of the window), not a mapped
#     window that is still black or plain;
#   - processor time (all threads, user + system) in the 5 s after the first picture;
#   - peak memory (VmHWM) at the end of those 5 s.
# The programs take turns in every round, so that a change in the machine's load falls on
# all of them; the table holds the medians, and the load average is printed before and
# after. Wall-clock figures are comparable only within one run.
# Usage: tools/start-up.sh [GAME_BINARY] [RUNS] [OTHER_GAME_BINARY]   (default
# build/kelvara-mahjong, an optimised build from tools/play.sh, and 5 runs).
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --one ]; then
    # --one PROGRAM RENDERER: one measurement, printed as "window_ms picture_ms cpu_s peak_kib".
    # RENDERER is "default" or an SDL render driver for the game, "peer" for another program.
    source "$root/tests/e2e/common.bash"
    unset ALSOFT_DRIVERS  # the sound system as a player's machine without a sound device runs it
    start_display 1360x768
    name='^Kelvara Mahjong$'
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
    else
        write_settings 0 1
        export XDG_DATA_HOME="$data"
        if [ "$3" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER="$3"; fi
    fi
    # The watcher is started, and has started up, before the program: it then looks for the
    # window without a pause, and for its first picture (tools/first-picture.py --window).
    mkfifo "$work/go"
    python3 "$root/tools/first-picture.py" --window "$name" "$E2E_WAIT" < "$work/go" > "$work/picture.txt" &
    watcher=$!
    exec 4> "$work/go"
    wait_until "the picture watcher" grep -q ready "$work/picture.txt"
    started=$(date +%s%N)
    "$2" > "$work/stdout.txt" 2>&1 &
    app=$!
    echo "$started $app" >&4
    exec 4>&-
    wait "$watcher" || fail "no window with a picture after ${E2E_WAIT} s"
    read -r shown picture < <(tail -n 1 "$work/picture.txt")
    used=$(cpu_seconds_over 5)
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
    if [ "$3" = peer ]; then
        stop_process "$app"
        app=
    else
        quit_game
    fi
    echo "$shown $picture $used $peak"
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
for peer in kmahjongg gnome-mahjongg; do
    for place in /usr/games /usr/bin; do
        if [ -x "$place/$peer" ]; then
            columns+=("$peer|$place/$peer|peer")
            break
        fi
    done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "game: $game${other:+; other game: $other}; $runs runs each"
echo "machine load (1, 5, 15 min) at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
declare -A figures
for ((i = 0; i < runs; i++)); do
    kept=()
    for column in "${columns[@]}"; do
        IFS='|' read -r label program renderer <<< "$column"
        read -r s f c p <<< "$("$0" --one "$program" "$renderer" | tail -1)"
        if ! [[ "$s" =~ ^[0-9]+$ && "$f" =~ ^[0-9]+$ ]]; then
            # A peer that does not show its picture here is left out; the game must.
            [ "$renderer" = peer ] || { echo "run $i of $label failed"; exit 1; }
            echo "run $i of $label failed: left out of the table"
            continue
        fi
        kept+=("$column")
        figures[$label,shown]+="$s " figures[$label,picture]+="$f " figures[$label,cpu]+="$c " figures[$label,peak]+="$p "
    done
    columns=("${kept[@]}")
done
echo "machine load (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
declare -A medians
header="| figure |" rule="|---|"
for column in "${columns[@]}"; do
    IFS='|' read -r label _ _ <<< "$column"
    header+=" $label |" rule+="---|"
    for what in shown picture cpu peak; do
        medians[$label,$what]=$(tr ' ' '\n' <<< "${figures[$label,$what]}" | grep . | median)
    done
done
# The ratio is to KMahjongg, or to GNOME Mahjongg where KMahjongg was not measured.
has_peer=
for peer in kmahjongg gnome-mahjongg; do
    if [ -n "${medians[$peer,shown]:-}" ]; then has_peer=$peer; break; fi
done
[ -n "$has_peer" ] && header+=" game / $has_peer |" rule+="---|"
echo "$header"
echo "$rule"
row() {  # row TITLE KEY FORMAT DIVISOR
    local line="| $1 |" label
    for column in "${columns[@]}"; do
        IFS='|' read -r label _ _ <<< "$column"
        line+=" $(awk -v v="${medians[$label,$2]}" -v d="$4" -v f="$3" 'BEGIN { printf f, v / d }') |"
    done
    if [ -n "$has_peer" ]; then
        line+=" $(awk -v a="${medians[game,$2]}" -v b="${medians[$has_peer,$2]}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }') |"
    fi
    echo "$line"
}
row "window shown, ms" shown "%d" 1
row "first picture, ms" picture "%d" 1
row "processor time in the 5 s after, s" cpu "%.2f" 1
row "peak memory 5 s after, MiB" peak "%.1f" 1024
echo "every run (window shown / first picture, ms):"
for column in "${columns[@]}"; do
    IFS='|' read -r label _ _ <<< "$column"
    echo "  $label: ${figures[$label,shown]% } / ${figures[$label,picture]% }"
done
