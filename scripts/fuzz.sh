#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang, AddressSanitizer and UBSan (the "fuzz"
# preset, in build-fuzz/) and runs each on its seeds for a bounded time: KVR_FUZZ_SECONDS each
# (default 5). A failing target leaves its input in build-fuzz/fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --fuzz
seconds="${KVR_FUZZ_SECONDS:-5}"
extra=()
if command -v ccache >/dev/null; then
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz -DKVR_FUZZ_SECONDS="$seconds" "${extra[@]}"
cmake --build --preset fuzz -j"$(nproc)"
ctest --preset fuzz -j"$(nproc)"
