# Shared helpers of the end-to-end tests: the real program runs in a
# detached 80x25 tmux pane on a private socket, the test reads the pane back
# and types keys into it. Sourced by the *_test.sh scripts, never run alone.
#
#   e2e_init "$@"        checks the arguments (BRISVANE_BINARY [BUILD_DIR]),
#                        makes the work directory $work and arms the clean-up
#   e2e_need_build_dir   fails unless BUILD_DIR was given and has the sample
#   copy_sample NAME     copies <build>/sample to $work/NAME
#   start_program [ARG]  starts the program (in $work) with the arguments
#                        ($program_banner, when set, is printed first, as
#                        the shell's screen; with $program_job_control=1 it
#                        runs as a shell job: "fg" typed at the SUSPENDED
#                        line brings it back after Ctrl+Z)
#   resize_pane COLS ROWS  changes the size of the pane
#   wait_for_text, wait_for_row, wait_for_cells   bounded polling of the pane
#   send_text TEXT       types TEXT literally; send_key NAME sends one key
#   row_text, text_at, cells_from, style_at   read the last capture
#   wait_for_exit        waits for the end, the exit status in $exit_status
#   expect_location_menu, expect_output_menu, expect_start_menu,
#   expect_clean_exit
#   choose_output_file PATH   "3.  File" in the output menu and PATH typed
#   know_rin RIN         "1.  Know RIN" and RIN typed, up to the question
#   expect_same_bytes    compares an output file with the expected bytes;
#                        $golden is the directory of the golden worksheets
#   expect_closing_step  waits for "Hit <Enter>" after a worksheet
#
# Every wait is bounded and the whole script has a deadline ($e2e_deadline
# seconds from e2e_init), so a hung program fails the test instead of
# stalling it. Failures print the pane as it was last read.

set -u

# Characters are counted as characters, not bytes, below.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

e2e_deadline=${E2E_DEADLINE:-25}
golden=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src/worksheet/testdata" && pwd)
binary=
build_dir=
work=
socket=
screen_file=
status_file=
sockets=()   # one tmux server per start, each on its own socket
socket_dir=  # where they are: $work, or a short directory of its own

tm() { tmux -u -f /dev/null -S "$socket" "$@"; }

e2e_cleanup() {
  local each
  for each in "${sockets[@]}"; do
    tmux -f /dev/null -S "$each" kill-server >/dev/null 2>&1
  done
  [[ -n $work ]] && rm -rf "$work"
  [[ -n $socket_dir && $socket_dir != "$work" ]] && rm -rf "$socket_dir"
}

fail() {
  echo "FAIL: $*" >&2
  if [[ -n $screen_file && -s $screen_file ]]; then
    echo "--- pane at the time of failure:" >&2
    cat "$screen_file" >&2
    echo "---" >&2
  fi
  exit 1
}

# Checks the arguments and the tools; exits 0 with a notice when tmux is
# missing (nothing can be driven then).
e2e_init() {
  binary=${1:-}
  build_dir=${2:-}
  if [[ -z $binary ]]; then
    echo "FAIL: usage: $0 BRISVANE_BINARY [BUILD_DIR]" >&2
    exit 2
  fi
  if ! command -v tmux >/dev/null 2>&1; then
    echo "skipped: tmux not found"
    exit 0
  fi
  if [[ ! -x $binary ]]; then
    echo "FAIL: no program at $binary" >&2
    exit 1
  fi
  binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
  if [[ -n $build_dir ]]; then
    build_dir=$(cd "$build_dir" 2>/dev/null && pwd) ||
      fail "no build directory at ${2:-}"
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/bve2e.XXXXXX") || fail "no temporary directory"
  # A socket's address holds a path of at most 107 bytes: under a long
  # TMPDIR the sockets go to a short directory of their own.
  socket_dir=$work
  if ((${#work} > 80)); then
    socket_dir=$(mktemp -d /tmp/bvtm.XXXXXX) || fail "no directory for the sockets"
  fi
  screen_file=$work/screen.txt
  status_file=$work/status
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM HUP
  SECONDS=0
}

e2e_need_build_dir() {
  [[ -n $build_dir ]] || fail "usage: $0 BRISVANE_BINARY BUILD_DIR (the build directory is needed)"
  [[ -f $build_dir/sample/NAME2.DAT ]] ||
    fail "no sample database in $build_dir/sample (build the sample_database target)"
}

# Copies the sample database to $work/$1; the sample itself is never
# touched.
copy_sample() {
  cp -R "$build_dir/sample" "$work/$1" || fail "could not copy the sample database"
}

e2e_check_deadline() {
  ((SECONDS < e2e_deadline)) || fail "the test ran out of time ($e2e_deadline s)"
}

# Extra NAME=VALUE settings for the program's environment (drive mappings).
program_env=()
# Lines the launcher prints before the program starts; after the program
# they must be on view again.
program_banner=
# 1: the program runs as a job of a shell with job control.
program_job_control=0

# Starts the program in a new 80x25 pane, in $work, with the arguments
# given and the environment of $program_env. The pane outlives the program
# for a while so that its last screen and exit status can be read; the
# status also goes to $status_file.
start_program() {
  local launcher=$work/launch.sh arg
  rm -f "$status_file"
  {
    echo "cd $(printf '%q' "$work") || exit 1"
    [[ -n $program_banner ]] && echo "printf '%s\\n' $(printf '%q' "$program_banner")"
    ((program_job_control)) && echo "set -m"
    printf 'env TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8'
    for arg in "${program_env[@]}"; do printf ' %q' "$arg"; done
    printf ' %q' "$binary"
    for arg in "$@"; do printf ' %q' "$arg"; done
    echo
    echo "status=\$?"
    if ((program_job_control)); then
      # 148: the job stopped (128 + SIGTSTP); "fg" typed here resumes it.
      echo 'while [[ $status == 148 ]]; do echo SUSPENDED; read -r command; $command; status=$?; done'
    fi
    echo "echo \"\$status\" >$(printf '%q' "$status_file")"
    echo "echo EXIT=\$status"
    echo "sleep 20"
  } >"$launcher"
  # A fresh server for every run: one that is still shutting down would
  # refuse the new session.
  [[ -n $socket ]] && tm kill-server >/dev/null 2>&1
  socket=$socket_dir/tmux.${#sockets[@]}.sock
  sockets+=("$socket")
  tm new-session -d -s brisvane -x 80 -y 25 "bash $(printf '%q' "$launcher")" </dev/null ||
    fail "tmux could not start a session"
  tm set-option -t brisvane status off >/dev/null 2>&1
  local size
  size=$(tm display-message -p -t brisvane:0.0 '#{pane_width}x#{pane_height}')
  [[ $size == 80x25 ]] || fail "the pane is $size, not 80x25"
}

resize_pane() {
  tm resize-window -t brisvane -x "$1" -y "$2" >/dev/null 2>&1 || fail "tmux could not resize the pane to $1x$2"
}

# The pane's text, one line per row (also kept for the failure report).
capture() {
  tm capture-pane -p -t brisvane:0.0 >"$screen_file" 2>/dev/null
}

# Row $1 of the last capture (rows count from 1).
row_text() {
  sed -n "${1}p" "$screen_file"
}

# The text of row $1 from column $2, $3 characters long, in the last capture.
text_at() {
  local line
  line=$(row_text "$1")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# Row $1 of the last capture without its trailing blanks.
row_trimmed() {
  local line
  line=$(row_text "$1")
  printf '%s' "${line%"${line##*[! ]}"}"
}

# $3 cells of the last capture in reading order from row $1, column $2:
# a text longer than the rest of its row goes on at the start of the next.
cells_from() {
  local row=$1 column=$2 length=$3 cells='' line r
  for ((r = row; r <= 25; r++)); do
    line=$(row_text "$r")
    line=${line:0:80}
    cells+=$line$(printf '%*s' $((80 - ${#line})) '')
  done
  printf '%s' "${cells:$((column - 1)):$length}"
}

# Polls the pane up to $2 tenths of a second until row $1 matches the
# extended regular expression $3. True when it did.
wait_for_row() {
  local row=$1 tries=$2 pattern=$3 i
  for ((i = 0; i < tries; i++)); do
    e2e_check_deadline
    capture && [[ $(row_text "$row") =~ $pattern ]] && return 0
    sleep 0.1
  done
  return 1
}

# Polls the pane up to $1 tenths of a second until the text $2 stands
# somewhere on it. True when it did.
wait_for_text() {
  local tries=$1 text=$2 i
  for ((i = 0; i < tries; i++)); do
    e2e_check_deadline
    capture && grep -qF -- "$text" "$screen_file" && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_text for a text the pane may have wrapped over several rows
# (a long path): its wrapped lines are joined again first.
wait_for_wrapped_text() {
  local tries=$1 text=$2 i
  for ((i = 0; i < tries; i++)); do
    e2e_check_deadline
    tm capture-pane -p -J -t brisvane:0.0 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

# Polls the pane up to $1 tenths of a second until the cells from row $2,
# column $3 in reading order (see cells_from) hold the text $4.
wait_for_cells() {
  local tries=$1 row=$2 column=$3 text=$4 i
  for ((i = 0; i < tries; i++)); do
    e2e_check_deadline
    capture && [[ $(cells_from "$row" "$column" ${#text}) == "$text" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Fails with $2 unless the text $1 comes up within 5 seconds.
expect_text() {
  wait_for_text 50 "$1" || fail "$2"
}

# Types the text literally; sends one named key (Enter, Escape, Down, ...).
send_text() { tm send-keys -t brisvane:0.0 -l -- "$1"; }
send_key() { tm send-keys -t brisvane:0.0 "$1"; }

# Waits up to 5 seconds for the program to end; its status goes to
# $exit_status. False when it did not end.
exit_status=
wait_for_exit() {
  local i
  for ((i = 0; i < 50; i++)); do
    e2e_check_deadline
    # The status file comes first, the pane shows EXIT= once everything
    # the program wrote before it ended has been read by tmux.
    if [[ -s $status_file ]] && capture && grep -q '^EXIT=' "$screen_file"; then
      exit_status=$(<"$status_file")
      return 0
    fi
    sleep 0.1
  done
  capture
  return 1
}

# Fails unless "0" ends the program within 5 seconds with status 0 and its
# screen is gone. $1 names the screen the key is sent from.
expect_clean_exit() {
  send_text 0
  wait_for_exit || fail "the program did not end within 5 seconds of \"0\" at $1"
  [[ $exit_status == 0 ]] || fail "the program ended with status $exit_status, not 0, after \"0\" at $1"
  grep -q '▓' "$screen_file" && fail "the program's screen is still on view after it ended"
  return 0
}

# Fails unless the database location menu is on view; $1 says when.
expect_location_menu() {
  wait_for_row 11 50 ' Where is the PAF database located\? ' ||
    fail "the database location menu did not come up $1"
  wait_for_row 17 50 '<Character>' || fail "the database location menu has no footer $1"
}

# Fails unless the output menu with its title and five items is on view,
# the bar on its first item; $1 says when.
expect_output_menu() {
  local when=$1 i row
  wait_for_row 11 50 ' What is the location of the output\?' ||
    fail "the output menu did not come up $when"
  # Rows 18 and 19 hold prompts and questions of the screen before; the
  # title screen behind the menu covers them.
  if ! wait_for_row 18 50 '^▓{80}$' || ! wait_for_row 19 50 '^▓{80}$'; then
    fail "rows 18 and 19 are not the title screen's shade $when"
  fi
  wait_for_row 17 50 '^▓+╚═+ <Character> ↑ ↓ or ◄─┘═+╝▓+$' ||
    fail "the output menu did not come up $when"
  [[ $(text_at 11 20 39) == '╔ What is the location of the output?═╗' ]] ||
    fail "row 11 shows '$(text_at 11 20 39)', not the output menu's title $when"
  local -a items=("1.  Screen" "2.  Printer" "3.  File" "4.  Change directory"
    "0.  Return to System")
  for i in "${!items[@]}"; do
    row=$((12 + i))
    [[ $(text_at "$row" 20 39) == "║ $(printf '%-35s' "${items[i]}") ║" ]] ||
      fail "row $row shows '$(text_at "$row" 20 39)', not the item '${items[i]}' $when"
  done
  [[ $(style_at 12 22) == '97;40' ]] || fail "the bar is not on \"1.  Screen\" $when"
}

# Fails unless the starting-individual menu with its title and five items
# is on view, the bar on its first item; $1 says when.
expect_start_menu() {
  local when=$1 i row
  wait_for_row 16 50 '^▓+╚═+ <Character> ↑ ↓ or ◄─┘═+╝▓+$' ||
    fail "the starting-individual menu did not come up $when"
  wait_for_row 10 50 'Identify Starting Individual' ||
    fail "the starting-individual menu did not come up $when"
  if ! wait_for_row 17 50 '^▓{80}$' || ! wait_for_row 18 50 '^▓{80}$'; then
    fail "rows 17 and 18 are not the title screen's shade $when"
  fi
  [[ $(text_at 10 20 39) == '╔════Identify Starting Individual═════╗' ]] ||
    fail "row 10 shows '$(text_at 10 20 39)', not the starting-individual menu's title $when"
  local -a items=("1.  Know RIN" "2.  Do not know RIN" "3.  File input"
    "4.  Change output" "0.  Return to System")
  for i in "${!items[@]}"; do
    row=$((11 + i))
    [[ $(text_at "$row" 20 39) == "║ $(printf '%-35s' "${items[i]}") ║" ]] ||
      fail "row $row shows '$(text_at "$row" 20 39)', not the item '${items[i]}' $when"
  done
  [[ $(style_at 11 22) == '97;40' ]] || fail "the bar is not on \"1.  Know RIN\" $when"
}

# At the output menu: "3.  File" and the output file $1 typed at the
# prompt; fails unless the starting-individual menu follows.
choose_output_file() {
  send_text 3
  wait_for_row 18 50 'Location and name of file:' || fail "\"3.  File\" did not ask for the file"
  send_text "$1"
  send_key Enter
  expect_start_menu "after the output file $1 was named"
}

# At the starting-individual menu: "1.  Know RIN", the RIN $1 typed at
# "Which RIN? " and Enter; fails unless the individual's question comes up.
know_rin() {
  local rin=$1
  send_text 1
  wait_for_row 17 50 'Which RIN\? ' || fail "\"1.  Know RIN\" did not ask \"Which RIN\""
  [[ $(text_at 17 33 11) == 'Which RIN? ' ]] ||
    fail "\"Which RIN? \" does not stand at row 17, column 33"
  send_text "$rin"
  send_key Enter
  wait_for_row 23 50 "^RIN = $rin  Is this the individual\\? \\(Y/N\\)" ||
    fail "no question \"RIN = $rin  Is this the individual? (Y/N)\" at row 23"
}

# Fails unless "Hit <Enter>" comes up at row 24, column 35 in the message
# colours within 5 seconds; $1 says when.
expect_closing_step() {
  wait_for_row 24 50 '^.{34}Hit <Enter>' || fail "no \"Hit <Enter>\" at row 24, column 35 $1"
  [[ $(style_at 24 35) == '93;41' ]] ||
    fail "\"Hit <Enter>\" is not yellow on red (colours $(style_at 24 35)) $1"
}

# Fails unless the file $1 holds exactly the bytes of the file $2; $3 says
# when.
expect_same_bytes() {
  cmp -s "$1" "$2" ||
    fail "$(basename "$1") differs from $(basename "$2"): $(cmp "$1" "$2" 2>&1 | head -1) $3"
}

# The colours of the cell at row $1, column $2 as "FG;BG" in terminal colour
# codes (30-37 and 90-97 foreground, 40-47 and 100-107 background, 39 and
# 49 the defaults, 38:5:N and 48:5:N for 256-colour numbers). tmux carries
# the colours over from one row to the next, so the capture is read from
# its first row.
style_at() {
  local want_row=$1 want_column=$2
  local fg=39 bg=49 row=0 column sequence
  local -a codes
  local line esc=$'\e'
  while IFS= read -r line; do
    row=$((row + 1))
    column=0
    while [[ -n $line ]]; do
      if [[ ${line:0:2} == "${esc}[" ]]; then
        sequence=${line:2}
        sequence=${sequence%%m*}
        line=${line:$((${#sequence} + 3))}
        IFS=';' read -r -a codes <<<"$sequence"
        [[ ${#codes[@]} -eq 0 ]] && codes=(0)
        local k=0
        while ((k < ${#codes[@]})); do
          local code=${codes[k]:-0}
          case $code in
            0) fg=39 bg=49 ;;
            3[0-7] | 39 | 9[0-7]) fg=$code ;;
            4[0-7] | 49 | 10[0-7]) bg=$code ;;
            38) fg="38:5:${codes[k + 2]:-}"; k=$((k + 2)) ;;
            48) bg="48:5:${codes[k + 2]:-}"; k=$((k + 2)) ;;
          esac
          k=$((k + 1))
        done
        continue
      fi
      line=${line:1}
      column=$((column + 1))
      if ((row == want_row && column == want_column)); then
        printf '%s;%s' "$fg" "$bg"
        return 0
      fi
    done
    ((row == want_row)) && break
  done < <(tm capture-pane -p -e -t brisvane:0.0)
  printf 'none'
}
