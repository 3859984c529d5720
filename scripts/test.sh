#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#   scripts/test.sh              the plain build in build/ (what CI runs)
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer
#                                build in build-sanitize/, then the whole suite
# JOBS sets the parallel compile and test jobs of the sanitizer run (default 4:
# it is heavy on memory).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "${1:-}" = "--sanitize" ]; then
  "$here/scripts/setup.sh" --no-build
  jobs="${JOBS:-4}"
  build="$here/build-sanitize"
  flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
  # -O1 with line tables only: readable reports at a fraction of the
  # compile time of full debug information.
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANT_SANITIZER_RUN=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build "$build" -j"$jobs"
  supp="$here/scripts/sanitize"
  # strict_string_checks stays off: it flags legal strndup calls inside
  # libxkbcommon when Qt starts under Xvfb.
  # Every finding fails its test; only the third-party leaks listed (and
  # explained) in the suppression files are let through.
  export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=2:abort_on_error=0:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  cd "$build"
  ctest --output-on-failure -j"$jobs"
  exit
fi

"$here/scripts/setup.sh"
cd "$here/build"
ctest --output-on-failure -j"$(nproc)"
