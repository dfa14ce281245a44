#!/bin/sh
# The bash completion of the three names, run by CTest:
#   completion_test.sh COMPLETION_FILE
# loads the completion into a non-interactive bash and calls it as bash
# does on Tab: options after "-", nothing after -f (its template), and file
# and directory names, blanks included, anywhere else. Exit code 77
# (skipped) where bash is not installed.
set -eu

completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

if ! command -v bash >/dev/null 2>&1; then
  echo "bash is not installed: the completion is not checked"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/photos" "$tmp/sub dir"
: >"$tmp/photos/a.jpg"
: >"$tmp/photos/b c.png"
: >"$tmp/photos/.hidden"

cd "$tmp"
# Each case: the words of the command line, the last one being completed;
# the completion's answers, one a line, sorted.
bash -c '
  . "$1"
  complete -p zarizo diziv zuveve
  try() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _zarizo
    echo "[$*]"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort
  }
  try zarizo -
  try diziv --v
  try diziv -D
  try diziv -f ""
  try zuveve photos/
  try zarizo -u su
' sh "$completion" >"$tmp/actual" 2>&1 || { cat "$tmp/actual"; echo "FAIL: bash failed"; exit 1; }

cat >"$tmp/expected" <<'END'
complete -F _zarizo zarizo
complete -F _zarizo diziv
complete -F _zarizo zuveve
[zarizo -]
--files-from
--help
--json
--no-progress
--null
--recursive
--summary
--version
-0
-D
-D1
-D2
-V
-f
-h
-i
-n
-o
-r
-u
-v
[diziv --v]
--version
[diziv -D]
-D
-D1
-D2
[diziv -f ]

[zuveve photos/]
photos/.hidden
photos/a.jpg
photos/b c.png
[zarizo -u su]
sub dir
END
if ! diff "$tmp/expected" "$tmp/actual"; then
  echo "FAIL: the completion differs"
  exit 1
fi
echo "the completion offers the options, nothing for a template, and names"
