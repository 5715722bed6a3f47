#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang++ with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for the
# given number of seconds (default 20) from its seed corpus in fuzz/corpus/.
# Fails on the first crash, leak, hang (an input taking over 10 s) or
# sanitizer report; the input that did it is kept in build-fuzz/findings/.
# New inputs found on the way go to a temporary directory, not the corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CXX=clang++ scripts/build.sh build-fuzz -DBRISVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every target of fuzz/ runs, from its own seed corpus: one that was not
# built, or has no corpus, fails the run instead of being passed over.
for source in fuzz/*_fuzz.cc; do
  name=$(basename "$source" _fuzz.cc)
  [[ -x build-fuzz/${name}_fuzz ]] || { echo "fuzz target $name was not built" >&2; exit 1; }
  [[ -d fuzz/corpus/$name ]] || { echo "fuzz target $name has no seed corpus in fuzz/corpus/$name" >&2; exit 1; }
done
for source in fuzz/*_fuzz.cc; do
  name=$(basename "$source" _fuzz.cc)
  target=build-fuzz/${name}_fuzz
  echo "== fuzzing $name for ${seconds}s"
  mkdir -p "$work/$name"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$PWD/build-fuzz/findings/$name-" \
      "$work/$name" "$PWD/fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
    tail -60 "$work/$name.log"
    echo "fuzzing $name failed; the input is in build-fuzz/findings/" >&2
    exit 1
  fi
  grep -E '^#[0-9]+.*DONE' "$work/$name.log" | tail -1
done
