# Shared start of the end-to-end tests that run the program without a
# terminal. Sourced by those *_test.sh scripts, never run alone:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"
#
# takes the arguments BRISVANE_BINARY BUILD_DIR and sets $binary (absolute),
# $build, $golden (the golden worksheets), $sample (the sample database,
# absolute) and $work (a scratch directory removed at the end); fixes the
# date of the worksheets and takes the terminal away. fail counts a failed
# check and goes on; run ARGS... runs the program with no standard input,
# its status in $status and its standard error in $work/err; finish NAME
# ends the script with the verdict.

set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$2
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../src/worksheet/testdata"
sample=$(cd "$build/sample" 2>/dev/null && pwd)
[ -n "$sample" ] && [ -f "$sample/INDIV2.DAT" ] \
  || { echo "FAIL: no sample database in $build/sample"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
export BRISVANE_TODAY=03-09-1996
unset TERM
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

run() {
  "$binary" "$@" </dev/null 2>"$work/err"
  status=$?
}

finish() {
  if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$1: all checks passed"
}
