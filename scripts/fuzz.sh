#!/usr/bin/env bash
# Builds the fuzz programs (clang, libFuzzer, ASan + UBSan) in build-fuzz/ and runs each for SECONDS
# (default 60), several at once, with bounded memory. Any crashing input is kept under
# build-fuzz/findings/<target>/ until removed (the corpus grows in build-fuzz/corpus/<target>/ from run to run).
# Exits non-zero when a target found something.
#
#   scripts/fuzz.sh [SECONDS]                  every target
#   FUZZ_TARGETS="tmx plist" scripts/fuzz.sh   only those
#   FUZZ_JOBS=6 (targets at once), FUZZ_RSS_MB=2048, FUZZ_MALLOC_MB=1024, FUZZ_BUILD=build-fuzz
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-60}
JOBS=${FUZZ_JOBS:-$(( $(nproc) > 6 ? 6 : $(nproc) ))}
RSS_MB=${FUZZ_RSS_MB:-2048}
MALLOC_MB=${FUZZ_MALLOC_MB:-1024}
BUILD=${FUZZ_BUILD:-build-fuzz}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac

# The build itself runs the asset generator, which is built with the sanitizers too.
export ASAN_OPTIONS=detect_leaks=0
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DZEMBRAK_FUZZ=ON -DZEMBRAK_TESTS=OFF -DZEMBRAK_BENCH=OFF >/dev/null \
  || { echo "fuzz.sh: cmake failed" >&2; exit 2; }
nice cmake --build "$BUILD" --target fuzz_programs -j"$(( JOBS > 4 ? 4 : JOBS ))" >"$BUILD/build.log" 2>&1 \
  || { tail -30 "$BUILD/build.log"; echo "fuzz.sh: build failed (see $BUILD/build.log)" >&2; exit 2; }

# Leaks are findings; UBSan stops at the first report, and the one suppression names RapidJSON's stack.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/fuzz/ubsan.supp
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run_target() {  # NAME DICT SEED-GLOBS...
  local name=$1 dict=$2
  shift 2
  local corpus="$BUILD/corpus/$name" seeds="$BUILD/seeds/$name" findings="$BUILD/findings/$name"
  mkdir -p "$corpus" "$seeds" "$findings"
  local pattern file
  for pattern in "$@"; do
    for file in ${pattern/#BUILD\//$BUILD/}; do
      [ -f "$file" ] && cp "$file" "$seeds/$(echo "${file#"$ROOT"/}" | tr / _)"
    done
  done
  # One worker process (-fork=1) that is restarted after a finding, so that a target keeps fuzzing for
  # its whole time and every finding is kept, not only the first.
  local args=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
              -max_total_time="$SECONDS_EACH" -rss_limit_mb="$RSS_MB" -malloc_limit_mb="$MALLOC_MB"
              -timeout=20 -max_len=65536 -artifact_prefix="$findings/")
  [ "$dict" != - ] && args+=(-dict="$ROOT/fuzz/dict/$dict")
  (cd "$findings" && "$BUILD/fuzz/fuzz_$name" "${args[@]}" "$corpus" "$seeds") >"$BUILD/logs/$name.log" 2>&1
  local status=$?
  local last found
  last=$(grep -E '^#[0-9]+' "$BUILD/logs/$name.log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -eq 0 ] && [ "$found" -eq 0 ]; then
    echo "$name: ok; last: ${last:-none}"
    return 0
  fi
  echo "$name: $found FINDING(S) (exit $status); last: ${last:-none}; see $BUILD/logs/$name.log and $findings/"
  return 1
}

mkdir -p "$BUILD/logs"
declare -a lines=()
while read -r name dict seeds; do
  case "$name" in ''|'#'*) continue ;; esac
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  lines+=("$name $dict $seeds")
done <fuzz/targets.txt

failed=0
running=0
pids=()
for line in "${lines[@]}"; do
  # shellcheck disable=SC2086
  run_target $line &
  pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

if [ $failed -ne 0 ]; then
  echo "fuzz.sh: findings kept under $BUILD/findings/" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
