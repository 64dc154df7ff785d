#!/usr/bin/env bash
# One entry point for everything:
#   build.sh deps|build|test|test-plain|interop|run vellumo|tabulara [file]|bench|check-growth|
#            check-format|check-qt-line|check-floors|tidy [--fix] FILES|slowest [N [DIR]]|
#            inline-weight [N [DIR]]|fuzz [TARGET] [SECONDS]
# (docs/build.md says what each does and what a cold run costs.)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

packages=(
  cmake ninja-build ccache g++ pkg-config clang-format lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n
  libicu-dev libxml2-dev libzip-dev nettle-dev libpcre2-dev
  libhunspell-dev hunspell hunspell-ru hunspell-en-us hyphen-en-us hyphen-ru
  libjpeg62-turbo-dev zlib1g-dev libfontconfig-dev
  fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei
  xvfb xauth poppler-utils
  xdotool xclip x11-apps x11-xkb-utils
  python3
  locales
)

available_memory_kb() {
  awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true
}

# Parallel jobs: one per core, and no more than one per 3 GB of available memory (a unity batch of
# the engine takes up to 3.3 GB in the sanitizer build), unless JOBS says otherwise.
default_jobs() {
  local cores memory_kb
  cores="$(nproc)"
  memory_kb="$(available_memory_kb)"
  if [ -n "$memory_kb" ]; then
    local by_memory=$((memory_kb / (3 * 1024 * 1024)))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$cores" ] && cores="$by_memory"
  fi
  echo "$cores"
}
jobs="${JOBS:-$(default_jobs)}"

# Sources per unity batch of the sanitizer build, "LIBRARY TEST", chosen with the job count.
# Larger batches parse the shared headers and generate their inline code fewer times (9 % less
# CPU), but take more memory: a batch of 32 engine sources peaks at 4.7 GiB against 3.1 GiB for 16.
# Where each job's share of the available memory is 8 GiB or more (few cores and much memory, as
# CI's 2 cores and 24 GB), the batches double, which leaves room for the linker and the system
# beside them; elsewhere they stay at the sizes that fit 3 GB a job. docs/build.md has the figures.
large_batch_job_kb=$((8 * 1024 * 1024))
unity_batch_sizes() {
  # UNITY_BATCHES="LIBRARY TEST" pins the sizes, so that builds side by side on one machine (whose
  # free memory moves as they run) keep one size and share the compiler cache.
  if [ -n "${UNITY_BATCHES:-}" ]; then
    echo "$UNITY_BATCHES"
    return
  fi
  local memory_kb
  memory_kb="$(available_memory_kb)"
  if [ -n "$memory_kb" ] && [ $((memory_kb / jobs)) -ge "$large_batch_job_kb" ]; then
    echo "32 64"
  else
    echo "16 32"
  fi
}

# Installs those of the Debian packages named that are missing (apt-get only then).
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

deps() {
  install_missing "${packages[@]}"
  russian_locale
}

# Our users' desktops run under ru_RU.UTF-8, and the tests that write files under it need the
# locale compiled: a fresh Debian has only C.UTF-8. Generated once; later runs find it.
russian_locale() {
  grep -qix 'ru_RU[.]utf-\?8' <<<"$(locale -a 2>/dev/null)" && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Generating the ru_RU.UTF-8 locale"
  if grep -q '^[#[:space:]]*ru_RU[.]UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^[#[:space:]]*\(ru_RU[.]UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen
}

ccache_env() {
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # The test binaries compile against one precompiled header; ccache caches such compiles only
  # with this sloppiness (the header holds GoogleTest and the standard library alone).
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
}

configure() {  # configure DIR BUILD_TYPE EXTRA...
  local dir="$1" type="$2"
  shift 2
  ccache_env
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
}

build() {
  # The benchmarks compile here too (not linked, not run), so that a change that breaks one shows
  # at once; `bench` links and runs them.
  local library_batch test_batch
  read -r library_batch test_batch <<<"$(unity_batch_sizes)"
  configure build/debug Debug -DOFFICE_SANITIZE=ON -DOFFICE_WERROR=ON -DOFFICE_BENCH=ON -DOFFICE_BENCH_LINK=OFF \
    -DOFFICE_UNITY_BATCH_SIZE="$library_batch" -DOFFICE_TEST_UNITY_BATCH_SIZE="$test_batch"
  echo "build/debug: $jobs jobs, unity batches of $library_batch sources (tests $test_batch)"
  cmake --build build/debug -j "$jobs"
}

run_tests() {
  deps
  check_one_definition
  build
  export QT_QPA_PLATFORM=offscreen
  # A first run knows no test's length and would start them in the order they are declared, the
  # longest (the programs' end-to-end tests, the DOC damage tests) last: seed CTest's record of
  # lengths so that they start first. Later runs keep what they measure.
  local costs=build/debug/Testing/Temporary/CTestCostData.txt
  if [ ! -s "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp platform/testing/ctest-costs.txt "$costs"
  fi
  ctest --test-dir build/debug --output-on-failure -j "$jobs"
}

# The tests again in a Debug build without the sanitizers (build/plain), with the library's
# assertions and warnings as errors. The sanitizers' allocator holds a freed block back for a
# while, so a read through a kept pointer is reported there; glibc's hands the same address to the
# next allocation of its size, so a check that compares addresses passes wrongly and a read of
# freed memory finds another object's bytes. Each allocator hides what the other shows.
test_plain() {
  deps
  local library_batch test_batch costs=build/plain/Testing/Temporary/CTestCostData.txt
  read -r library_batch test_batch <<<"$(unity_batch_sizes)"
  configure build/plain Debug -DOFFICE_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1 -D_GLIBCXX_ASSERTIONS" \
    -DOFFICE_UNITY_BATCH_SIZE="$library_batch" -DOFFICE_TEST_UNITY_BATCH_SIZE="$test_batch"
  echo "build/plain: $jobs jobs, unity batches of $library_batch sources (tests $test_batch)"
  cmake --build build/plain -j "$jobs"
  [ -s "$costs" ] || { mkdir -p "$(dirname "$costs")"; cp platform/testing/ctest-costs.txt "$costs"; }
  QT_QPA_PLATFORM=offscreen ctest --test-dir build/plain --output-on-failure -j "$jobs"
}

# Interoperability with LibreOffice: installs its headless writer and calc, builds, and runs the
# tests labelled "interop" (our files opened and re-saved by soffice, its files opened by us).
# Without soffice those tests skip with a message, so `test` runs them only where it is present.
interop() {
  deps
  install_missing libreoffice-writer-nogui libreoffice-calc-nogui
  build
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir build/debug --output-on-failure -L interop
}

run_program() {
  local which="${1:-}"
  shift || true
  local target
  case "$which" in
    vellumo) target=Vellumo ;;
    tabulara) target=Tabulara ;;
    *) echo "usage: build.sh run vellumo|tabulara [file]" >&2; exit 2 ;;
  esac
  deps
  configure build/release Release -DOFFICE_TESTS=OFF
  # Ninja's own list: `cmake --build --target help` names only a few utility targets with Ninja.
  if ! ninja -C build/release -t targets all | grep -q "^$target:"; then
    echo "$which is not built yet: this tree has no $target program." >&2
    exit 1
  fi
  cmake --build build/release -j "$jobs" --target "$target"
  exec "$(find build/release -type f -name "$target" -perm -u+x | head -1)" "$@"
}

bench() {
  deps
  configure build/bench Release -DOFFICE_BENCH=ON -DOFFICE_TESTS=OFF -DCMAKE_CXX_FLAGS_RELEASE=-O2
  cmake --build build/bench -j "$jobs"
  # The benchmarks that count pages measure with the test run's fonts.
  export FONTCONFIG_FILE="$root/build/bench/fonts/fonts.conf" QT_QPA_PLATFORM=offscreen
  local found=0
  for b in build/bench/bench/*_bench; do
    [ -x "$b" ] || continue
    found=1
    echo "== $b"
    "$b" "$@"
  done
  [ $found -eq 1 ] || echo "no benchmarks built"
}

# Coverage-guided fuzzing of every reader (fuzz/README.md): clang's libFuzzer under the sanitizers
# in build/fuzz, a build of its own that CI does not make. Runs TARGET (all of them, JOBS at a
# time, without one) for SECONDS (60) each; installs clang's fuzzer runtime as `interop` does soffice.
fuzz() {
  local all=(rtf docx doc html text xlsx xls ods csv xmlss sheethtml) targets seconds=60
  [[ "${1:-}" =~ ^[0-9]+$ ]] && set -- "" "$1"
  [ -n "${1:-}" ] && targets=("$1") || targets=("${all[@]}")
  [ -n "${2:-}" ] && seconds="$2"
  [[ " ${all[*]} " == *" ${targets[0]} "* ]] || { echo "fuzz targets: ${all[*]}" >&2; exit 2; }
  deps
  install_missing clang libclang-rt-14-dev
  configure build/fuzz Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DOFFICE_SANITIZE=ON \
    -DOFFICE_FUZZ=ON -DOFFICE_TESTS=OFF
  cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
  fuzz/run.sh "$seconds" "$([ "$jobs" -lt ${#targets[@]} ] && echo "$jobs" || echo ${#targets[@]})" "${targets[@]}"
}

# Every two-size benchmark case: ten times the input may cost about fifteen times, no more.
check_growth() {
  bench --benchmark_list_tests=true >/dev/null  # builds them, and sets the fonts as bench does
  python3 .ci/check-growth.py --run build/bench/bench/*_bench -- "$@"
}

# The tracked C++ sources, or every one under the root outside a git checkout.
cxx_sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.h' '*.cpp'
  else
    find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0
  fi
}

# Fails, naming each file and line, when a source differs from what .clang-format makes of it.
check_format() {
  if cxx_sources | xargs -0 -r clang-format --dry-run --Werror; then
    echo "formatting: every source matches .clang-format"
  else
    echo "formatting: the files above differ from .clang-format (fix with: clang-format -i FILE)" >&2
    return 1
  fi
}

# Only these folders see Qt: the graphics, UI, system and printing layers, the programs and the
# qt/ half of a library. Every other source is plain C++ that tests run without the toolkit.
qt_folders='^(platform/(graphics|ui|system|printing/qt)/|apps/)|(^|/)qt/'
qt_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Qt[A-Za-z]*/)?(Q[A-Za-z0-9_]+|q[a-z0-9_]+[.]h)[>"]'

# Fails, naming each file and line, when a source outside those folders includes a Qt header or
# one of our headers that brings one in (directly or through another of ours).
check_qt_line() {
  local sources outside qt_headers grown found
  sources="$(cxx_sources | tr '\0' '\n' | sed 's|^[.]/||')"
  outside="$(grep -Ev "$qt_folders" <<<"$sources" || true)"
  # Our headers that bring Qt in: those that include it, then those that include one of them.
  qt_headers="$(grep '[.]h$' <<<"$sources" | xargs -r grep -lE "$qt_include" | sort -u || true)"
  while [ -n "$qt_headers" ]; do
    grown="$( (grep '[.]h$' <<<"$sources" | xargs -r grep -lF -e "$(sed 's|.*|"&"|' <<<"$qt_headers")"
      echo "$qt_headers") | sort -u)"
    [ "$grown" = "$qt_headers" ] && break
    qt_headers="$grown"
  done
  found="$(xargs -r grep -nE "$qt_include" <<<"$outside" || true)"
  if [ -n "$qt_headers" ]; then
    found+="$(printf '\n%s' "$(xargs -r grep -nF -e "$(sed 's|.*|"&"|' <<<"$qt_headers")" <<<"$outside" |
      grep -E ':[0-9]+:[[:space:]]*#[[:space:]]*include' || true)")"
  fi
  found="$(sed '/^$/d' <<<"$found")"
  if [ -n "$found" ]; then
    echo "$found" >&2
    echo "qt line: the files above include Qt outside platform/graphics, ui, system, printing/qt, apps/ and qt/" >&2
    return 1
  fi
  echo "qt line: no source outside the Qt folders includes Qt"
}

# The floors of the tree: platform includes nothing of the engines or the programs, the rich-text
# engine nothing of the spreadsheet or the programs, the spreadsheet nothing of the programs. Test
# support stands next to what it drives (richedit/testing, spreadsheet/testing), not in platform.
check_floors() {
  local sources found="" floor above
  sources="$(cxx_sources | tr '\0' '\n' | sed 's|^[.]/||')"
  for floor in "platform:richedit|spreadsheet|apps" "richedit:spreadsheet|apps" "spreadsheet:apps"; do
    above="${floor#*:}"
    found+="$(grep "^${floor%%:*}/" <<<"$sources" |
      xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($above)/" || true)"$'\n'
  done
  found="$(sed '/^$/d' <<<"$found")"
  # A folder's tests/ belongs to its own test binary: what the tests of two folders share lives in
  # a testing folder (platform/testing, richedit/testing, spreadsheet/testing, apps/common/testing),
  # so that no test reaches into another's and no helper is copied. A file under X/tests/ may
  # include X/tests/...; any other include of a .../tests/ path is reported.
  local reaching
  reaching="$(xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?tests/' <<<"$sources" |
    awk '{ if (match($0, /"([^"]*\/)?tests\//)) {
             tests = substr($0, RSTART + 1, RLENGTH - 1)
             if (index($0, tests) != 1) print
           } }' || true)"
  local failed=0
  if [ -n "$found" ]; then
    echo "$found" >&2
    echo "floors: the files above include a folder that stands above their own" >&2
    failed=1
  fi
  if [ -n "$reaching" ]; then
    echo "$reaching" >&2
    echo "floors: the files above include another folder's tests/ (move what they share into a testing folder)" >&2
    failed=1
  fi
  [ "$failed" = 0 ] || return 1
  echo "floors: every source includes only its own floor and those below, and no other folder's tests/"
}

# Two classes (or enumerations, or inline functions) of one name in one program share one vtable
# and one copy of each inline member, whichever the link order keeps: fails naming both places.
check_one_definition() {
  python3 .ci/one-definition.py "$root"
}

# Calls that pass two or more literal flags (true, false) without naming them, in the files and
# folders given and the headers under them, counted per call (.ci/named-flags.py says how they are
# found: clang-tidy's bugprone-argument-comment, and clang-query for the calls of lambdas and the
# standard functions that hand arguments on, as make_unique); `tidy --fix FILES` writes the names
# in (/*AName=*/true). A single flag (SetVisible(false)) reads well enough alone. The compile
# commands come from a file-by-file configuration in build/tidy, never built.
tidy() {
  local fix=()
  [ "${1:-}" = "--fix" ] && { fix=(--fix); shift; }
  [ $# -gt 0 ] || { echo "usage: build.sh tidy [--fix] FILE|FOLDER..." >&2; exit 2; }
  cmake -S . -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOFFICE_UNITY=OFF -DOFFICE_TESTS=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  python3 .ci/named-flags.py "${fix[@]}" "$root" build/tidy "$jobs" "$@"
}

# The slowest build steps of the last build in DIR (build/debug by default), from ninja's log;
# a unity batch is listed with the sources it compiles.
slowest() {
  local count="${1:-20}" dir="${2:-build/debug}"
  local log="$dir/.ninja_log"
  [ -f "$log" ] || { echo "no $log: build first (./build.sh build)" >&2; exit 1; }
  # The log gains a line per step and build; an output's last line holds its latest time.
  local steps
  steps="$(awk -F '\t' '!/^#/ { ms[$4] = $2 - $1 } END { for (o in ms) printf "%d\t%s\n", ms[o], o }' "$log" |
    sort -rn)"
  head -n "$count" <<<"$steps" | while IFS=$'\t' read -r ms output; do
    awk -v ms="$ms" -v o="$output" 'BEGIN { printf "%7.1f s  %s\n", ms / 1000, o }'
    if [[ "$output" == */Unity/*.o && -f "$dir/${output%.o}" ]]; then
      sed -n 's|^#include "'"$root"'/\(.*\)"$|             \1|p' "$dir/${output%.o}"
    fi
  done
  awk -F '\t' '{ t += $1 } END { printf "all %d steps: %.1f s\n", NR, t / 1000 }' <<<"$steps"
}

# The inline and template functions that most unity batches of the last build in DIR
# (build/debug by default) generate again, weighted by the bytes all batches emit for them: where
# moving a body into its .cpp, or instantiating a template once, saves the most code generation.
inline_weight() {
  local count="${1:-30}" dir="${2:-build/debug}"
  python3 .ci/inline-weight.py --top "$count" "$dir"
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build ;;
  test) run_tests ;;
  test-plain) test_plain ;;
  interop) interop ;;
  run) shift; run_program "$@" ;;
  bench) shift; bench "$@" ;;
  check-growth) shift; check_growth "$@" ;;
  check-format) check_format ;;
  check-qt-line) check_qt_line ;;
  check-floors) check_floors ;;
  check-one-definition) check_one_definition ;;
  tidy) shift; tidy "$@" ;;
  slowest) shift; slowest "$@" ;;
  inline-weight) shift; inline_weight "$@" ;;
  fuzz) shift; fuzz "$@" ;;
  *) echo "usage: build.sh deps|build|test|test-plain|interop|run vellumo|tabulara [file]|bench|check-growth|check-format|check-qt-line|check-floors|check-one-definition|tidy [--fix] FILES|slowest [N [DIR]]|inline-weight [N [DIR]]|fuzz [TARGET] [SECONDS]" >&2
     exit 2 ;;
esac
