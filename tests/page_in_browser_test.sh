#!/bin/sh
# The index page in a browser, run by CTest:
#   page_in_browser_test.sh PROGRAM_DIR SAMPLES_DIR
# writes zuveve's page over a tree of two folders (and a folder inside the
# page's) whose names hold spaces, URL syntax, a control byte, UTF-8 and
# Shift-JIS bytes, opens it in headless Chromium and checks that every IMG
# of it loaded (naturalWidth > 0).
# Exit code 77 (skipped) where Chromium is not installed.
set -eu

program_dir=$1
samples=$2

browser=""
for name in chromium chromium-browser google-chrome; do
  if command -v "$name" >/dev/null 2>&1; then
    browser=$name
    break
  fi
done
if [ -z "$browser" ]; then
  echo "chromium is not installed: the page is not checked in a browser"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# The page goes to the first picture's folder, "page dir".
tab=$(printf '\t')
sjis=$(printf 'sj\225\134')    # Shift-JIS "表": its second byte is "\"
utf8=$(printf 'caf\303\251')   # UTF-8 "café"
mkdir -p "$work/page dir/in #side" "$work/other:100%" "$work/$utf8 $sjis"
cp "$samples/sample.png" "$work/page dir/first ?.png"
cp "$samples/sample.gif" "$work/page dir/in #side/a&b<c>'d.gif"
cp "$samples/sample.bmp" "$work/other:100%/q\"uote${tab}tab.bmp"
cp "$samples/sample-jfif.jpg" "$work/other:100%/50%25 x.jpg"
cp "$samples/sample.png" "$work/$utf8 $sjis/$sjis$utf8.png"
cp "$samples/sample.png" "$work/$utf8 $sjis/back\\slash.png"

cd "$work"
"$program_dir/zuveve" "page dir/first ?.png" "page dir/in #side/a&b<c>'d.gif" \
  "other:100%/q\"uote${tab}tab.bmp" "other:100%/50%25 x.jpg" \
  "$utf8 $sjis/$sjis$utf8.png" "$utf8 $sjis/back\\slash.png" ||
  fail "zuveve ended with $?"
[ -f "page dir/zuveve.html" ] || fail "no page in page dir"

# The page with a script that lists each IMG's naturalWidth once all have
# loaded or failed.
sed 's|</BODY>|<SCRIPT>\
window.addEventListener("load", function () {\
  var lines = [];\
  for (var i = 0; i < document.images.length; i++)\
    lines.push("width " + document.images[i].naturalWidth);\
  var pre = document.createElement("PRE");\
  pre.textContent = "images " + document.images.length + "\\n" + lines.join("\\n") + "\\n";\
  document.body.appendChild(pre);\
});\
</SCRIPT>\
</BODY>|' "page dir/zuveve.html" >"page dir/check.html"

dom=$("$browser" --headless --no-sandbox --disable-gpu --no-first-run --allow-file-access-from-files \
  --user-data-dir="$work/profile" --virtual-time-budget=10000 --dump-dom \
  "file://$work/page%20dir/check.html" 2>/dev/null) || fail "$browser ended with $?"

# The list stands in a PRE element: "<pre>images 6", then "width N" lines.
count=$(printf '%s\n' "$dom" | sed -n 's/^.*images \([0-9][0-9]*\)$/\1/p')
[ "$count" = 6 ] || fail "the page shows ${count:-no} images, not 6: $dom"
if printf '%s\n' "$dom" | grep -a -q '^width 0$'; then
  fail "an image did not load: $(grep -a SRC "page dir/zuveve.html")"
fi
[ "$(printf '%s\n' "$dom" | grep -a -c '^width [1-9]')" = 6 ] || fail "not every image loaded: $dom"
echo "every image of the page loaded"
