#!/usr/bin/env bash
# The research modes on the real program, without a terminal: --check on the
# sample database and on damaged copies (exit status, summary, tab-separated
# rows), and --missing with --rin-list-out, whose list --worksheet --rin-list
# turns into the same worksheets as the RINs of the rows given one by one.
#   bash research_test.sh BRISVANE BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh" "$@"

# The sample database is whole; its one warning, a man linked to nobody,
# is accepted, and an accepted line that names no warning is stale.
run --check "$sample" >"$work/check.txt"
[ "$status" -eq 1 ] || fail "--check of the sample: exit status $status"
printf '%s\n' "RIN 31: warning: linked to nobody (no parents, no marriage)" \
  "Summary: damage 0, warnings 1 (unlinked 1)" >"$work/check.expected"
cmp -s "$work/check.txt" "$work/check.expected" || fail "--check of the sample: $(cat "$work/check.txt")"
run --check --format tsv "$sample" >"$work/check.tsv"
{ grep '^warning' "$work/check.tsv"; printf '# looked into\n7\tlate-burial\n'; } >"$work/accepted.txt"
run --check --accepted "$work/accepted.txt" "$sample" >"$work/accepted.out"
[ "$status" -eq 0 ] || fail "--check --accepted: exit status $status"
printf '%s\n' "stale: $work/accepted.txt line 3: \"7 late-burial\" names no current warning" \
  "Summary: damage 0, warnings 0, accepted 1, stale 1" >"$work/accepted.expected"
cmp -s "$work/accepted.out" "$work/accepted.expected" || fail "--check --accepted: $(cat "$work/accepted.out")"

# A looping sibling chain is damage (3); a death before the birth only a
# warning (1); both are named, in file order, in text and in tsv.
cat >"$work/bad.paf.txt" <<'DESC'
individual 1
  given Ann
  sex F
  birth 1 Jan 1850
  death 1 Jan 1849
individual 2
  given Bo
  sex M
individual 3
  given Cy
  sex M
  set nextSiblingRef 2
marriage 1
  wife 1
  children 2 3
DESC
"$build/pafmake" "$work/bad.paf.txt" "$work/bad" >/dev/null || fail "pafmake could not make the damaged database"
run --check "$work/bad" >"$work/bad.txt"
[ "$status" -eq 3 ] || fail "--check of a loop: exit status $status"
printf '%s\n' "RIN 1: warning: the death (1 Jan 1849) is before the birth (1 Jan 1850)" \
  "marriage 1: its children chain loops back to RIN 2" \
  "Summary: damage 1 (loop 1), warnings 1 (death-before-birth 1)" >"$work/bad.expected"
cmp -s "$work/bad.txt" "$work/bad.expected" || fail "--check of a loop: $(cat "$work/bad.txt")"
run --check --format tsv "$work/bad" >"$work/bad.tsv"
[ "$(sed -n 3p "$work/bad.tsv")" = "$(printf 'damage\tloop\tMARR2.DAT\t1\tmarriage 1: its children chain loops back to RIN 2')" ] ||
  fail "--check --format tsv: $(cat "$work/bad.tsv")"

# No database, and a wrong option value.
run --check "$work"
[ "$status" -eq 2 ] && grep -q "does not contain a PAF database" "$work/err" ||
  fail "--check of a directory without a database: $status $(cat "$work/err")"
run --missing --limit many "$sample"
[ "$status" -eq 2 ] && grep -q "^brisvane: --limit takes a number of rows, not many$" "$work/err" ||
  fail "--missing --limit many: $status $(cat "$work/err")"

# The research plan: the first five rows, their RIN list, and the
# worksheets it gives.
run --missing --limit 5 --rin-list-out "$work/plan.rin" "$sample" >"$work/missing.txt"
[ "$status" -eq 0 ] || fail "--missing: exit status $status"
grep -q "^Presumed living on .*: 9 people; their death and burial blanks are not counted" "$work/missing.txt" ||
  fail "--missing: no header on the presumed living: $(head -1 "$work/missing.txt")"
[ "$(wc -l <"$work/missing.txt")" -eq 6 ] || fail "--missing --limit 5: $(wc -l <"$work/missing.txt") lines"
rins=$(sed '1d; s/^[0-9]* gaps*  RIN \([0-9]*\) .*/\1/' "$work/missing.txt" | tr '\n' ' ')
[ "$(tr -d '\r' <"$work/plan.rin" | tr '\n' ' ')" = "$rins" ] ||
  fail "the RIN list holds $(tr -d '\r' <"$work/plan.rin" | tr '\n' ' '), the rows $rins"
run --worksheet --rin-list "$work/plan.rin" "$sample" >"$work/plan.txt"
# shellcheck disable=SC2086
run --worksheet "$sample" $rins >"$work/rins.txt"
cmp -s "$work/plan.txt" "$work/rins.txt" || fail "the RIN list does not give the rows' worksheets"
[ -s "$work/plan.txt" ] || fail "no worksheets from the RIN list"

# A given RIN that is not there is skipped with a message (1).
run --missing --format tsv "$sample" 1 999 >"$work/family.tsv"
[ "$status" -eq 1 ] && grep -q "^brisvane: RIN 999: deleted or not in the database; skipped$" "$work/err" ||
  fail "--missing with RIN 999: $status $(cat "$work/err")"
[ "$(head -1 "$work/family.tsv")" = "$(printf 'rin\tgaps\tname\tmissing\tliving\tlook for')" ] || fail "--missing --format tsv: no header row"

finish research_test
