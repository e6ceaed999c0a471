#!/usr/bin/env bash
# The Debian package from tools/package: unpacked into a folder of its own
# (as apt would lay it out under /), its binary finds its content, plays a
# map headless from / and prints its report; the desktop entry (in the words
# of the game as it is played), the icons, the manual page, the copyright
# file and the changelog are there.
# Usage: tests/package_test.sh DEB
set -euo pipefail
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail() { echo "package test: $*" >&2; exit 1; }
files=(usr/games/zorvika usr/share/zorvika/content/scenes/index.json usr/share/applications/zorvika.desktop
       usr/share/man/man6/zorvika.6.gz usr/share/doc/zorvika/copyright usr/share/doc/zorvika/changelog.gz)
for size in 48 64 128 192 256 512; do files+=("usr/share/icons/hicolor/${size}x${size}/apps/zorvika.png"); done
for f in "${files[@]}"; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
desktop="$root/usr/share/applications/zorvika.desktop"
grep -q '^Exec=zorvika' "$desktop" || fail "the desktop entry does not start zorvika"
grep -q '^Comment=Slide over the coloured balls' "$desktop" || fail "the desktop entry does not say how the game is played"
zcat "$root/usr/share/man/man6/zorvika.6.gz" | grep -qF 'map NAME|NUMBER' || fail "the manual page lacks --map"
grep -q '^License: Expat' "$root/usr/share/doc/zorvika/copyright" || fail "the copyright file names no licence"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
# As a player would type it, from /, with the default store in a home of its own.
report=$(cd / && HOME="$root/home" XDG_DATA_HOME= "$root/usr/games/zorvika" --map 1 --headless --autoplay --report |
  tail -n 1)
echo "$report"
case "$report" in
  "Biohazard: "*", won, "*) echo "1 passed, 0 failed" ;;
  *) fail "the packaged game did not play Biohazard to a win: $report" ;;
esac
