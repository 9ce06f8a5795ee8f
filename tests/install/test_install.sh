#!/usr/bin/env bash
# The installation as users get it. Installs the build into a staging
# folder, checks that it holds what an installation needs and nothing else,
# runs the installed programs from there as a user would (with a home of
# their own), checks that they wrote nothing into the installation, builds
# the Debian package and compares it with the staging folder.
#
# ctest starts it (tests/install/CMakeLists.txt) with, in its environment:
# CMAKE, CPACK, BUILD (the build folder), PROBE (the library that answers the
# programs' message boxes and leaves the device choice), VERSION (the
# project's), UDEV_RULES_DIR, ICONS (the icon files, relative to the prefix),
# HEX (a firmware image) and WORK (a folder of its own, made anew).
set -uo pipefail

failures=0
ok() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# check WHAT COMMAND...: runs the command, its output in a log shown when it fails.
check() {
  local what=$1 log
  shift
  log=$WORK/check-$((++checks)).log
  if "$@" >"$log" 2>&1; then ok "$what"; else
    fail "$what"
    sed 's/^/    /' "$log"
  fi
}
checks=0
need() {
  command -v "$1" >/dev/null || {
    echo "FAIL: $1 is missing (Debian package $2; scripts/test installs it)"
    exit 1
  }
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need dpkg-shlibdeps dpkg-dev
need file file

rm -rf "$WORK"
mkdir -p "$WORK"
root=$WORK/root # a system root of the test's own, so that the prefix is its usr/
stage=$root/usr
if ! "$CMAKE" --install "$BUILD" --prefix "$stage" >"$WORK/install.log" 2>&1; then
  cat "$WORK/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# --- What is installed: every file of the installation and nothing else (no
# test, screenshot or benchmark program).
files() { find "$1" \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort; }
files "$stage" >"$WORK/installed.txt"
printf '%s\n' bin/flashwright bin/vantrel bin/vantrel-devsim "$UDEV_RULES_DIR/70-vantrel.rules" \
  share/applications/org.vantrel.Vantrel.desktop share/metainfo/org.vantrel.Vantrel.metainfo.xml \
  share/vantrel/Flashwright.INI share/vantrel/config.xml $ICONS | LC_ALL=C sort >"$WORK/expected.txt"
check "the installed files are those of an installation" diff -u "$WORK/expected.txt" "$WORK/installed.txt"

icons_ok() {
  local icon size
  for icon in $ICONS; do
    size=${icon#share/icons/hicolor/}
    size=${size%%x*}
    file -b "$stage/$icon" | grep -q "^PNG image data, $size x $size," || {
      echo "$icon: $(file -b "$stage/$icon")"
      return 1
    }
  done
}
check "every icon is a PNG of its size" icons_ok

# --- The desktop entry and the metadata, by their validators.
check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$stage/share/applications/org.vantrel.Vantrel.desktop"
check "appstreamcli accepts the metadata" \
  appstreamcli validate --no-net "$stage/share/metainfo/org.vantrel.Vantrel.metainfo.xml"
check "appstreamcli accepts the installed tree (metadata, desktop entry, icon)" \
  appstreamcli validate-tree --no-net "$root"
newest_release() { grep -o '<release version="[^"]*"' "$stage/share/metainfo/org.vantrel.Vantrel.metainfo.xml" | head -n 1; }
check "the metadata's newest release is $VERSION" test "$(newest_release)" = "<release version=\"$VERSION\""

# --- The installed programs, run from the staging folder by a user with a
# home of their own. The installation may be written (the test may run as
# root) but must not be: a listing with sizes and times, before and after.
snapshot() { find "$root" -printf '%P %y %m %s %T@\n' | LC_ALL=C sort; }
snapshot >"$WORK/before.txt"
home=$WORK/home
mkdir -p "$home" && mkdir -m 700 "$WORK/runtime"
user=(env -u VANTREL_HOME -u VANTREL_USB_IDS -u VANTREL_USB_SETTINGS -u VANTREL_REGISTRY -u LD_PRELOAD
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
  XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen LC_ALL=C)
socket=$WORK/devsim.sock
"${user[@]}" "$stage/bin/vantrel-devsim" --socket "$socket" --state "$WORK/devsim-state" --restart-ms 200 \
  >"$WORK/devsim.log" 2>&1 &
devsim=$!
trap 'kill "$devsim" 2>/dev/null; wait "$devsim" 2>/dev/null' EXIT
control() { "${user[@]}" "$stage/bin/vantrel-devsim" --socket "$socket" --control "$1"; }
for _ in $(seq 100); do
  control list >/dev/null 2>&1 && break
  sleep 0.1
done
check "the installed vantrel-devsim answers" control list

# Vantrel up to its device choice: it lists the simulated device, is left
# with Cancel, and ends once its window shows.
"${user[@]}" VANTREL_USB="sim:$socket" timeout 60 env LD_PRELOAD="$PROBE" "$stage/bin/vantrel" \
  >"$WORK/vantrel.out" 2>"$WORK/vantrel.err"
status=$?
sed 's/^/    vantrel: /' "$WORK/vantrel.out"
[ "$status" -eq 0 ] || sed 's/^/    vantrel (errors): /' "$WORK/vantrel.err"
check "the installed vantrel started and ended (status $status)" test "$status" -eq 0
check "its device choice lists the simulated device" grep -q '^device: .*2\.71' "$WORK/vantrel.out"
check "its window showed after the device choice" grep -qx 'main window: shown' "$WORK/vantrel.out"
check "its config.xml is the user's copy of the installed one" \
  cmp "$stage/share/vantrel/config.xml" "$home/.local/share/vantrel/config.xml"

# Flashwright with the command line that Vantrel builds: it finds its
# parameter file in the data folder and writes the image into the device.
"${user[@]}" VANTREL_USB="sim:$socket" timeout 120 env LD_PRELOAD="$PROBE" "$stage/bin/flashwright" \
  "LANGUE=English ;device=vantrel;try_both;USBID=1;prg=$HEX;firmware=270" \
  >"$WORK/flashwright.out" 2>"$WORK/flashwright.err"
status=$?
sed 's/^/    flashwright: /' "$WORK/flashwright.out"
[ "$status" -eq 0 ] || sed 's/^/    flashwright (errors): /' "$WORK/flashwright.err"
check "the installed flashwright completed its run (status $status)" test "$status" -eq 0
check "it said so" grep -qx 'box: Programming complete.' "$WORK/flashwright.out"
check "its work files are in the user's folder" test -s "$home/.local/share/vantrel/flashwright/progmem.txt"
runs_new_firmware() {
  control "power-cycle 1" || return 1
  for _ in $(seq 50); do
    control list | grep -q '^1 .*firmware=2\.70 mode=firmware' && return 0
    sleep 0.1
  done
  control list
  return 1
}
check "after a power cycle the device runs the new firmware" runs_new_firmware

snapshot >"$WORK/after.txt"
check "nothing was written into the installation" diff -u "$WORK/before.txt" "$WORK/after.txt"

# --- The Debian package: built from the same build, it holds every installed
# file under /usr, with dependencies from the linked libraries and the
# maintainer scripts.
if "$CPACK" --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1; then
  deb=$(ls "$WORK"/package/vantrel_"$VERSION"_*.deb 2>/dev/null | head -n 1)
else
  deb=
  sed 's/^/    /' "$WORK/cpack.log"
fi
if [ -z "$deb" ]; then
  fail "cpack -G DEB made vantrel_${VERSION}_*.deb"
else
  ok "cpack -G DEB made $(basename "$deb")"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' >"$WORK/deb-paths.txt"
  echo "    the package's files:"
  sed 's/^/      /' "$WORK/deb-paths.txt"
  sed -n 's|^\./usr/||p' "$WORK/deb-paths.txt" | LC_ALL=C sort >"$WORK/deb-files.txt"
  check "the package holds every installed file, under /usr, and no other" \
    diff -u "$WORK/installed.txt" "$WORK/deb-files.txt"
  check "the package is vantrel $VERSION" test "$(dpkg-deb -f "$deb" Package Version)" = "Package: vantrel
Version: $VERSION"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "    Depends: $depends"
  check "its dependencies come from the linked libraries" \
    grep -q 'libqt6widgets6.*libusb-1\.0-0' <<<"$depends"

  # The maintainer scripts reload udev's rules where udev runs, and do
  # nothing elsewhere; a stand-in udevadm first on PATH records the calls.
  dpkg-deb -e "$deb" "$WORK/control"
  mkdir -p "$WORK/fakebin"
  printf '#!/bin/sh\necho "udevadm $*" >>"%s"\n' "$WORK/udevadm.log" >"$WORK/fakebin/udevadm"
  chmod +x "$WORK/fakebin/udevadm"
  if [ -S /run/udev/control ]; then
    expected=$'udevadm control --reload-rules\nudevadm trigger --subsystem-match=usb --action=change'
  else
    expected=
  fi
  for step in "postinst configure" "postrm remove" "postrm purge"; do
    rm -f "$WORK/udevadm.log"
    script=$WORK/control/${step%% *}
    check "$step exits 0" env PATH="$WORK/fakebin:$PATH" sh "$script" ${step#* }
    check "$step reloads udev's rules only where udev runs" \
      test "$(cat "$WORK/udevadm.log" 2>/dev/null)" = "$expected"
  done
  check "the maintainer scripts are executable" test -x "$WORK/control/postinst" -a -x "$WORK/control/postrm"
fi

if [ "$failures" -ne 0 ]; then
  sed 's/^/    vantrel-devsim: /' "$WORK/devsim.log"
  echo "$failures of $checks checks failed (files in $WORK)"
  exit 1
fi
echo "all $checks checks passed"
