#!/usr/bin/env bash
# The real program in a detached 80x25 tmux pane: the title screen with the
# database location menu comes up, Down moves the bar, "0" ends the program
# with status 0.
#
# Usage: title_menu_test.sh BRISVANE_BINARY [BUILD_DIR]

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"

# --- start -------------------------------------------------------------

start_program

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

send_key Down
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

expect_clean_exit "the database location menu"

echo "PASS: title screen, database location menu, bar movement and exit"
exit 0
