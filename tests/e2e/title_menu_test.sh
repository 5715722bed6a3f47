#!/usr/bin/env bash
# The real program in a detached 80x25 tmux pane: the title screen with the
# database location menu comes up, Down moves the bar, "0" ends the program
# with status 0.
#
# Usage: title_menu_test.sh BRISVANE_BINARY [BUILD_DIR]

set -u

binary=${1:-}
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

# Characters are counted as characters, not bytes, below.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/brisvane-e2e.XXXXXX")
socket=$work/tmux.sock
screen_file=$work/screen.txt

tm() { tmux -u -f /dev/null -S "$socket" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s $screen_file ]]; then
    echo "--- pane at the time of failure:" >&2
    cat "$screen_file" >&2
    echo "---" >&2
  fi
  exit 1
}

# The pane's text, one line per row (also kept for the failure report).
capture() {
  tm capture-pane -p -t brisvane:0.0 >"$screen_file" 2>/dev/null
}

# Row $1 of the last capture (rows count from 1).
row_text() {
  sed -n "${1}p" "$screen_file"
}

# Polls the pane up to $2 tenths of a second until row $1 matches the
# extended regular expression $3. True when it did.
wait_for_row() {
  local row=$1 tries=$2 pattern=$3
  local i
  for ((i = 0; i < tries; i++)); do
    capture && [[ $(row_text "$row") =~ $pattern ]] && return 0
    sleep 0.1
  done
  return 1
}

# The text of row $1 from column $2, $3 characters long.
text_at() {
  local line
  line=$(row_text "$1")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# The colours of the cell at row $1, column $2 as "FG;BG" in terminal colour
# codes (30-37 and 90-97 foreground, 40-47 and 100-107 background, 39 and
# 49 the defaults, 38:5:N and 48:5:N for 256-colour numbers). tmux carries
# the colours over from one row to the next, so the capture is read from
# its first row.
style_at() {
  local want_row=$1 want_column=$2
  local fg=39 bg=49 row=0 column ch sequence
  local -a codes
  local line esc=$'\e'
  while IFS= read -r line; do
    row=$((row + 1))
    column=0
    while [[ -n $line ]]; do
      if [[ ${line:0:2} == "$esc[" ]]; then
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
      ch=${line:0:1}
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

# --- start -------------------------------------------------------------

tm new-session -d -s brisvane -x 80 -y 25 \
  "cd '$work' && env TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8 '$binary'; echo EXIT=\$?; sleep 5" ||
  fail "tmux could not start a session"
tm set-option -t brisvane status off >/dev/null 2>&1

size=$(tm display-message -p -t brisvane:0.0 '#{pane_width}x#{pane_height}')
[[ $size == 80x25 ]] || fail "the pane is $size, not 80x25"

# The menu is the last thing drawn: wait for its footer (up to 10 s).
wait_for_row 17 100 '<Character>' ||
  fail "the database location menu did not come up within 10 seconds"

# --- the title screen --------------------------------------------------

shade='▓'
full_shade=$(printf "$shade%.0s" $(seq 80))
[[ $(row_text 1) == "$full_shade" ]] || fail "row 1 is not 80 dark shade characters"
[[ $(row_text 24) == "$full_shade" ]] || fail "row 24 is not 80 dark shade characters"
for row in 2 3 8 9 23; do
  [[ $(text_at "$row" 1 10) == "${full_shade:0:10}" ]] ||
    fail "row $row does not start with the dark shade"
done
[[ $(row_text 25) =~ ^\ *$ ]] || fail "row 25 is not blank"

[[ $(text_at 4 24 1) == "$shade" ]] || fail "the shade does not reach the title box at row 4"
[[ $(text_at 4 25 30) =~ ^\ +Brisvane\ +$ ]] ||
  fail "row 4 from column 25 is '$(text_at 4 25 30)', not the title box with Brisvane"

# --- the database location menu ---------------------------------------

[[ $(text_at 11 20 1) == '╔' ]] || fail "no double-line corner ╔ at row 11, column 20"
[[ $(row_text 11) == *' Where is the PAF database located? '* ]] ||
  fail "the menu title is missing from row 11"
items=("1.  A:" "2.  B:" '3.  C:\PAF\DATA' "4.  Other" "0.  Return to System")
for i in "${!items[@]}"; do
  row=$((12 + i))
  [[ $(text_at "$row" 20 1) == '║' ]] || fail "no double line at row $row, column 20"
  [[ $(text_at "$row" 22 ${#items[i]}) == "${items[i]}" ]] ||
    fail "row $row shows '$(text_at "$row" 22 ${#items[i]})', not '${items[i]}'"
done
footer=$(row_text 17)
[[ $footer == *'↑'* && $footer == *'↓'* ]] || fail "the footer has no up and down arrows"
[[ $footer == *'◄─┘'* ]] || fail "the footer has no Enter symbol ◄─┘"
[[ $(text_at 17 20 1) == '╚' ]] || fail "no double-line corner ╚ at row 17, column 20"

# --- colours -----------------------------------------------------------

title_style=$(style_at 4 36)
[[ $title_style == "93;40" ]] ||
  fail "the title box is not yellow on black (colours $title_style at row 4, column 36)"
edge_style=$(style_at 12 20)
[[ $edge_style == "93;47" ]] ||
  fail "the menu edge is not yellow on grey (colours $edge_style at row 12, column 20)"

bar='97;40'
item='30;47'
[[ $(style_at 12 22) == "$bar" ]] || fail "the bar is not on item 1 (row 12 has $(style_at 12 22))"
[[ $(style_at 13 22) == "$item" ]] || fail "item 2 is not in the item colours (row 13 has $(style_at 13 22))"

tm send-keys -t brisvane:0.0 Down
moved=0
for ((i = 0; i < 30; i++)); do
  if [[ $(style_at 13 22) == "$bar" && $(style_at 12 22) == "$item" ]]; then
    moved=1
    break
  fi
  sleep 0.1
done
capture
((moved)) || fail "Down did not move the bar to item 2 (row 12 $(style_at 12 22), row 13 $(style_at 13 22))"

# --- leaving -----------------------------------------------------------

tm send-keys -t brisvane:0.0 0
ended=0
for ((i = 0; i < 50; i++)); do
  capture
  if grep -q '^EXIT=' "$screen_file"; then
    ended=1
    break
  fi
  sleep 0.1
done
((ended)) || fail "the program did not end within 5 seconds of \"0\""
status=$(grep -o '^EXIT=[0-9]*' "$screen_file" | head -n 1)
[[ $status == EXIT=0 ]] || fail "the program ended with ${status#EXIT=}, not 0"
grep -q "$shade" "$screen_file" && fail "the program's screen is still on view after it ended"

echo "PASS: title screen, database location menu, bar movement and exit"
exit 0
