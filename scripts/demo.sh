#!/bin/sh
# The demo of `make demo`: the three programs over a copy of samples/, each
# step announced by one line before it runs.
#   demo.sh [PROGRAM]
# PROGRAM is the built zarizo (default: build-demo/zarizo of this source
# tree); diziv and zuveve are links to it made in the temporary folder, put
# first on PATH so that every command shows as a user would type it. The
# copy lives in a temporary folder (under $TMPDIR) that is removed at the
# end, also on Ctrl-C (or when a pipe reading the demo closes). Every program reads /dev/null as its standard input,
# so no step waits for an answer. Exit code 0 when every step ran and exited
# 0, 1 when one did not, 2 when the demo could not start.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd) || exit 2
program=${1:-$source_dir/build-demo/zarizo}
case $program in
/*) ;;
*) program=$(pwd)/$program ;;
esac
if [ ! -x "$program" ]; then
  echo "demo: $program is not built (make demo builds it)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pixolan-demo.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM

mkdir "$work/bin" "$work/pictures" || exit 2
for name in zarizo diziv zuveve; do
  ln -s "$program" "$work/bin/$name" || exit 2
done
cp -p "$source_dir"/samples/* "$work/pictures/" || exit 2
PATH=$work/bin:$PATH
export PATH
cd "$work/pictures" || exit 2

# The program writes its texts in the encoding of the locale's character
# set, Shift-JIS bytes under C and POSIX: there the demo runs under
# C.UTF-8, where the system has it, so that a terminal shows them.
case ${LC_ALL:-${LC_CTYPE:-${LANG:-}}} in
"" | C | POSIX)
  if [ "$(LC_ALL=C.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ]; then
    LC_ALL=C.UTF-8
    export LC_ALL
    echo "(the C locale gives the program's texts as Shift-JIS bytes: the demo runs under LC_ALL=C.UTF-8)"
  fi
  ;;
esac

echo "Pictures: a copy of samples/ in $work/pictures"
steps=6
failed=0

# step N COMMAND WHAT: says what the step does, then runs COMMAND (shell
# words, wildcards expanded by the shell) in the copy.
step() {
  printf '\n== %s/%s %s: %s\n' "$1" "$steps" "$2" "$3"
  output=$(eval "$2" 2>&1 </dev/null)
  status=$?
  # Output that does not end in a line end gets one.
  [ -z "$output" ] || printf '%s\n' "$output"
  if [ "$status" -ne 0 ]; then
    echo "(exit code $status)"
    failed=1
  fi
}

step 1 'zarizo *' "what each file is, its size and whether it is sound (OK or BAD)"
step 2 'diziv -n *' \
  "a dry run: what a rename by the default template %D-%b-img%x.%e would do, changing nothing"
step 3 'diziv -u *' "the rename itself, also writing an undo file (U<date><time>.sh)"
for undo in U*.sh; do
  [ -f "$undo" ] && echo "(undo file: $undo; sh $undo would give the old names back too)"
done
step 4 'diziv -r *' "restore: the renamed pictures get their old names back"
step 5 'zuveve *' "a page: zuveve.html, one image per picture"
[ -f zuveve.html ] && echo "(zuveve.html: $(grep -c '<IMG ' zuveve.html) images)"
if zarizo --help </dev/null 2>/dev/null | grep -q -e '--json'; then
  step 6 'zarizo --json sample-exif.jpg' "one file's report as JSON, for other programs"
else
  printf '\n== %s/%s %s\n' 6 "$steps" \
    "zarizo --json: skipped, this build's zarizo --help lists no --json"
fi

echo
if [ "$failed" -ne 0 ]; then
  echo "The demo is done; a step failed (see its exit code above)."
  exit 1
fi
echo "The demo is done; its temporary folder is removed, samples/ is unchanged."
