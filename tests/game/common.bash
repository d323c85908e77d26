# Shared by the game scripts: runs the game headless once against a given data home.
# run_game GAME DATA_HOME: starts it, sends SIGTERM after KM_RUN_SECONDS (SDL turns that
# into a quit event) and fails when it does not end or ends with a non-zero code.
run_game() {
    local game="$1" data="$2"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$data" \
        "$game" > "$data/stdout.txt" 2>&1 &
    local pid=$!
    # SIGTERM only becomes a quit event once start-up is through: wait for its last log
    # line (start-up takes seconds under the sanitizers on a busy machine), then let the
    # game run its frames for a while.
    local log="$data/Orvane Games/KelvaraMahjong/log.txt"
    for _ in $(seq 600); do
        grep -q "int complete" "$log" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    sleep "${KM_RUN_SECONDS:-3}"
    kill -TERM "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the game did not quit after SIGTERM"; kill -9 "$pid"; return 1
    fi
    wait "$pid"
    local rc=$?
    if [ "$rc" -ne 0 ]; then echo "exit code $rc"; cat "$data/stdout.txt"; return 1; fi
}

# The bytes of a file as one lower-case hex string.
hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# "user:settings.dat" of a first start: checksum, 1.0, options 0 0 1 0 1, no current
# profile, id counter 0, no profiles.
DEFAULT_SETTINGS_HEX=bb5270dde80300000000010001ffff00000000
