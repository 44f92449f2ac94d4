#!/bin/sh
# A timed monkey run of the real program: N random events (default 10^6) from a fresh profile,
# headless. Prints the program's summary line and the events and frames per second of wall time.
#
#   scripts/monkey-bench.sh [EVENTS [SEED [PROGRAM [PROFILE]]]]     (PROFILE: fresh or rich)
#
# The summary gives the resident memory at the start, when the last new screen was first seen and
# at the end; once every screen has been seen it should stay within a few MiB.
set -eu

events=${1:-1000000}
seed=${2:-1}
program=${3:-"$(dirname "$0")/../build/game/zembrak"}
profile=${4:-fresh}

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

start=$(date +%s.%N)
status=0
summary=$(SDL_AUDIODRIVER=dummy "$program" --monkey "$events" --seed "$seed" --monkey-profile "$profile" --data-dir "$data") || status=$?
end=$(date +%s.%N)

echo "$summary"
echo "$summary" | awk -v start="$start" -v end="$end" '
    /^monkey:/ {
        for (i = 1; i <= NF; ++i) {
            if ($(i + 1) == "events,") fed = $i
            if ($(i + 1) == "frames,") frames = $i
        }
        seconds = end - start
        printf "monkey bench: %.1f s, %.0f events/s, %.0f frames/s\n", seconds, fed / seconds, frames / seconds
    }'
exit "$status"
