#!/usr/bin/env bash
# Renders the README's picture of the window: the program itself, offscreen, connected to the unit
# emulator, with a short history list. Run after building (./run.sh or ./test.sh).
#   scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]     defaults: build docs/screenshot.png
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=${2:-docs/screenshot.png}
for program in "$build/src/kvr4100-desktop" "$build/emulator/kvr4100-emulator"; do
  [ -x "$program" ] || { echo "screenshot.sh: $program is not built (run ./run.sh first)" >&2; exit 1; }
done

work_dir=$(mktemp -d)
emulator_pid=
trap '[ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null; rm -rf "$work_dir"' EXIT
"$build/emulator/kvr4100-emulator" --edition summit >"$work_dir/device" &
emulator_pid=$!
device=
for _ in $(seq 50); do
  device=$(head -n 1 "$work_dir/device" 2>/dev/null || true)
  [ -n "$device" ] && break
  sleep 0.1
done
[ -n "$device" ] || { echo "screenshot.sh: the emulator did not report its device" >&2; exit 1; }

# A private configuration folder, so the user's own history is neither shown nor changed.
mkdir -p "$work_dir/config"
printf '%s\n' 'ColorBars75,,,,' 'GSWindow50,,,,' 'GrayField%,50,,,' 'ColorWindow8b,,235,16,16' \
  >"$work_dir/config/KVR-4100 Desktop.pref"
mkdir -p "$(dirname "$output")"
XDG_CONFIG_HOME="$work_dir/config" KVR_SCREENSHOT="$output" \
  "$build/src/kvr4100-desktop" -platform offscreen --port "$device"
echo "screenshot.sh: wrote $output"
