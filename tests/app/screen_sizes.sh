#!/usr/bin/env bash
# The real program on a real X server with a window manager (Xvfb and openbox, started here), on the small
# screens of laptops: 1366x768 and 1280x720, each with a panel along the bottom (openbox keeps its margin free,
# as it does for a panel). After the password the main window, its frame included, must lie inside the free
# area, centred there, with its caption.
set -euo pipefail
program=$1
root=$(mktemp -d /tmp/kesenot-screens.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
export HOME="$root/home" XDG_CONFIG_HOME="$root/config"
mkdir -p "$HOME"

# shellcheck source=/dev/null
source "$(dirname "$0")/../support/x_session.sh"
waitfor() { for _ in $(seq 200); do if eval "$1"; then return 0; fi; sleep 0.1; done; echo "gave up waiting for: $1"; exit 1; }

check_screen() {
    local size=$1 panel=$2
    local width=${size%x*} height=${size#*x}
    local run="$root/$size"
    mkdir -p "$run/config" && mkdir -m 700 "$run/xdg"
    cat > "$run/rc.xml" << RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$panel</bottom><left>0</left><right>0</right></margins>
</openbox_config>
RC
    start_x_session "$size" --config-file "$run/rc.xml"
    read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
    if [ "$ah" -ne $((height - panel)) ]; then echo "$size: the panel's margin is not kept free ($ah)"; exit 1; fi

    XDG_RUNTIME_DIR="$run/xdg" "$program" --data-dir "$run/data" & local pid=$!
    pids+=("$pid")
    waitfor '[ -f "$run/xdg/kesenot/KART.MDF" ]'
    waitfor 'xdotool search --onlyvisible --name "^KESENOT$" > /dev/null 2>&1'
    sleep 0.5
    xdotool type --delay 20 kuzgun
    xdotool key Return
    waitfor 'xdotool search --onlyvisible --name "^KESENOT v[0-9.]+$" > /dev/null 2>&1'
    local window
    window=$(xdotool search --onlyvisible --name "^KESENOT v[0-9.]+$" | head -n 1)
    sleep 1 # the window manager frames and places it
    local x y w h
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
    read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    local left=$((x - fl)) top=$((y - ft)) right=$((x + w + fr)) bottom=$((y + h + fb))
    echo "$size with a ${panel}px panel: free area ${aw}x${ah}+${ax}+${ay}, window ${w}x${h} framed $left,$top to $right,$bottom"
    if [ "$left" -lt "$ax" ] || [ "$top" -lt "$ay" ] || [ "$right" -gt $((ax + aw)) ] || [ "$bottom" -gt $((ay + ah)) ]; then
        echo "$size: the main window does not fit the free area"; exit 1
    fi
    # Centred in the free area, to a pixel or two of rounding.
    local dx=$(((left + right) / 2 - (ax + aw / 2))) dy=$(((top + bottom) / 2 - (ay + ah / 2)))
    if [ "${dx#-}" -gt 2 ] || [ "${dy#-}" -gt 2 ]; then echo "$size: the main window is not centred ($dx, $dy)"; exit 1; fi

    xdotool windowactivate --sync "$window" || true
    xdotool key ctrl+q
    waitfor '! kill -0 "$pid" 2> /dev/null'
    wait "$pid"
}

check_screen 1366x768 32
check_screen 1280x720 40
echo "screen sizes: the main window fits 1366x768 and 1280x720 with a panel"
