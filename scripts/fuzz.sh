#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each from a copy of its seed corpus, with its regression
# inputs beside it. Fails on any finding (a crash, a leak, a time-out, a broken invariant); the
# input that found it is kept in <build>/fuzz-findings/<Target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: 30 seconds each, every target)
# The build folder is build-fuzz, or $FUZZ_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build=${FUZZ_BUILD:-build-fuzz}

# clang with its libFuzzer runtime (Debian 12: clang 14).
bash scripts/setup.sh clang-14 libclang-rt-14-dev
cxx=$(command -v clang++-14 || command -v clang++)

# A build folder made with another compiler is configured afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
      -DRVNP4_FUZZ=ON -DRVNP4_BUILD_TESTS=OFF
cmake --build "$build" --parallel --target fuzz-targets

targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in "$build"/bin/*Fuzz; do targets+=("$(basename "${program%Fuzz}")"); done
fi

work="$build/fuzz-work"
findings="$build/fuzz-findings"
rm -rf "$work"
mkdir -p "$work"
"$build/bin/corpus-gen" "$work/seeds" "${targets[@]}" >/dev/null

failed=()
for target in "${targets[@]}"; do
  corpus="$work/corpus/$target"
  mkdir -p "$corpus" "$findings/$target"
  cp "$work/seeds/$target"/* "$corpus"/
  # New inputs go to the first folder; the regression inputs are read, never written.
  folders=("$corpus")
  regressions="tests/fuzz/regressions/$target"
  if [ -d "$regressions" ] && compgen -G "$regressions/*" >/dev/null; then folders+=("$regressions"); fi
  log="$work/$target.log"
  if "$build/bin/${target}Fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/$target/" "${folders[@]}" >"$log" 2>&1; then
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: $runs executions, ${done_line#*DONE }"
  else
    failed+=("$target")
    echo "$target: FINDING (input kept in $findings/$target/)"
    grep -E -A 12 'invariant broken|ERROR: |runtime error|Test unit written' "$log" | head -60 || tail -40 "$log"
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found something in: ${failed[*]}"
  exit 1
fi
