#!/bin/sh
# The demo of make demo (scripts/demo.sh), run by CTest against the built
# program:
#   demo_test.sh SOURCE_DIR PROGRAM
# The demo runs with no standard input and its temporary folder under a
# private TMPDIR. It must exit 0 after every step, each announced by its
# line, in order, with the lines that show the step did its work; leave no
# temporary folder; and leave samples/ as it was: the same names and bytes,
# no file changed or touched. A second run, interrupted as Ctrl-C would do
# while its first program runs, must leave no temporary folder either.
set -eu

source_dir=$1
program=$2
samples=$source_dir/samples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"

fail() {
  echo "FAIL: $*"
  exit 1
}

# Whole lines of the output, exactly.
has_line() {
  grep -Fx -e "$1" "$work/out" >/dev/null || fail "no line \"$1\" in the demo's output"
}

samples_state() {
  (cd "$samples" && ls -a && cksum ./*)
}
samples_state >"$work/samples.before"
touch "$work/stamp"
# The file times have a resolution of a second at worst: a change in the
# same second as the stamp would pass unseen.
sleep 1

status=0
TMPDIR=$work/tmp sh "$source_dir/scripts/demo.sh" "$program" </dev/null >"$work/out" 2>&1 ||
  status=$?
cat "$work/out"
[ "$status" -eq 0 ] || fail "the demo exited $status"

if "$program" --help </dev/null 2>/dev/null | grep -q -e '--json'; then
  json_step="== 6/6 zarizo --json sample-exif.jpg: one file's report as JSON, for other programs"
else
  json_step="== 6/6 zarizo --json: skipped, this build's zarizo --help lists no --json"
fi
cat >"$work/steps.expected" <<EOF
== 1/6 zarizo *: what each file is, its size and whether it is sound (OK or BAD)
== 2/6 diziv -n *: a dry run: what a rename by the default template %D-%b-img%x.%e would do, changing nothing
== 3/6 diziv -u *: the rename itself, also writing an undo file (U<date><time>.sh)
== 4/6 diziv -r *: restore: the renamed pictures get their old names back
== 5/6 zuveve *: a page: zuveve.html, one image per picture
$json_step
EOF
grep -e '^== ' "$work/out" >"$work/steps" || true
diff "$work/steps.expected" "$work/steps" || fail "the steps differ from those expected (above)"

# What each step did, by lines that no language setting changes. The new
# names carry the date of the file's time, which the copy keeps.
tab=$(printf '\t')
day=$(date -r "$samples/sample.png" +%Y%m%d)
has_line "sample-le.tif:${tab}TIFF(LE):${tab}16x12pixels 24bits${tab}Compression: Uncompressed${tab}RGB${tab}ImageDescription: [sample picture] ${tab}OK"
has_line "[sample.png]->[$day-sample-img16x12.png]"
has_line "[sample.png]->[$day-sample-img16x12.png] "
has_line "[$day-sample-img16x12.png]->[sample.png]"
grep -x -e '(undo file: \(U[0-9]\{14\}\.sh\); sh \1 would give the old names back too)' \
  "$work/out" >/dev/null || fail "no line naming the undo file"
has_line "(zuveve.html: 14 images)"
has_line "The demo is done; its temporary folder is removed, samples/ is unchanged."
if grep -e '^(exit code' "$work/out"; then fail "a step failed"; fi

[ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls -A "$work/tmp") in its TMPDIR"
samples_state >"$work/samples.after"
diff "$work/samples.before" "$work/samples.after" || fail "samples/ changed (above)"
changed=$(find "$samples/" -newer "$work/stamp" -o -cnewer "$work/stamp")
[ -z "$changed" ] || fail "the demo changed or touched $changed"

# Ctrl-C: the whole process group of the demo gets SIGINT while its first
# program runs (a stand-in that sends it). The demo runs in a session of its
# own so that the signal reaches nothing else.
if ! command -v setsid >/dev/null 2>&1; then
  echo "setsid is not installed: the demo's Ctrl-C is not checked"
  exit 0
fi
mkdir "$work/interrupt"
cat >"$work/interrupt/zarizo" <<'EOF'
#!/bin/sh
kill -INT 0
sleep 5
EOF
chmod +x "$work/interrupt/zarizo"
status=0
TMPDIR=$work/tmp setsid -w sh "$source_dir/scripts/demo.sh" "$work/interrupt/zarizo" </dev/null \
  >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" -eq 130 ] || fail "the interrupted demo exited $status, not 130"
[ -z "$(ls -A "$work/tmp")" ] || fail "the interrupted demo left $(ls -A "$work/tmp") in its TMPDIR"
echo "PASS"
