#!/usr/bin/env bash
# The database check on the real program: a missing directory and a
# directory without NAME2.DAT get their messages and lead back to the
# database location menu; a directory typed at "4.  Other" (in any case),
# one given on the command line and one reached through a mapped drive all
# lead to the output menu; "0" there ends the program with status 0.
#
# Usage: database_check_test.sh BRISVANE_BINARY BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" || exit 1
e2e_init "$@"
e2e_need_build_dir

# The copy's name has capitals, so a path typed in small letters only
# finds it through the case-insensitive lookup.
copy_sample FamilyData
database=$work/FamilyData
mkdir "$work/NotPaf" || fail "could not make the directory without NAME2.DAT"
cp "$database/INDIV2.DAT" "$database/MARR2.DAT" "$work/NotPaf/" ||
  fail "could not fill the directory without NAME2.DAT"
# Drive C: for "3.  C:\PAF\DATA", its names spelt in other cases.
mkdir -p "$work/drive_c/Paf" || fail "could not make drive C:"
copy_sample drive_c/Paf/data

# Fails unless rows 1 to 3 hold the failure screen with message $1 and
# every other row is blank.
expect_failure_screen() {
  local message=$1 row
  wait_for_row 1 50 "^${message//./\\.} *$" ||
    fail "row 1 does not show \"$message\""
  [[ $(row_text 2) =~ ^\ *$ ]] || fail "row 2 under \"$message\" is not empty"
  [[ $(row_text 3) =~ ^Hit\ any\ key\ to\ try\ again\.\ *$ ]] ||
    fail "row 3 under \"$message\" is not \"Hit any key to try again.\""
  for ((row = 4; row <= 25; row++)); do
    [[ $(row_text "$row") =~ ^\ *$ ]] || fail "row $row of the failure screen is not blank"
  done
}

# At the database location menu: "4", then $1 typed at the prompt and Enter.
type_directory() {
  send_text 4
  wait_for_row 18 50 'Location of PAF database:' ||
    fail "\"4\" did not bring up the prompt \"Location of PAF database: \""
  [[ $(text_at 18 25 26) == 'Location of PAF database: ' ]] ||
    fail "the prompt does not stand at row 18, column 25"
  send_text "$1"
  wait_for_text 50 "${1: -12}" || fail "the typed directory $1 is not echoed"
  [[ $(cells_from 18 51 ${#1}) == "$1" ]] ||
    fail "the typed directory is echoed as '$(cells_from 18 51 ${#1})', not right after the prompt"
  send_key Enter
}

# --- a directory that does not exist -----------------------------------

start_program "$work/missing"
expect_failure_screen "The directory you have selected does not exist."
send_text x
expect_location_menu "after a key at the failure screen"

# --- "4.  Other" with the path in small letters, then in mixed case ----

lower=${database,,}
mixed=$(printf '%s' "$database" | sed 's/[A-Za-z]/\u&/g; s/\([A-Z]\)\([A-Z]\)/\1\l\2/g')
for typed in "$lower" "$mixed"; do
  [[ $typed != "$database" ]] || fail "the typed path '$typed' does not differ from the real one in case"
  type_directory "$typed"
  expect_output_menu "after typing $typed"
  send_text 4
  expect_location_menu "after \"4.  Change directory\""
done

# --- a directory without NAME2.DAT ---------------------------------------

type_directory "$work/NotPaf"
expect_failure_screen "The directory you have selected does not contain a PAF database."
send_key Enter
expect_location_menu "after a key at the second failure screen"

# --- "3.  C:\PAF\DATA" through a mapped drive ------------------------------

send_text 0
wait_for_exit || fail "the program did not end after \"0\" at the database location menu"
program_env=("BRISVANE_DRIVE_C=$work/drive_c")
start_program
expect_location_menu "at the start with drive C: mapped"
send_text 3
expect_output_menu 'after "3.  C:\PAF\DATA" with drive C: mapped'
expect_clean_exit "the output menu"
program_env=()

# --- the directory on the command line -----------------------------------

start_program "$lower"
expect_output_menu "as the first screen when started with $lower"
expect_clean_exit "the output menu"

echo "PASS: database check messages, typed and command-line directories, output menu, exit"
exit 0
