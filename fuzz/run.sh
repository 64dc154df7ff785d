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

# The seed files of a target: those of its format, up to 256 KB (larger ones slow every mutation).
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
  find /work/shared/fixtures richedit spreadsheet platform apps -type f -size -257k \
    \( -false "${args[@]}" \) 2>/dev/null | sort
}

export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/office-fuzz-bus
export LSAN_OPTIONS="suppressions=$root/platform/testing/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"

# The seeds: the files, then each target once over them writing our writers' files of them into
# the other targets' seed folders.
for target in "$@"; do
  mkdir -p "$out/seeds/$target" "$out/corpus/$target" "$out/findings/$target" "$out/logs"
  seed_files "$target" | while read -r f; do cp -n "$f" "$out/seeds/$target/" 2>/dev/null || true; done
done
# (comparisons off: a seed that our writers change is a finding of the run, not of the seeding).
seed_one() {
  local target="$1" f
  echo "seeding $target"
  for f in "$out/seeds/$target"/*; do
    OFFICE_FUZZ_CHECKS=none OFFICE_FUZZ_WRITE_SEEDS="$out/seeds" timeout 60 "$out/fuzz/fuzz_$target" \
      -timeout=10 -rss_limit_mb=2048 "$f" >>"$out/logs/$target.seeding.log" 2>&1 || true
  done
}
export -f seed_one
export out
if [ ! -e "$out/seeds/.written" ]; then
  for target in rtf docx doc html text xlsx xls ods csv xmlss sheethtml; do mkdir -p "$out/seeds/$target"; done
  printf '%s\n' "$@" | xargs -P "$parallel" -I{} bash -c 'seed_one {}'
  touch "$out/seeds/.written"
fi

# One target for SECONDS: forked jobs, so that a finding is kept and the run goes on.
run_one() {
  local target="$1"
  local dict=()
  [ -f "fuzz/dictionaries/$target.dict" ] && dict=(-dict="fuzz/dictionaries/$target.dict")
  echo "fuzzing $target for $seconds s (log: $out/logs/$target.log)"
  "$out/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" "${dict[@]}" \
    -artifact_prefix="$out/findings/$target/" "$out/corpus/$target" "$out/seeds/$target" \
    >"$out/logs/$target.log" 2>&1 || true
}
export -f run_one
export seconds
printf '%s\n' "$@" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

# What each run did: its last statistics line and the findings kept.
for target in "$@"; do
  last="$(grep -E '^#[0-9]+: cov:' "$out/logs/$target.log" | tail -1 || true)"
  findings="$(find "$out/findings/$target" -type f | wc -l)"
  echo "$target: ${last:-no statistics (see $out/logs/$target.log)}; findings kept: $findings"
done
