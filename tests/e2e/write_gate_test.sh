#!/usr/bin/env bash
# Every writer of the modes without menus against every kind of node: the
# worksheets' --output, the PDF's, the export's, the research list's
# --rin-list-out and standard output redirected. The database's files are
# never written, however they are named, and keep their bytes and times;
# only a regular file is replaced; a FIFO or a device is written into; a
# directory is refused. An interrupted PDF keeps the old file.
#   bash write_gate_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"

db=$work/db
cp -r "$sample" "$db"
mkdir "$work/nodes"

# The database's files as they are: bytes, modification and change times,
# inode (with an argument, without the change time, which a link made by
# the test itself moves on).
db_state() {
  local format='%y %z %i'
  [ $# -gt 0 ] && format='%y %i'
  (cd "$db" && for f in *.DAT; do printf '%s %s\n' "$(md5sum <"$f")" "$(stat -c "$format" "$f")"; done)
}

# The writers: each a command line with NODE standing for the node.
writers=(
  "--worksheet --output NODE DB 1 7"
  "--worksheet --printer --output NODE DB 1 7"
  "--worksheet --encoding utf-8 --output NODE DB 1 7"
  "--worksheet --pdf --output NODE DB 1"
  "--gedcom --output NODE DB"
  "--missing --rin-list-out NODE DB 1"
  "--end-of-line 1 --rin-list-out NODE DB"
)

# run_writer WRITER NODE: the writer's command line run, NODE and DB put in.
run_writer() {
  local words=() word
  for word in $1; do
    case $word in
      NODE) words+=("$2") ;;
      DB) words+=("$db") ;;
      *) words+=("$word") ;;
    esac
  done
  run "${words[@]}" >"$work/stdout"
}

# --- the database's files, however they are named -------------------------

names=()
for f in INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT; do
  ln -s "$db/$f" "$work/nodes/soft-$f"
  ln "$db/$f" "$work/nodes/hard-$f"
  names+=("$work/nodes/soft-$f" "$work/nodes/hard-$f")
done
names+=("$db/../db/indiv2.dat" "$db/marr2.dat")
before=$(db_state)
for writer in "${writers[@]}"; do
  for name in "${names[@]}"; do
    run_writer "$writer" "$name"
    [ "$status" -eq 2 ] || fail "$writer onto $name: exit status $status, wanted 2"
    grep -q "is a file of the PAF database, which is never written" "$work/err" ||
      fail "$writer onto $name: $(cat "$work/err")"
    [ -s "$work/stdout" ] && fail "$writer onto $name wrote to standard output"
  done
  # Through /proc/self/fd.
  exec 5<"$db/INDIV2.DAT"
  run_writer "$writer" /proc/self/fd/5
  exec 5<&-
  [ "$status" -eq 2 ] || fail "$writer onto /proc/self/fd/5 (INDIV2.DAT): exit status $status, wanted 2"
done
# Through a drive mapping.
for f in INDIV2.DAT MARR2.DAT NAME2.DAT; do
  BRISVANE_DRIVE_D=$db run --worksheet --output "D:\\${f,,}" "$db" 1
  [ "$status" -eq 2 ] || fail "--output D:\\$f through a drive mapping: exit status $status, wanted 2"
done
[ "$(db_state)" = "$before" ] || fail "a database file was changed: $(diff <(echo "$before") <(db_state))"
# A name the database does not have yet is not made either.
mv "$db/NOTES2.DAT" "$work/notes.keep"
for writer in "${writers[@]}"; do
  run_writer "$writer" "$db/Notes2.Dat"
  [ "$status" -eq 2 ] || fail "$writer onto a missing Notes2.Dat: exit status $status, wanted 2"
done
ls "$db" | grep -qi '^notes2.dat$' && fail "a missing NOTES2.DAT was made"
mv "$work/notes.keep" "$db/NOTES2.DAT"
before=$(db_state)

# Standard output redirected onto one of them, in every mode that writes it.
for f in INDIV2.DAT NOTES2.DAT; do
  for mode in "--worksheet $db 1" "--worksheet --printer $db 1" "--gedcom $db" "--check $db" "--missing $db 1" \
    "--end-of-line 1 $db" "--worksheet --blank $db"; do
    # shellcheck disable=SC2086
    "$binary" $mode </dev/null >>"$db/$f" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "$mode >> $f: exit status $status, wanted 2"
    grep -qx "brisvane: standard output: is a file of the PAF database, which is never written" "$work/err" ||
      fail "$mode >> $f: $(cat "$work/err")"
  done
done
# Standard error redirected onto one of them, in every mode (the menus
# included, which say why they end on it): nothing goes in, the refusal is
# said on standard output, and a RIN that would be complained about does
# not get that far. With both onto the file, nothing is said at all.
for f in INDIV2.DAT NOTES2.DAT; do
  for mode in "--worksheet $db 1 99999" "--gedcom $db" "--check $db" "--missing $db 1" \
    "--end-of-line 1 $db" "--worksheet --blank $db" "$db"; do
    # shellcheck disable=SC2086
    "$binary" $mode </dev/null >"$work/out" 2>>"$db/$f"
    status=$?
    [ "$status" -eq 2 ] || fail "$mode 2>> $f: exit status $status, wanted 2"
    [ "$(cat "$work/out")" = "brisvane: standard error: is a file of the PAF database, which is never written" ] ||
      fail "$mode 2>> $f: $(cat "$work/out")"
  done
  "$binary" --worksheet "$db" 99999 </dev/null >>"$db/$f" 2>&1
  [ $? -eq 2 ] || fail "--worksheet >> $f 2>&1: not refused"
done
[ "$(db_state)" = "$before" ] || fail "standard error was written into the database"
# A settings file that is one of them.
before=$(db_state without-change-time)
for kind in soft hard; do
  if [ $kind = soft ]; then ln -s INDIV2.DAT "$db/KELDOR.CFG"; else ln "$db/INDIV2.DAT" "$db/KELDOR.CFG"; fi
  run --worksheet --printer "$db" 1 >"$work/stdout"
  [ "$status" -eq 2 ] || fail "KELDOR.CFG a $kind link to INDIV2.DAT: exit status $status, wanted 2"
  [ -s "$work/stdout" ] && fail "KELDOR.CFG a $kind link to INDIV2.DAT: something was written"
  rm "$db/KELDOR.CFG"
done
[ "$(db_state without-change-time)" = "$before" ] || fail "a database file was changed by a KELDOR.CFG link"
before=$(db_state)

# --- every other kind of node ---------------------------------------------

expect_status() {  # WRITER NODE WANTED
  [ "$status" -eq "$3" ] || fail "$1 onto $2: exit status $status, wanted $3: $(head -c 300 "$work/err")"
}

for writer in "${writers[@]}"; do
  # A regular file and a link to one: replaced (the text worksheets are
  # appended), the link kept.
  echo old >"$work/nodes/regular"
  ln -sf regular "$work/nodes/link"
  for node in regular link; do
    run_writer "$writer" "$work/nodes/$node"
    expect_status "$writer" $node 0
  done
  [ -L "$work/nodes/link" ] || fail "$writer: the link is no longer a link"
  if [[ $writer == "--worksheet "* && $writer != *--pdf* ]]; then
    [ "$(head -1 "$work/nodes/regular")" = old ] || fail "$writer: the worksheets were not appended"
  else
    grep -q '^old$' "$work/nodes/regular" && fail "$writer: the file was not replaced"
  fi
  # /dev/null and a FIFO with a reader are written into.
  run_writer "$writer" /dev/null
  expect_status "$writer" /dev/null 0
  rm -f "$work/nodes/fifo" && mkfifo "$work/nodes/fifo"
  cat "$work/nodes/fifo" >"$work/nodes/from-fifo" &
  reader=$!
  run_writer "$writer" "$work/nodes/fifo"
  wait "$reader"
  expect_status "$writer" fifo 0
  [ -s "$work/nodes/from-fifo" ] || fail "$writer: the FIFO's reader got nothing"
  [ -p "$work/nodes/fifo" ] || fail "$writer: the FIFO is no longer a FIFO"
  # A directory and a name in a missing directory are refused before any
  # worksheet: one usage error, nothing written.
  mkdir -p "$work/nodes/dir"
  run_writer "$writer" "$work/nodes/dir"
  expect_status "$writer" directory 2
  [ -d "$work/nodes/dir" ] || fail "$writer: the directory is gone"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$writer onto a directory: $(cat "$work/err")"
  run_writer "$writer" "$work/nodes/none/out"
  expect_status "$writer" "a missing directory" 2
  [ -e "$work/nodes/none" ] && fail "$writer: the missing directory was made"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$writer into a missing directory: $(cat "$work/err")"
  [ -s "$work/stdout" ] && fail "$writer into a missing directory wrote to standard output"
done

# Places whose failure shows only at the open or the first write, for root
# too (which access(2) lets write anywhere on a writable file system): a new
# name under /proc (the open fails: no such file) or /sys (permission
# denied), and /proc/version (the write fails). The worksheets' output is
# given up at once, with one message for all of them; without root the
# check before the run refuses the first two (one usage error, status 2).
places=(
  "/proc/brisvane-out|No such file or directory"
  "/sys/brisvane-out|Permission denied"
  "/proc/version|Input/output error"
)
for writer in "${writers[@]}"; do
  [[ $writer == "--worksheet "* && $writer != *--pdf* ]] || continue
  for place in "${places[@]}"; do
    node=${place%%|*}
    run_writer "$writer" "$node"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$writer onto $node: not one message: $(cat "$work/err")"
    if [ "$(id -u)" -eq 0 ]; then
      expect_status "$writer" "$node" 1
      [ "$(cat "$work/err")" = "brisvane: 2 worksheets not written (RIN 1 to RIN 7): $node: ${place#*|}" ] ||
        fail "$writer onto $node: $(cat "$work/err")"
    elif [ "$status" -ne 1 ]; then
      expect_status "$writer" "$node" 2
    fi
  done
done
left=$(cd "$work/nodes" && ls -A | grep -v -x -e regular -e link -e fifo -e from-fifo -e dir -e 'soft-.*' -e 'hard-.*')
[ -z "$left" ] || fail "left beside the outputs: $left"

# A FIFO without a reader holds the run up a bounded time, then the
# worksheet is not written (status 1) and the FIFO stays.
rm -f "$work/nodes/fifo" && mkfifo "$work/nodes/fifo"
SECONDS=0
timeout 30 "$binary" --worksheet --output "$work/nodes/fifo" "$db" 1 </dev/null >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "a FIFO without a reader: exit status $status, wanted 1"
((SECONDS <= 10)) || fail "a FIFO without a reader held the run up for $SECONDS s"
grep -q "no program reads this pipe" "$work/err" || fail "a FIFO without a reader: $(cat "$work/err")"
# A RIN list that is a FIFO without a writer, the same.
timeout 30 "$binary" --worksheet --rin-list "$work/nodes/fifo" "$db" </dev/null >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "a RIN list FIFO without a writer: exit status $status, wanted 2"
grep -q "no program writes to this pipe" "$work/err" || fail "a RIN list FIFO without a writer: $(cat "$work/err")"

# --- the PDF ----------------------------------------------------------------

# A directory in which no file can be made: one usage error before any
# worksheet (root may write anywhere).
if [ "$(id -u)" -ne 0 ]; then
  mkdir "$work/locked" && chmod 555 "$work/locked"
  run --worksheet --pdf --output "$work/locked/sheets.pdf" "$db" 1 2 3
  [ "$status" -eq 2 ] || fail "--pdf into a locked directory: exit status $status, wanted 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "--pdf into a locked directory: $(cat "$work/err")"
fi
# An interrupt part way: the old file stays, and no temporary is left.
for _ in $(seq 400); do seq 31; done >"$work/long.rin"
echo "the old PDF" >"$work/out.pdf"
set -m  # a job of its own, so that SIGINT is not ignored in it
"$binary" --worksheet --pdf --rin-list "$work/long.rin" --output "$work/out.pdf" "$db" </dev/null 2>/dev/null &
pid=$!
set +m
sleep 0.5
kill -INT "$pid"
SECONDS=0
wait "$pid"
status=$?
[ "$status" -gt 128 ] || fail "SIGINT during a PDF: exit status $status"
((SECONDS <= 1)) || fail "SIGINT during a PDF took $SECONDS s"
[ "$(head -c 11 "$work/out.pdf")" = "the old PDF" ] || fail "SIGINT during a PDF replaced the old file"
left=$(cd "$work" && ls -A | grep '^\.brisvane')
[ -z "$left" ] || fail "SIGINT during a PDF left $left"

[ "$(db_state)" = "$before" ] || fail "a database file was changed: $(diff <(echo "$before") <(db_state))"
finish "write gate"
