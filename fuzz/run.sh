#!/usr/bin/env bash
# Runs the fuzz targets built in build/fuzz (./build.sh fuzz builds them and calls this):
#   fuzz/run.sh SECONDS PARALLEL TARGET...
# Each target's corpus starts from the seeds (the fixtures, the tests' data and our writers' files
# of them) and keeps what it finds in build/fuzz/corpus/TARGET; findings go to
# build/fuzz/findings/TARGET, the log to build/fuzz/logs/TARGET.log. README.md says more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="$1" parallel="$2"
shift 2
out=build/fuzz

# The seed files of a target: those of its format, up to 64 KB (larger ones slow every mutation).
seed_files() {
  local patterns
  case "$1" in
    rtf) patterns='*.rtf' ;;
    docx) patterns='*.docx' ;;
    doc) patterns='*.doc' ;;
    html | sheethtml) patterns='*.html *.htm' ;;
    text) patterns='*.txt *.csv *.rtf' ;;
    xlsx) patterns='*.xlsx' ;;
    xls) patterns='*.xls' ;;
    ods) patterns='*.ods' ;;
    csv) patterns='*.csv *.txt' ;;
    xmlss) patterns='*.xml' ;;
  esac
  local args=() p
  for p in $patterns; do args+=(-o -name "$p"); done
  find /work/shared/fixtures richedit spreadsheet platform apps -type f -size -65k \
    \( -false "${args[@]}" \) 2>/dev/null | sort
}

export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/office-fuzz-bus
export LSAN_OPTIONS="suppressions=$root/platform/testing/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"

# The seeds, copied once (a run drops those that end it): the files of the target's format.
for target in "$@"; do
  mkdir -p "$out/corpus/$target" "$out/findings/$target" "$out/logs"
  [ -d "$out/seeds/$target" ] && continue
  mkdir -p "$out/seeds/$target"
  seed_files "$target" | while read -r f; do cp -n "$f" "$out/seeds/$target/" 2>/dev/null || true; done
  # The hostile tests' slow inputs are timeouts already known.
  find "$out/seeds/$target" \( -name 'slow-*' -o -name 'hang-*' -o -name 'memory-*' \) -delete
  rm -f "$out/seeds/.written"
done
# Then each target once over them, writing our writers' files of them into the other targets' seed
# folders (comparisons off: a seed that our writers change is a finding of the run, not of the seeding).
seed_one() {
  local target="$1" f
  echo "seeding $target"
  for f in "$out/seeds/$target"/*; do
    [ -f "$f" ] || continue
    OFFICE_FUZZ_CHECKS=none OFFICE_FUZZ_WRITE_SEEDS="$out/seeds" timeout 60 "$out/fuzz/fuzz_$target" \
      -timeout=10 -rss_limit_mb=2048 "$f" >>"$out/logs/$target.seeding.log" 2>&1 || true
  done
}
export -f seed_one
export out
if [ ! -e "$out/seeds/.written" ]; then
  printf '%s\n' "$@" | xargs -P "$parallel" -I{} bash -c 'seed_one {}'
  touch "$out/seeds/.written"
fi

# One target for SECONDS: libFuzzer's fork mode runs the target in child processes and goes on
# past a finding (a crash, a timeout or an out-of-memory is kept and the run continues), so a fault
# found at the start, or found again and again, does not end the hour.
run_one() {
  local target="$1" dict=()
  [ -f "fuzz/dictionaries/$target.dict" ] && dict=(-dict="fuzz/dictionaries/$target.dict")
  echo "fuzzing $target for $seconds s (log: $out/logs/$target.log)"
  "$out/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -max_total_time="$seconds" "${dict[@]}" \
    -artifact_prefix="$out/findings/$target/" "$out/corpus/$target" "$out/seeds/$target" \
    >"$out/logs/$target.log" 2>&1 || true
}
export -f run_one
export seconds
printf '%s\n' "$@" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

# What each run did: its last statistics line (coverage, features, corpus, executions a second,
# the children's findings) and the findings kept.
for target in "$@"; do
  last="$(grep -aE '^#[0-9]+.*cov:' "$out/logs/$target.log" | tail -1 | sed 's/^#[0-9]*[[:space:]]*//' || true)"
  findings="$(find "$out/findings/$target" -type f | wc -l)"
  echo "$target: ${last:-no statistics (see $out/logs/$target.log)}; findings kept: $findings"
done
