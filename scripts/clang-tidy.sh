#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over src/ and emulator/, using the compile
# commands of a configured build folder (default: build). Any warning of an enabled check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "No $build/compile_commands.json: configure the build first." >&2
  exit 1
fi
# The moc files the build generates include the headers again; the build must have run once.
mapfile -t files < <(git ls-files 'src/*.cpp' 'emulator/*.cpp')
jobs="${KVR_TIDY_JOBS:-2}"
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*'
