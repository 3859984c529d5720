#!/usr/bin/env bash
# Clean-build benchmark: configures a new build folder and builds it with a
# cold ccache (a private, empty cache), timing two cases against the targets:
#   program  the program alone (program, plug-ins, libraries, simulators:
#            what scripts/run.sh builds) on 8 jobs         target 300 s
#   all      the whole tree with its tests on 2 cores
#            (taskset -c 0,1, 2 jobs)                         target 1800 s
# After each build it prints the summary of ninja's log (compile seconds
# summed, longest steps, critical path).
#   bench/build/clean_build.sh [program|all|both]   (default both)
# Run it on an otherwise idle machine: figures from a loaded one say nothing.
# ALL_CORES=list pins the "all" case to other cores than 0,1 (when other
# jobs hold those).
# KEEP_LOG_DIR=folder keeps each case's .ninja_log there (as NAME.ninja_log)
# for summing steps by kind afterwards.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
what="${1:-both}"
work="$(mktemp -d /tmp/orvant-clean-build.XXXXXX)"
trap 'rm -rf "$work"' EXIT
program_targets=(orvant Tracebook segmora orvant-netcam-sim)

run_case() {
  local name="$1" jobs="$2" cores="$3" target="$4"
  shift 4
  local build="$work/build-$name"
  # A new, empty cache: nothing of an earlier build is reused.
  export CCACHE_DIR="$work/ccache-$name"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local start end
  start=$(date +%s%N)
  taskset -c "$cores" cmake --build "$build" -j"$jobs" "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; echo "build failed"; exit 1; }
  end=$(date +%s%N)
  printf '\n== %s: %d s on %s job(s), cores %s (target %s s)\n' "$name" \
    $(((end - start) / 1000000000)) "$jobs" "$cores" "$target"
  python3 "$here/bench/build/ninja_log_summary.py" "$build" --top 8
  if [ -n "${KEEP_LOG_DIR:-}" ]; then cp "$build/.ninja_log" "$KEEP_LOG_DIR/$name.ninja_log"; fi
  rm -rf "$build" "$CCACHE_DIR"
}

if [ "$what" = program ] || [ "$what" = both ]; then
  run_case program 8 0-7 300 --target "${program_targets[@]}"
fi
if [ "$what" = all ] || [ "$what" = both ]; then
  run_case all 2 "${ALL_CORES:-0,1}" 1800
fi
