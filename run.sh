#!/usr/bin/env bash
# Installs what is missing, builds, and starts KVR-4100 Desktop connected to the unit emulator.
#   ./run.sh                 the program talks to kvr4100-emulator on a pseudo-terminal
#   ./run.sh --no-emulator   the program scans the real serial ports
# Any further arguments go to the emulator (e.g. --edition kestrel, --firmware 27).
set -euo pipefail
cd "$(dirname "$0")"

use_emulator=1
if [ "${1:-}" = "--no-emulator" ]; then
  use_emulator=0
  shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session." >&2
  exit 1
fi

echo "run.sh: checking the Debian packages the build needs"
scripts/install-deps.sh
echo "run.sh: configuring build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what is run here; ./test.sh builds the tests and benchmarks too.
echo "run.sh: building kvr4100-desktop and kvr4100-emulator (the first build takes a few minutes)"
cmake --build build -j"$(nproc)" --target kvr4100-desktop kvr4100-emulator

if [ "$use_emulator" -eq 0 ]; then
  echo "run.sh: starting kvr4100-desktop on the serial ports of this machine"
  exec build/src/kvr4100-desktop
fi

work_dir=$(mktemp -d)
emulator_pid=
trap '[ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null; rm -rf "$work_dir"' EXIT
build/emulator/kvr4100-emulator "$@" >"$work_dir/device" &
emulator_pid=$!
device=
for _ in $(seq 50); do
  device=$(head -n 1 "$work_dir/device" 2>/dev/null || true)
  [ -n "$device" ] && break
  kill -0 "$emulator_pid" 2>/dev/null || { echo "run.sh: the emulator did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$device" ] || { echo "run.sh: the emulator did not report its device" >&2; exit 1; }
echo "run.sh: starting kvr4100-desktop with an emulated KVR-4100 on $device"
build/src/kvr4100-desktop --port "$device"
