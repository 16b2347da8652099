# shellcheck shell=bash
# Sourced by the scripts that drive the real program on a real X server: starts Xvfb on a display of its own
# (never one another program is using) and openbox on it, sets DISPLAY, and adds both to the caller's "pids".
# The server is kept as it is when a client leaves (-noreset). A window manager that does not come up (seen now
# and then on a loaded machine) is tried again on a new server, so a test fails on the program, not on the setup.
#   start_x_session 1366x768 [openbox options...]
start_x_session() {
    local size=$1 folder
    shift
    folder=$(mktemp -d /tmp/kesenot-x.XXXXXX)
    for _ in 1 2 3; do
        rm -f "$folder/display"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3> "$folder/display" > /dev/null 2>&1 &
        local server=$!
        pids+=("$server")
        local tries=0
        while [ ! -s "$folder/display" ] && [ $((tries += 1)) -lt 200 ]; do sleep 0.05; done
        export DISPLAY=":$(cat "$folder/display" 2> /dev/null)"
        openbox "$@" > "$folder/openbox.log" 2>&1 &
        local manager=$!
        pids+=("$manager")
        tries=0
        while [ $((tries += 1)) -lt 200 ]; do
            if xprop -root _NET_WORKAREA 2> /dev/null | grep -q "= "; then
                rm -rf "$folder"
                return 0
            fi
            kill -0 "$manager" 2> /dev/null || break
            sleep 0.05
        done
        echo "openbox did not come up on $DISPLAY; trying a new server:" >&2
        cat "$folder/openbox.log" >&2
        kill "$manager" "$server" 2> /dev/null || true
        wait "$manager" "$server" 2> /dev/null || true
    done
    rm -rf "$folder"
    echo "no X session could be started" >&2
    return 1
}
