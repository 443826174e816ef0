#!/usr/bin/env bash
# A clean configure and build of both presets, as CI does them, with JOBS
# parallel compilers (default 2) and the compiler cache off: prints each
# preset's wall time, CPU time and its ten slowest units (from .ninja_log).
# The trees go to build/bench-<preset> and are removed first. It measures;
# it never fails.
#
#   bench/build_time.sh [JOBS]
set -u
cd "$(dirname "$0")/.."
jobs="${1:-2}"
export CCACHE_DISABLE=1
total_wall=0 total_cpu=0 result=""
mkdir -p build
for preset in default sanitize; do
  dir="build/bench-$preset"
  rm -rf "$dir"
  # As scripts/test does: the normal build leaves out the tests that the
  # sanitizer build runs, and the sanitizer build links its generated code.
  options=()
  [[ "$preset" == default ]] && options=(-DVELMORA_UNIT_TESTS=OFF)
  [[ "$preset" == sanitize && "$result" == built ]] && options=(-DVELMORA_GENERATED_FROM="$PWD/build/bench-default")
  start=$(date +%s.%N)
  # `times` (the user and system time of this shell's children) runs in
  # this shell, so through a file rather than a pipe.
  times >"build/.bench-times-before"
  if cmake --preset "$preset" -B "$dir" "${options[@]}" >"build/bench-$preset.log" 2>&1 &&
     cmake --build "$dir" -j "$jobs" >>"build/bench-$preset.log" 2>&1; then
    result=built
  else
    result="FAILED (see build/bench-$preset.log)"
  fi
  times >"build/.bench-times-after"
  wall=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f", e - s }')
  cpu=$(awk 'function sec(x,  m) { m = x; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", x); sub(/s$/, "", x); return m * 60 + x }
             FNR == 2 { t[FILENAME] = sec($1) + sec($2) }
             END { for (f in t) if (f ~ /after/) a = t[f]; else b = t[f]; printf "%.0f", a - b }' \
        "build/.bench-times-before" "build/.bench-times-after")
  echo "build_time ($preset, $jobs jobs): $result in $wall s wall, $cpu s CPU"
  scripts/build-report "$dir"
  total_wall=$((total_wall + wall)) total_cpu=$((total_cpu + cpu))
done
echo "build_time (both presets, $jobs jobs): $total_wall s wall, $total_cpu s CPU"
exit 0
