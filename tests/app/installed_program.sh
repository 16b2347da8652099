#!/usr/bin/env bash
# Installs KESENOT into a fresh prefix and uses the installed program the way a new user would, on a real X
# server (Xvfb), not offscreen: the desktop files validate, the initial password opens the main window
# "KESENOT v1.7", Ctrl+Q closes it, and no working copy is left behind.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/prefix" > /dev/null
desktop-file-validate "$root/prefix/share/applications/io.github.kesenot.KESENOT.desktop"
appstreamcli validate --no-net "$root/prefix/share/metainfo/io.github.kesenot.KESENOT.metainfo.xml"
test -s "$root/prefix/share/icons/hicolor/scalable/apps/kesenot.svg"
test "$("$root/prefix/bin/kesenot" --version)" = "1.7"
"$root/prefix/bin/kesenot" --help | grep -q -- "--data-dir"
if "$root/prefix/bin/kesenot" --no-such-option 2> /dev/null; then
    echo "an unknown option was accepted"; exit 1
fi

export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
work="$XDG_RUNTIME_DIR/kesenot"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$root/prefix/bin/kesenot" "$root/data" "$work" << 'SESSION'
set -euo pipefail
program=$1 data=$2 work=$3
"$program" --data-dir "$data" & pid=$!
waitfor() { for _ in $(seq 200); do if eval "$1"; then return 0; fi; sleep 0.1; done; echo "gave up waiting for: $1"; exit 1; }
# The password window is up once the working copies exist.
waitfor '[ -f "$work/KART.MDF" ]'
sleep 0.5
xdotool type --delay 20 kuzgun
xdotool key Return
waitfor 'xdotool search --onlyvisible --name "^KESENOT v1\.7$" > /dev/null 2>&1'
window=$(xdotool search --onlyvisible --name "^KESENOT v1\.7$" | head -n 1)
xwininfo -id "$window" | grep -q "Map State: IsViewable"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
waitfor '! kill -0 "$pid" 2> /dev/null'
wait "$pid"
SESSION

for file in DATA TAKSIT EKSTREODENECEK EKSTREODENEN KART; do
    if [ -e "$work/$file.MDF" ]; then
        echo "working copy $file.MDF was left behind"; exit 1
    fi
done
echo "installed program: started, unlocked, shown and closed"
