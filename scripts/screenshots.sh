#!/usr/bin/env bash
# Makes the README's pictures (docs/*.png): the real program on a 1366x768 screen (Xvfb with openbox), after a
# change the data folder refused, so the red line and the caption "- NOT SAVED" show. Each picture is the main
# window with its frame, on one of its four tabs, or the find or year summary window with its frame.
#
#   sudo scripts/screenshots.sh build/src/kesenot [docs]
#
# Needs root (the data folder is made read-only by a bind mount while the program runs), Xvfb, openbox,
# xdotool, x11-utils and ImageMagick's import and convert.
set -euo pipefail
program=$(realpath "$1")
out=$(realpath "${2:-$(dirname "$0")/../docs}")
if [ "$(id -u)" -ne 0 ]; then echo "run as root: the data folder is made read-only with a bind mount"; exit 1; fi

root=$(mktemp -d /tmp/kesenot-shots.XXXXXX)
data="$root/data"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    umount "$data" 2> /dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config" LANG=en_US.UTF-8 LC_ALL=
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

waitfor() { for _ in $(seq 200); do if eval "$1"; then return 0; fi; sleep 0.1; done; echo "gave up waiting for: $1" >&2; exit 1; }

# shellcheck source=/dev/null
source "$(dirname "$0")/../tests/support/x_session.sh"
start_x_session 1366x768

start() {
    "$program" --data-dir "$data" & pid=$!
    pids+=("$pid")
    waitfor 'xdotool search --onlyvisible --name "^KESENOT$" > /dev/null 2>&1 && [ -f "$XDG_RUNTIME_DIR/kesenot/KART.MDF" ]'
    sleep 0.5
    xdotool type --delay 20 kuzgun
    xdotool key Return
    waitfor 'main=$(xdotool search --onlyvisible --name "^KESENOT v" | head -n 1); [ -n "$main" ]'
    sleep 1
}

# The first start makes the set, with the settings of this locale; then the set gets a month, purchases,
# statement lines and a card of a made-up user, written as the program writes them.
start
xdotool key ctrl+q
waitfor '! kill -0 "$pid" 2> /dev/null'
python3 - "$data" << 'SET'
import datetime, sys
folder = sys.argv[1]
today = datetime.date.today()
def scramble(line):
    order = [b for b in range(256) if b not in (10, 13)]
    return bytes(order[(order.index(b) + 7) % len(order)] for b in line.encode("ascii"))
def write(name, lines):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(b"".join(scramble(l) + b"\r\n" for l in ["kuzgun"] + lines))
days = [["", "", "", ""] for _ in range(31)]
days[0] = ["salary", "2450.00", "rent", "780"]
days[2] = ["", "", "groceries", "64.30"]
days[4] = ["", "", "electricity bill", "52.75"]
days[7] = ["", "", "groceries", "41.10"]
days[9] = ["sold old bicycle", "120", "phone bill", "29.90"]
days[13] = ["", "", "cinema", "18"]
days[14] = ["freelance translation", "350", "groceries", "57.45"]
write("DATA.MDF", [f"TARIH{today.year:04d}{today.month}"] + [l for d in days for l in d])
def start(months_ago):
    y, m = today.year, today.month - months_ago
    while m < 1:
        y, m = y - 1, m + 12
    return f"{m}/15/{y % 100:02d} "
write("TAKSIT.MDF", ["washing machine", start(4), "899.90", "10", "laptop", start(7), "1200", "12",
                     "sofa", start(14), "640", "8"])
write("EKSTREODENECEK.MDF", ["petrol", "45.60", "supermarket", "88.15", "bookshop", "23.40"])
write("EKSTREODENEN.MDF", ["train tickets", "62", "pharmacy", "14.80"])
write("KART.MDF", ["Everyday card", "Example Bank", "4000 1234 5678 9010", "A. N. Example", "", "09/29", "000",
                   "visa", "123456", "", "example", "", "limit 2000", "", "", "", "", "", ""])
SET

# The second start shows the set; then the data folder turns read-only and the next change is refused by it.
start
xdotool windowactivate --sync "$main" || true
mount --bind "$data" "$data"
mount -o remount,bind,ro "$data"
frame() {
    local win=${1:-$main} info x y w h
    info=$(xwininfo -id "$win")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
    w=$(awk '/Width:/ {print $2}' <<< "$info")
    h=$(awk '/Height:/ {print $2}' <<< "$info")
    read -r fl fr ft fb < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((w + fl + fr))x$((h + ft + fb))+$((x - fl))+$((y - ft))"
}
shoot() {
    sleep 1
    import -window root -crop "$(frame "${2:-$main}")" +repage "$out/$1.png"
}
# A day's entry of the ledger, typed in the incoming list: the save that follows is refused, and told.
left=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $4}')
top=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4}')
xdotool mousemove $((left + 200)) $((top + 490)) click 1
xdotool key Return
waitfor '[ "$(xdotool getactivewindow getwindowname)" != "$(xdotool getwindowname "$main")" ]'
xdotool type --delay 20 "birthday present"
xdotool key Tab
xdotool type --delay 20 "100"
xdotool key Return
waitfor 'xdotool getwindowname "$main" | grep -q "NOT SAVED"'
sleep 1
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$main" || true
shoot ledger-tab
# Each tab by a click on its header, which leaves the contents where they are, at their top.
for tab in installment:195 statements:342 card:480; do
    xdotool mousemove --window "$main" "${tab#*:}" 30 click 1
    if [ "${tab%:*}" = card ]; then
        sleep 0.5
        xdotool mousemove --window "$main" 90 107 click 1 # the card's sheet
    fi
    xdotool mousemove 1300 700
    shoot "${tab%:*}-tab"
done
# File, "Find..." (Ctrl+F) with a word typed, then File, "Year Summary...", the second entry of the menu.
xdotool windowactivate --sync "$main" || true
xdotool key ctrl+f
waitfor 'found=$(xdotool search --onlyvisible --name "^FIND$" | head -n 1); [ -n "$found" ]'
sleep 0.5
xdotool type --delay 20 "groceries"
shoot find-window "$found"
xdotool key Escape
waitfor '[ -z "$(xdotool search --onlyvisible --name "^FIND$")" ]'
xdotool mousemove --window "$main" 20 12 click 1
sleep 0.5
xdotool key Down Down Return
waitfor 'summary=$(xdotool search --onlyvisible --name "^YEAR SUMMARY$" | head -n 1); [ -n "$summary" ]'
xdotool mousemove 1300 700
shoot year-summary "$summary"
xdotool key Escape
kill "$pid"
wait "$pid" 2> /dev/null || true
echo "pictures written to $out"
