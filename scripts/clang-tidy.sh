#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the program's sources (src/), with the
# compile commands of the build directory named, or of build-tidy/, configured here (configuring
# is enough: clang-tidy parses, it does not build). Every finding of an enabled check is an error
# (WarningsAsErrors in .clang-tidy) and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh clang-tidy
build="${1:-build-tidy}"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The build's own flags are GCC's; clang-tidy parses with clang, which does not know them all.
run-clang-tidy -p "$build" -quiet -j"$(nproc)" -extra-arg=-Wno-unknown-warning-option \
  "^$PWD/src/.*\\.cpp\$"
