#!/bin/sh
# Checks of the manual, run by CTest:
#   man_pages_test.sh render MAN_DIR
#     renders every page of MAN_DIR/man1 with groff and fails on any warning;
#   man_pages_test.sh replay MAN_DIR PROGRAM_DIR SAMPLES_DIR
#     takes the undo file's replay line (sh DIR/U....sh) from the rendered
#     page and checks that, run from another directory, it undoes a run of
#     diziv -u.
# Exit code 77 (skipped) where groff is not installed.
set -eu

mode=$1
man_dir=$2

if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed: the man pages are not checked"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

case $mode in
render)
  # The pages source each other as man1/<name>.1, relative to MAN_DIR.
  cd "$man_dir"
  for page in man1/*.1; do
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed on $page: $warnings"
    [ -z "$warnings" ] || fail "groff warns on $page:
$warnings"
    echo "$page: no warnings"
  done
  ;;
replay)
  program_dir=$3
  samples_dir=$4
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  replay=$(cd "$man_dir" && groff -man -Tascii -P-cbou -rLL=200n man1/zarizo.1 2>/dev/null |
    sed -n 's/^ *\(sh [^ ]*U[0-9]*\.sh\)$/\1/p')
  [ -n "$replay" ] || fail "no replay line (sh DIR/U....sh) in the rendered page"
  printf 'replay line: %s\n' "$replay"
  # The page names one undo file as an example; here it is the run's, run
  # from another directory.
  replay=$(printf '%s\n' "$replay" | sed "s|[^ ]*U[0-9]*\\.sh|$work/pics/U*.sh|")

  mkdir "$work/pics" "$work/elsewhere"
  cd "$work/pics"
  cp "$samples_dir/sample.png" a.png
  cp "$samples_dir/sample.gif" b_1.gif
  LC_ALL=C "$program_dir/diziv" -u -D -f 'new-%b-%n' a.png b_1.gif >/dev/null 2>&1 ||
    fail "diziv -u failed"
  [ -f new-a-000001.png ] && [ -f new-b_1-000002.gif ] || fail "diziv renamed nothing: $(ls)"
  (cd "$work/elsewhere" && sh -c "$replay") || fail "the replay failed"
  cmp -s a.png "$samples_dir/sample.png" || fail "a.png is not back: $(ls)"
  cmp -s b_1.gif "$samples_dir/sample.gif" || fail "b_1.gif is not back: $(ls)"
  [ ! -e new-a-000001.png ] && [ ! -e new-b_1-000002.gif ] || fail "new names left: $(ls)"
  [ -z "$(ls "$work/elsewhere")" ] || fail "the replay wrote where it was started: $(ls "$work/elsewhere")"
  echo "the replay gave a.png and b_1.gif their names back"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
