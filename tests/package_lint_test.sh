#!/bin/sh
# The Debian package as Debian's checker sees it:
#   package_lint_test.sh pack CPACK BUILD_DIR
#     packs the build with CPack into a temporary directory and lints it
#     (CTest, plain build);
#   package_lint_test.sh deb PACKAGE.deb
#     lints the package made by make package from the release build, and
#     checks its program's hardening with hardening-check (devscripts):
#     PIE, stack protector, fortified functions, read-only relocations
#     bound at start (make package-check, part of make test).
# lintian --fail-on error,warning fails on any error or warning it does not
# find overridden in packaging/debian/lintian-overrides. Exit code 77
# (skipped) where lintian is not installed.
set -eu

mode=$1

if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed (Debian: lintian): the package is not linted"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case $mode in
pack)
  cpack=$2
  build_dir=$3
  "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$tmp/pack" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack failed"; }
  set -- "$tmp"/pack/pixolan_*.deb
  deb=$1
  hardened=no
  ;;
deb)
  deb=$2
  hardened=yes
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
[ -f "$deb" ] || fail "no package $deb"

# lintian says which tags it found, one a line; the info tags (I:) are
# shown but do not fail.
if lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1; then
  cat "$tmp/lintian.log"
  echo "lintian: $(basename "$deb") has no errors or warnings"
else
  cat "$tmp/lintian.log"
  fail "lintian found errors or warnings in $(basename "$deb")"
fi

[ $hardened = yes ] || exit 0
if ! command -v hardening-check >/dev/null 2>&1; then
  echo "hardening-check is not installed (Debian: devscripts): the hardening is not checked"
  exit 0
fi
# Control flow protection needs every object of the program built with it,
# the C library's start files included, which Debian's are not: not asked.
dpkg-deb -x "$deb" "$tmp/root"
hardening-check --nocfprotection "$tmp/root/usr/bin/zarizo" ||
  fail "hardening-check finds a hardening flag missing"
