#!/usr/bin/env bash
# No raw byte reaches a terminal: on a pseudo-terminal (script), an output
# that names the terminal (--output /dev/tty, /dev/stdout, /dev/fd/1) gets
# what standard output on it gets, and a message that quotes a hostile
# argument shows it escaped. The database holds an OSC title, an OSC 52
# clipboard write, a BEL and code page 437's byte 0x9B (a C1 CSI when sent
# raw).
#   bash terminal_output_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"

if ! script -qec true /dev/null >/dev/null 2>&1; then
  echo "terminal_output_test: skipped (no script to make a pseudo-terminal)"
  exit 0
fi

printf 'individual 1\n  given Ann\033]0;PWNED\007\n  surname Smith¢6n\n  sex F\n  note See \033]52;c;Zm9v\007 here\n' \
  >"$work/hostile.paf.txt"
"$build/pafmake" "$work/hostile.paf.txt" "$work/db" >/dev/null || fail "pafmake could not make the database"

# on_terminal NAME COMMAND: runs COMMAND (a shell line) with its standard
# input, output and error on a pseudo-terminal; what the terminal got in
# $work/tty, the status in $status. script runs the line with $SHELL, so
# SHELL is set to bash for the $'...' quoting the lines use.
on_terminal() {
  local name=$1
  LC_ALL=C.UTF-8 SHELL=$(command -v bash) script -qec "$2" /dev/null </dev/null >"$work/tty" 2>&1
  status=$?
  # ESC, BEL, a raw C1 byte, or a C1 control as UTF-8.
  if LC_ALL=C grep -q $'[\033\007\233]\\|\302[\200-\237]' "$work/tty"; then
    fail "$name: a raw control byte reached the terminal"
    od -c "$work/tty" | grep -m 2 -E '033|007|233'
  fi
}

b=$(printf '%q' "$binary")
d=$(printf '%q' "$work/db")
for output in /dev/tty /dev/stdout /dev/fd/1; do
  for form in "" --printer; do
    on_terminal "--output $output $form" "$b --worksheet $form --output $output $d 1"
    [ "$status" -eq 0 ] || fail "--output $output $form: status $status"
    grep -q 'Ann←]0;PWNED• SMITH¢6N' "$work/tty" || fail "--output $output $form: the name is not shown as its PC glyphs"
  done
done
# The reference: standard output itself on the terminal.
on_terminal "standard output" "$b --worksheet $d 1"
cp "$work/tty" "$work/stdout.tty"
on_terminal "--output /dev/tty" "$b --worksheet --output /dev/tty $d 1"
cmp -s "$work/tty" "$work/stdout.tty" || fail "--output /dev/tty: not what standard output on the terminal gets"

# No PDF to a terminal, named or not.
on_terminal "--pdf --output /dev/tty" "$b --worksheet --pdf --output /dev/tty $d 1"
[ "$status" -eq 2 ] || fail "--pdf --output /dev/tty: status $status"
grep -qF "brisvane: --pdf writes no PDF to a terminal: --output /dev/tty is one" "$work/tty" || fail "--pdf --output /dev/tty: $(head -1 "$work/tty")"

# Hostile arguments in messages: an option, a RIN, an output path.
on_terminal "an option" "$b $(printf '%q' $'--\e]0;X\a')"
[ "$status" -eq 2 ] || fail "an option: status $status"
grep -qxF $'brisvane: unknown option --\\e]0;X\\a\r' "$work/tty" || fail "an option: $(head -1 "$work/tty")"
on_terminal "a RIN" "$b --worksheet $d $(printf '%q' $'\x9b6n') $(printf '%q' $'\e]52;c;Zm9v\a')"
grep -qF 'brisvane: "\x9b6n": not a RIN; skipped' "$work/tty" || fail "a RIN: $(head -1 "$work/tty")"
grep -qF 'brisvane: "\e]52;c;Zm9v\a": not a RIN; skipped' "$work/tty" || fail "a RIN: $(sed -n 2p "$work/tty")"
on_terminal "a RIN list" "$b --worksheet --rin-list $(printf '%q' $'\e]0;X\a.rin') $d"
[ "$status" -eq 2 ] || fail "a RIN list that is not there: status $status"
on_terminal "--rin-list-out" "$b --missing --rin-list-out $(printf '%q' $'\e]0;X\a/r.rin') $d"
[ "$status" -eq 2 ] || fail "--rin-list-out in a missing directory: status $status"

finish terminal_output_test
