#!/usr/bin/env bash
# The Debian package from tools/package: unpacked into a folder of its own
# (as apt would lay it out under /), its binary finds its content, plays a
# map headless and prints its report; the desktop entry and icons are there.
# Usage: tests/package_test.sh DEB
set -euo pipefail
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail() { echo "package test: $*" >&2; exit 1; }
for f in usr/bin/zorvika usr/share/zorvika/content/scenes/index.json usr/share/applications/zorvika.desktop \
         usr/share/icons/hicolor/192x192/apps/zorvika.png usr/share/icons/hicolor/512x512/apps/zorvika.png; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
grep -q '^Exec=zorvika' "$root/usr/share/applications/zorvika.desktop" || fail "the desktop entry does not start zorvika"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
report=$(cd / && "$root/usr/bin/zorvika" --headless --store "$root/p.db" --set zorv_currentLvl=1 --scene 1 \
  --autoplay --until 190 --report --events /dev/null)
echo "$report"
case "$report" in
  "Biohazard: "*", won, "*) echo "1 passed, 0 failed" ;;
  *) fail "the packaged game did not play Biohazard to a win: $report" ;;
esac
