#!/usr/bin/env bash
# The terminal type (TERM): one the system has no description of is named
# and refused with status 2, except an xterm-like one, which runs on the
# xterm-256color description and says so at the end; a terminal that
# cannot place the cursor (dumb) is refused at the start with status 2.
#
# Usage: terminal_types_test.sh BRISVANE_BINARY [BUILD_DIR]

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"

# Starts the program with TERM=$1 and waits for it to refuse the terminal
# with status 2 and the message $2 (an extended regular expression).
expect_refusal() {
  program_env=("TERM=$1")
  start_program
  wait_for_exit || fail "TERM=$1: the program did not end by itself"
  [[ $exit_status == 2 ]] || fail "TERM=$1: status $exit_status, not 2"
  grep -Eq "$2" "$screen_file" || fail "TERM=$1: no message like '$2'"
  grep -q 'must be a terminal' "$screen_file" && fail "TERM=$1: told the terminal is none"
  grep -q '▓' "$screen_file" && fail "TERM=$1: the menus were drawn"
  return 0
}

expect_refusal dumb '^brisvane: terminal type "dumb" cannot place the cursor'
expect_refusal brisvane-no-such-type \
  '^brisvane: terminal type "brisvane-no-such-type" has no terminal description'
expect_refusal '' '^brisvane: the terminal type is not set'

# An xterm-like type without a description: the menus run.
program_env=(TERM=xterm-brisvane-no-such-type)
start_program
expect_location_menu "with an undescribed xterm-like type"
expect_clean_exit "the location menu"
# The pane wraps the line at 80 columns.
tr -d '\n' <"$screen_file" |
  grep -q 'brisvane: terminal type "xterm-brisvane-no-such-type" has no terminal description on this system; xterm-256color was used in its place' ||
  fail "the fallback to xterm-256color was not reported at the end"

echo "terminal types: all checks passed"
