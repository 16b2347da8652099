#!/usr/bin/env bash
# The windows of the start-up on a real X server with a window manager (Xvfb and openbox, started here), with the
# installed program. Each must open centred over the splash (over the screen's free area when there is no splash),
# above the splash in the stacking order, as the active window, and answer a key sent to whatever has the focus.
# With a data file missing: Return answers the refusal, Escape or Alt+N the offer to restore the newest backup, and
# the run ends with 1 and no working copy. The run is repeated, as a key used to be lost now and then.
set -euo pipefail
build=$1
root=$(mktemp -d /tmp/kesenot-startup.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$root/prefix" > /dev/null
program="$root/prefix/bin/kesenot"
unset QT_QPA_PLATFORM
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
work="$XDG_RUNTIME_DIR/kesenot" data="$root/data"

waitfor() { for _ in $(seq 400); do if eval "$1"; then return 0; fi; sleep 0.05; done; echo "gave up waiting for: $1" >&2; exit 1; }

# shellcheck source=/dev/null
source "$(dirname "$0")/../support/x_session.sh"
start_x_session 1280x1024
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')

# The program's visible windows of a type (SPLASH, DIALOG, NORMAL), as decimal ids.
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name "^KESENOT" 2> /dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1"; then echo "$id"; fi
    done
}
centre() {
    local info
    info=$(xwininfo -id "$1")
    local x y w h
    x=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
    w=$(awk '/Width:/ {print $2}' <<< "$info")
    h=$(awk '/Height:/ {print $2}' <<< "$info")
    echo "$((x + w / 2)) $((y + h / 2))"
}
active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
stacking_index() {
    local i=0 id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        if [ "$(printf '%d' "$id")" = "$1" ]; then echo "$i"; return; fi
        i=$((i + 1))
    done
    echo -1
}

# Waits for a new start-up window of the type (one not among the ids given after it), checks its place, its rank
# above the splash and the focus, and prints its id. The centre it must lie on is the splash's, or the free area's.
check_window() {
    local type=$1 what=$2 old=$3 splash=$4 expected=$5
    local box=""
    waitfor 'box=$(windows "$type" | grep -vxF -e "${old:-none}" | head -n 1); [ -n "$box" ]'
    # The window manager has framed it, and the window has the focus, at once.
    waitfor '[ "$(active)" = "$box" ]'
    read -r bx by < <(centre "$box")
    read -r ex ey <<< "$expected"
    local dx=$((bx - ex)) dy=$((by - ey))
    if [ "${dx#-}" -gt 3 ] || [ "${dy#-}" -gt 3 ]; then
        echo "$what: centred at $bx,$by, not over $ex,$ey ($dx, $dy)" >&2; exit 1
    fi
    if [ -n "$splash" ] && xwininfo -id "$splash" 2> /dev/null | grep -q IsViewable; then
        if [ "$(stacking_index "$box")" -le "$(stacking_index "$splash")" ]; then
            echo "$what: below the splash" >&2; exit 1
        fi
    fi
    echo "$box"
}

no_working_copy() {
    for file in DATA TAKSIT EKSTREODENECEK EKSTREODENEN KART; do
        if [ -e "$work/$file.MDF" ]; then echo "$1: working copy $file.MDF was left behind"; exit 1; fi
    done
}

# A start with no splash yet: a data folder that is a file is refused before any window.
touch "$root/not-a-folder"
"$program" --data-dir "$root/not-a-folder" 2> /dev/null & pid=$!
check_window DIALOG "the refusal without a splash" "" "" "$((ax + aw / 2)) $((ay + ah / 2))" > /dev/null
xdotool key Return
waitfor '! kill -0 "$pid" 2> /dev/null'
if wait "$pid"; then echo "the refused start ended with 0"; exit 1; fi

# A whole set: the password window opens over the splash with the focus; the password typed at once opens the
# main window, whose run makes today's backup.
"$program" --data-dir "$data" & pid=$!
waitfor 'splash=$(windows SPLASH | head -n 1); [ -n "$splash" ]'
splash_centre=$(centre "$splash")
check_window DIALOG "the password window" "" "$splash" "$splash_centre" > /dev/null
xdotool type --delay 20 kuzgun
xdotool key Return
waitfor 'main=$(windows NORMAL | head -n 1); [ -n "$main" ]'
xdotool windowactivate --sync "$main" || true
xdotool key ctrl+q
waitfor '! kill -0 "$pid" 2> /dev/null'
wait "$pid"
test -n "$(ls "$data/backups")"
rm "$data/KART.MDF"

for run in 1 2 3 4 5; do
    keys=(Escape alt+n)
    key=${keys[run % 2]}
    "$program" --data-dir "$data" & pid=$!
    waitfor 'splash=$(windows SPLASH | head -n 1); [ -n "$splash" ]'
    splash_centre=$(centre "$splash")
    refusal=$(check_window DIALOG "run $run: the refusal" "" "$splash" "$splash_centre")
    xdotool key Return
    check_window DIALOG "run $run: the restore offer" "$refusal" "$splash" "$splash_centre" > /dev/null
    xdotool key "$key"
    waitfor '! kill -0 "$pid" 2> /dev/null'
    code=0
    wait "$pid" || code=$?
    if [ "$code" -ne 1 ]; then echo "run $run: $key on the restore offer ended with $code, not 1"; exit 1; fi
    no_working_copy "run $run"
    test ! -e "$data/KART.MDF"
done
echo "start-up messages: centred over the splash, above it, with the focus; Return, Escape and Alt+N answer them"
