#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what a user installs: the files with their
# owners and modes, the dependencies, the manual page as man renders it, lintian, and the packaged program.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
version=$("$build/src/kesenot" --version)
deb="$out/kesenot_${version}_$(dpkg --print-architecture).deb"
test -f "$deb" || { echo "no package $deb"; ls "$out"; exit 1; }

fail() { echo "$1"; exit 1; }
contents=$(dpkg-deb --contents "$deb")
expect_file() { # mode path
    grep -qE "^$1 root/root +[0-9]+ [0-9-]+ [0-9:]+ \./$2\$" <<< "$contents" || fail "missing or wrong: $1 $2"
}
expect_file -rwxr-xr-x usr/bin/kesenot
expect_file -rw-r--r-- usr/share/applications/io.github.kesenot.KESENOT.desktop
expect_file -rw-r--r-- usr/share/metainfo/io.github.kesenot.KESENOT.metainfo.xml
expect_file -rw-r--r-- usr/share/icons/hicolor/scalable/apps/kesenot.svg
expect_file -rw-r--r-- usr/share/man/man1/kesenot.1.gz
expect_file -rw-r--r-- usr/share/doc/kesenot/copyright
expect_file -rw-r--r-- usr/share/doc/kesenot/changelog.gz
if grep -E '^d' <<< "$contents" | grep -vqE '^drwxr-xr-x root/root'; then fail "a folder is not 0755 root/root"; fi
if grep -vqE ' \./usr/' <<< "$contents"; then fail "a file outside /usr"; fi

test "$(dpkg-deb --field "$deb" Package)" = kesenot
test "$(dpkg-deb --field "$deb" Version)" = "$version"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libcurl4 libsodium23 libofx7 qt6-qpa-plugins \
    libqt6svg6 fonts-liberation2; do
    grep -qE "(^|, )$package( |,|$)" <<< "$depends" || fail "Depends lacks $package: $depends"
done

dpkg-deb -x "$deb" "$out/root"
page=$(MANWIDTH=80 man -l "$out/root/usr/share/man/man1/kesenot.1.gz" 2> "$out/man.err")
test ! -s "$out/man.err" || { cat "$out/man.err"; exit 1; }
for text in "--data-dir" "EXIT STATUS" "XDG_RUNTIME_DIR" "AYIRAC.MDF" "kesenot.conf" "backups" "KESENOT $version"; do
    grep -qF -- "$text" <<< "$page" || fail "the manual page does not say: $text"
done
test "$("$out/root/usr/bin/kesenot" --version)" = "$version"

lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error,warning "$deb" > /dev/null 2>&1 || fail "lintian found errors or warnings"
echo "package $(basename "$deb") checked"
