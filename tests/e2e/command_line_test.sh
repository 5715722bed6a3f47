#!/usr/bin/env bash
# The command line as a new user tries it: for each command line of the
# table, the exit status and the first line of standard error (a glob
# pattern; '' for none). No terminal is needed: the menus refuse to start
# without one, after the command line has been checked.
#   bash command_line_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"
unset BRISVANE_PRINTER
for letter in {A..Z}; do unset "BRISVANE_DRIVE_$letter"; done

# --- fixtures ------------------------------------------------------------
cd "$work" || exit 1
mkdir empty
cp -r "$sample" ./-db                        # a directory named like an option
cp -r "$sample" isdir && rm isdir/INDIV2.DAT && mkdir isdir/INDIV2.DAT
cp -r "$sample" locked && chmod 000 locked/INDIV2.DAT
echo 'not a directory' >plain.txt
printf '7\r\n\001\351t\303\251\r\n' >bytes.rin   # control, code page 437 and UTF-8 bytes
cp -r "$sample" 'Brändli db'                 # an accented directory (UTF-8 on disk)
printf '1\r\n' >'Brändli db/Liste Ä.rin'
cp -r "$sample" 'Łódź'                       # Ł and ź have no code page 437 form
mkdir 'Brändli leer'

# check STATUS STDERR_PATTERN ARGUMENT...: runs the program with the
# arguments (an argument NAME=VALUE before them sets the environment), with
# no standard input and standard output to $work/out.
check() {
  local want_status=$1 want_err=$2
  shift 2
  local -a environment=()
  while [[ ${1:-} == *=* && ${1:-} != -* ]]; do
    environment+=("$1")
    shift
  done
  env ${environment[@]+"${environment[@]}"} "$binary" "$@" </dev/null >"$work/out" 2>"$work/err"
  local status=$? first
  first=$(head -n 1 "$work/err")
  local shown="${environment[*]+${environment[*]} }brisvane $*"
  [[ $status == "$want_status" ]] || fail "$shown: status $status, wanted $want_status ($first)"
  if [[ -z $want_err ]]; then
    [[ -s $work/err ]] && fail "$shown: unexpected message: $first"
  else
    # shellcheck disable=SC2053
    [[ $first == $want_err ]] || fail "$shown: first message '$first', wanted '$want_err'"
  fi
}

# refused ERROR ARGUMENT...: a usage error as GNU tools give it: status 2,
# "brisvane: ERROR" (exactly), then the line that points to --help, and
# nothing else.
try_help="Try 'brisvane --help' for more information."
refused() {
  local want=$1
  shift
  check 2 "brisvane: $want" "$@"
  local first second lines
  first=$(head -n 1 "$work/err")
  second=$(sed -n 2p "$work/err")
  lines=$(wc -l <"$work/err")
  [[ $first == "brisvane: $want" ]] || fail "brisvane $*: first line '$first'"
  [[ $second == "$try_help" && $lines == 2 ]] ||
    fail "brisvane $*: the usage error is not two lines ending '$try_help': $(cat "$work/err")"
}

today_refused='brisvane: BRISVANE_TODAY: "*" is not a date written MM-DD-YYYY'

#     status  first line of standard error                     command line
refused "unknown option --bogus"                              --bogus
refused "unknown option -x"                                   -x "$sample"
refused "--printer is an option of --worksheet"               --printer "$sample" 1
refused "--output is an option of --worksheet or --gedcom"    "$sample" --output o.txt
refused "unknown option --bogus"                              --worksheet "$sample" 1 --bogus
refused "unknown option -5"                                   --worksheet "$sample" -5
refused "--worksheet needs the database directory"            --worksheet
refused "--rin-list needs a value"                            --worksheet "$sample" --rin-list
refused "--encoding takes cp437 or utf-8, not latin1"         --worksheet --encoding latin1 "$sample" 1
refused "--worksheet and --gedcom cannot be given together"   --worksheet --gedcom "$sample"
check 0 ''                                                    --help
check 0 ''                                                    --worksheet --help
check 0 ''                                                    --bogus --help
check 0 ''                                                    --version
check 2 "$today_refused"           BRISVANE_TODAY=02-30-1996  --worksheet "$sample" 1
check 2 "$today_refused"           BRISVANE_TODAY=1996-03-09  "$sample"
check 2 "$today_refused"           BRISVANE_TODAY=today       --worksheet "$sample" 1
check 0 ''                         BRISVANE_TODAY=02-29-1996  --worksheet "$sample" 1
timeout_refused='brisvane: BRISVANE_PRINTER_TIMEOUT: "2x" is not a whole number of seconds from 1 to 86400'
check 2 "$timeout_refused"         BRISVANE_PRINTER_TIMEOUT=2x --worksheet "$sample" 1
check 2 "$timeout_refused"         BRISVANE_PRINTER_TIMEOUT=2x "$sample"
check 0 ''                         BRISVANE_PRINTER_TIMEOUT=2 --worksheet "$sample" 1
check 2 'brisvane: standard input and output must be a terminal *' "$sample"
check 2 'brisvane: standard input and output must be a terminal *' -- -db
check 0 ''                                                    --worksheet -- -db 1
check 0 ''                                                    "$sample" 1 --worksheet
check 0 ''                                                    --encoding=utf-8 --worksheet "$sample" 1
check 2 "brisvane: $work/nowhere: No such file or directory"  --worksheet "$work/nowhere" 1
# A file is taken as a GEDCOM file; one that does not begin with HEAD is none.
check 2 "brisvane: $work/plain.txt: no GEDCOM file (it does not begin with a HEAD record)" \
                                                              --worksheet "$work/plain.txt" 1
check 2 'brisvane: drive Q: is not mapped*'                   --worksheet 'Q:\PAF' 1
check 2 "brisvane: $work/empty: does not contain a PAF database" --worksheet "$work/empty" 1
check 2 "brisvane: $work/isdir/INDIV2.DAT: Is a directory"    --worksheet "$work/isdir" 1
check 2 "brisvane: $work/none.rin: No such file or directory" --worksheet --rin-list "$work/none.rin" "$sample"
check 0 ''                                                    --worksheet "$work/BRÄNDLI DB" 1
check 0 ''                                                    --worksheet "$work/brändli db" 1
check 0 ''                                                    --worksheet "$work/Łódź" 1
check 0 ''                      --worksheet --rin-list "$work/BRÄNDLI DB/liste ä.RIN" "$work/brändli db"
check 0 ''                      --worksheet --output "$work/BRÄNDLI DB/Résumé.txt" "$work/brändli db" 1
check 2 "brisvane: $work/Brändli leer: does not contain a PAF database" --worksheet "$work/Brändli leer" 1
check 2 "brisvane: $work/BRÄNDLI LEER: does not contain a PAF database" --gedcom "$work/BRÄNDLI LEER"
encoding_refused='brisvane: BRISVANE_ENCODING: "latin1" is not cp437 or utf-8'
check 2 "$encoding_refused"        BRISVANE_ENCODING=latin1   --worksheet "$sample" 1
check 2 "$encoding_refused"        BRISVANE_ENCODING=latin1   "$sample"
check 0 ''                         BRISVANE_ENCODING=utf-8    --worksheet "$sample" 1
check 0 ''                         BRISVANE_ENCODING=cp437    --gedcom "$sample"
check 1 'brisvane: "\\x01\\xe9té": not a RIN; skipped' --worksheet --rin-list "$work/bytes.rin" "$sample"
# An argument, a path or a RIN that would act on a terminal is shown escaped.
check 2 'brisvane: unknown option --\\e]0;X\\a' $'--\e]0;X\a'
check 1 'brisvane: "\\x9b6n": not a RIN; skipped' --worksheet "$sample" $'\x9b6n'
check 1 'brisvane: "\\xc2\\x9b6n": not a RIN; skipped' --worksheet "$sample" $'\xc2\x9b6n'
# (A path is a DOS name, its control bytes shown as their PC glyphs.)
check 2 'brisvane: ←]0;X•/out.txt: No such file or directory' --worksheet --output $'\e]0;X\a/out.txt' "$sample" 1
check 2 'brisvane: \\e]8;;x\\e\\\\/r.rin: ←]8;;x←/r.rin: No such file or directory' --missing --rin-list-out $'\e]8;;x\e\\/r.rin' "$sample"
check 1 'brisvane: "a\\tb": not a RIN; skipped'               --worksheet "$sample" "$(printf 'a\tb')"
check 2 "brisvane: $work/no/such/out.txt: No such file or directory" --worksheet --output "$work/no/such/out.txt" "$sample" 1
if [[ $(id -u) != 0 ]]; then
  check 2 "brisvane: $work/locked/INDIV2.DAT: Permission denied" --worksheet "$work/locked" 1
else
  echo "skipped the unreadable INDIV2.DAT: root reads every file"
fi
if [[ -w /dev/full ]]; then
  for args in "--worksheet $sample 1" --help --version "--bogus --help"; do
    # shellcheck disable=SC2086
    "$binary" $args </dev/null >/dev/full 2>"$work/err"
    status=$?
    [[ $status == 1 ]] || fail "$args on a full disk: status $status, wanted 1"
    # The worksheets that could not go out are counted, in one message.
    wanted='brisvane: standard output: No space left on device'
    [[ $args == --worksheet* ]] && wanted="brisvane: 1 worksheet not written (RIN 1): standard output: No space left on device"
    [[ $(cat "$work/err") == "$wanted" ]] || fail "$args on a full disk: $(cat "$work/err")"
  done
fi

# What the table's successful lines wrote.
"$binary" --worksheet -- -db 1 </dev/null >"$work/out" 2>/dev/null
cmp -s "$work/out" "$golden/rin1_file.txt" || fail "the database named -db did not give RIN 1's worksheet"
"$binary" "$sample" 1 --worksheet </dev/null >"$work/out" 2>/dev/null
cmp -s "$work/out" "$golden/rin1_file.txt" || fail "--worksheet after the operands did not give RIN 1's worksheet"
# The accented output file has its UTF-8 name, in the directory found.
[[ -s "$work/Brändli db/Résumé.txt" ]] || fail "no file Résumé.txt in Brändli db: $(ls "$work/Brändli db")"
cmp -s "$work/Brändli db/Résumé.txt" "$golden/rin1_file.txt" || fail "Résumé.txt does not hold RIN 1's worksheet"
help=$("$binary" --worksheet --help)
for word in '--worksheet' '--output' '--printer' '--rin-list' '--encoding' 'menus'; do
  [[ $help == *"$word"* ]] || fail "--help after --worksheet does not describe $word"
done

finish "command lines"
