#!/usr/bin/env bash
# Resource limits: with few descriptors or little memory, every mode ends
# with a message and an exit status, never an abort; the batch (one
# thread) writes on every processor what a run on one processor writes
# under the same limit.
#   bash resource_limits_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"

# A list of 3,000 RINs, long enough for several pieces of output and for
# the files to be read whole (RIN 33 is not in the sample, RIN 32 a
# deleted record: messages among the worksheets).
seq 1 3000 | awk '{ print ($1 % 33) + 1 }' >"$work/list.rin"

# limited LIMIT ARGS...: the program under `ulimit LIMIT`, on every
# processor, then on one; fails unless both end alike, byte for byte. With
# so little memory that the run is out of it, the run on every processor
# may end sooner, but only as out of memory, status 1, with what it wrote
# and said the start of what the run on one processor writes and says.
limited() {
  local limit=$1
  shift
  (ulimit $limit; "$binary" "$@" </dev/null >"$work/all.out" 2>"$work/all.err")
  local all=$?
  (ulimit $limit; taskset -c 0 "$binary" "$@" </dev/null >"$work/one.out" 2>"$work/one.err")
  local one=$?
  status=$all
  case $all in 0 | 1 | 2 | 3) ;; *) fail "ulimit $limit $*: status $all" ;; esac
  if grep -q "terminate called" "$work/all.err"; then fail "ulimit $limit $*: an abort"; fi
  if [[ $limit == -v* ]] && [ "$(tail -n 1 "$work/all.err")" = "brisvane: out of memory" ] &&
    [ "$(tail -n 1 "$work/one.err")" != "brisvane: out of memory" ]; then
    [ "$all" -eq 1 ] || fail "ulimit $limit $*: out of memory with status $all"
    cmp -s "$work/all.out" "$work/one.out" -n "$(stat -c %s "$work/all.out")" ||
      fail "ulimit $limit $*: what was written is not the start of one processor's"
    head -n -1 "$work/all.err" >"$work/all-before.err"
    cmp -s "$work/all-before.err" "$work/one.err" -n "$(stat -c %s "$work/all-before.err")" ||
      fail "ulimit $limit $*: the messages are not the start of one processor's"
    return
  fi
  [ "$all" -eq "$one" ] || fail "ulimit $limit $*: status $all, on one processor $one"
  cmp -s "$work/all.out" "$work/one.out" || fail "ulimit $limit $*: output differs from one processor's"
  cmp -s "$work/all.err" "$work/one.err" || {
    fail "ulimit $limit $*: messages differ from one processor's"
    diff "$work/all.err" "$work/one.err" | head -4
  }
}

if ! command -v taskset >/dev/null 2>&1 || [ "$(nproc)" -lt 2 ]; then
  echo "resource_limits_test: skipped (needs taskset and two processors)"
  exit 0
fi

# The whole run without a limit, as the reference of what is written.
"$binary" --worksheet --rin-list "$work/list.rin" "$sample" </dev/null >"$work/free.out" 2>"$work/free.err"
free=$?

# Few descriptors: with 12 every file can be had; not the standard
# output's duplicate (8), nor the list's (5). (UndefinedBehaviorSanitizer
# needs a descriptor of its own for its checks of memory: not under it.)
if ldd "$binary" 2>/dev/null | grep -q libubsan; then
  echo "resource_limits_test: the descriptor limits left out (UndefinedBehaviorSanitizer)"
else
  for n in 12 9 8 5; do
    limited "-n $n" --worksheet --rin-list "$work/list.rin" "$sample"
  done
  limited "-n 12" --worksheet --rin-list "$work/list.rin" "$sample"
  [ "$status" -eq "$free" ] || fail "ulimit -n 12: status $status, without a limit $free"
  cmp -s "$work/all.out" "$work/free.out" || fail "ulimit -n 12: not every worksheet written"
fi

# Little memory: below about 8 MB there is not the memory for a
# worksheet; from 12 MB every worksheet is written. Below about 7.3 MB the
# program cannot start (its libraries and its own code take that much
# address space), so 8 MB is the least tried. An AddressSanitizer
# build cannot start at all under a limit of memory: those checks are
# left out there.
if (ulimit -v 200000; "$binary" --version) >/dev/null 2>&1; then
  for mb in 8 12 20 30 100; do
    limited "-v $((mb * 1024))" --worksheet --rin-list "$work/list.rin" "$sample"
    if [ "$mb" -ge 12 ] && ! cmp -s "$work/all.out" "$work/free.out"; then
      fail "ulimit -v ${mb}M: not every worksheet written"
    fi
  done
  for mb in 8 9 12 20 100; do
    for mode in --gedcom --missing --check; do
      limited "-v $((mb * 1024))" $mode "$sample"
      if [ -s "$work/all.err" ] && [ "$mode" != --check ] &&
        ! grep -qx "brisvane: out of memory" "$work/all.err"; then
        fail "ulimit -v ${mb}M $mode: $(head -1 "$work/all.err")"
      fi
    done
  done
  # Out of memory is one line and status 1.
  for mb in 8; do
    (ulimit -v $((mb * 1024)); "$binary" --gedcom "$sample" </dev/null >/dev/null 2>"$work/err")
    status=$?
    if [ -s "$work/err" ]; then
      [ "$status" -eq 1 ] || fail "out of memory at ${mb}M: status $status"
      grep -qx "brisvane: out of memory" "$work/err" || fail "out of memory at ${mb}M: $(cat "$work/err")"
    fi
  done
  # A database past what a 16-bit reference can name: an INDIV2.DAT of
  # 5 GB whose header counts 2,147,483,647, a NAME2.DAT of 1 GB (sparse).
  # Every mode reads records 1 to 65535 at the most, in the memory that
  # needs: well within 200 MB.
  cp -r "$sample" "$work/huge"
  printf '2147483647' | dd of="$work/huge/INDIV2.DAT" bs=1 seek=1 conv=notrunc 2>/dev/null
  if truncate -s 5G "$work/huge/INDIV2.DAT" && truncate -s 1G "$work/huge/NAME2.DAT"; then
    for row in "--gedcom 1" "--missing 0" "--check 3" "--worksheet 0 1" "--worksheet 1 70000"; do
      set -- $row
      mode=$1 want=$2
      shift 2
      (ulimit -v 204800; "$binary" $mode "$work/huge" "$@" </dev/null >"$work/huge.out" 2>"$work/huge.err")
      status=$?
      [ "$status" -eq "$want" ] || fail "$mode on a 5 GB INDIV2.DAT: status $status ($(head -1 "$work/huge.err"))"
    done
    grep -qx "brisvane: RIN 70000: not in the database (RINs run from 1 to 65535); skipped" "$work/huge.err" ||
      fail "RIN 70000 of a 5 GB INDIV2.DAT: $(cat "$work/huge.err")"
    (ulimit -v 204800; "$binary" --check "$work/huge" </dev/null >"$work/huge.out" 2>&1)
    grep -q "^INDIV2.DAT counts 2147483647 records, more than the 65535" "$work/huge.out" ||
      fail "--check says nothing of the count past 65535"
    grep -q "^NAME2.DAT holds records past 65535" "$work/huge.out" ||
      fail "--check says nothing of the NAME2.DAT past 65535"
  fi
else
  echo "resource_limits_test: the memory limits left out (the program cannot start under one)"
fi

finish resource_limits_test
