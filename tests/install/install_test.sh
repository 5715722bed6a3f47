#!/usr/bin/env bash
# Installing: `cmake --install` into a scratch prefix puts exactly the
# program (stripped), its compressed manual page, the copyright file and the
# compressed changelog under the prefix and nothing anywhere else; the
# installed program writes the README's example worksheet; the manual page
# renders without a warning; `cpack -G DEB` packages the same files, and
# lintian (when it is installed) finds no error in the package.
#   bash install_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi
expected_files=$'./bin/brisvane\n./share/doc/brisvane/changelog.gz\n./share/doc/brisvane/copyright\n./share/man/man1/brisvane.1.gz'
installed=$(cd "$prefix" && find . \( -type f -o -type l \) | sort)
[[ $installed == "$expected_files" ]] || fail "installed files: $installed"
while IFS= read -r file; do
  [[ $file == "$prefix"/* ]] || fail "installed outside the prefix: $file"
done <"$build/install_manifest.txt"
[[ -x $prefix/bin/brisvane ]] || fail "the installed program is not executable"
if command -v readelf >/dev/null 2>&1; then
  sections=$(readelf -S -W "$prefix/bin/brisvane")
  grep -q -e '\.symtab' -e '\.debug_' <<<"$sections" &&
    fail "the installed program is not stripped"
fi

# The README's examples with the installed program.
"$prefix/bin/brisvane" --version | grep -q '^brisvane [0-9]' || fail "installed --version"
BRISVANE_TODAY=03-09-1996 "$prefix/bin/brisvane" --worksheet "$build/sample" 1 5 >"$work/sheets.txt" ||
  fail "the installed program did not write the example worksheets"
cat "$source_dir/src/worksheet/testdata/rin1_file.txt" >"$work/expected.txt"
BRISVANE_TODAY=03-09-1996 "$build/brisvane" --worksheet "$build/sample" 5 >>"$work/expected.txt"
cmp -s "$work/sheets.txt" "$work/expected.txt" || fail "the installed program wrote other worksheets"

page=$prefix/share/man/man1/brisvane.1.gz
if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man -l warns: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH=$prefix/share/man man -P cat brisvane 2>&1)
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES 'EXIT STATUS'; do
    grep -q "^$heading" <<<"$rendered" || fail "man brisvane has no $heading section"
  done
  for word in --worksheet --output --printer --rin-list --encoding --help --version \
    BRISVANE_DRIVE_A BRISVANE_PRINTER BRISVANE_TODAY KELDOR.CFG PRINT.DAT INPUT.RIN; do
    grep -q -- "$word" <<<"$rendered" || fail "man brisvane does not mention $word"
  done
else
  echo "skipped the manual page checks: man is not installed"
fi

if command -v dpkg-deb >/dev/null 2>&1; then
  if (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1); then
    deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
    if [[ -z $deb ]]; then
      fail "cpack made no .deb"
    else
      packaged=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sort)
      [[ $packaged == "${expected_files//.\//./usr/}" ]] || fail "the package holds: $packaged"
      [[ $(dpkg-deb -f "$deb" Package) == brisvane ]] || fail "the package is not named brisvane"
      # The font the PDF needs, and lp for the print queue.
      dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx ' *fonts-dejavu-core' ||
        fail "the package does not depend on fonts-dejavu-core: $(dpkg-deb -f "$deb" Depends)"
      [[ $(dpkg-deb -f "$deb" Suggests) == cups-client ]] ||
        fail "the package suggests '$(dpkg-deb -f "$deb" Suggests)', not cups-client"
      if command -v lintian >/dev/null 2>&1; then
        lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
          fail "lintian finds errors in the package: $(grep -v 'root privileges' "$work/lintian.log")"
      else
        echo "skipped lintian: it is not installed"
      fi
    fi
  else
    cat "$work/cpack.log"
    fail "cpack -G DEB failed"
  fi
else
  echo "skipped the package: dpkg-deb is not installed"
fi

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "install: all checks passed"
