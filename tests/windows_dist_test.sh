#!/bin/sh
# The Windows zip as a user gets it (run by CTest in the Windows cross
# build): windows_dist_test.sh CMAKE BUILD_DIR VERSION
# packs it (the dist target of make dist-windows), checks its file list and
# texts, and reads the version resource and the application manifest back
# from its zarizo.exe with wrestool (icoutils). Exit code 77 (skipped) where
# wrestool or iconv is missing.
set -eu

cmake=$1
build_dir=$2
version=$3

for tool in wrestool iconv; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool is not installed (Debian: icoutils, libc-bin): the zip is not checked"
    exit 77
  fi
done

fail() {
  echo "FAIL: $*"
  exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --build "$build_dir" --target dist >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log"; fail "the dist target failed"; }
name=pixolan-$version-windows-x64
zip=$build_dir/$name.zip
[ -f "$zip" ] || fail "no $name.zip"

# The files, and nothing else.
(cd "$tmp" && "$cmake" -E tar tf "$zip") | grep -v '/$' | LC_ALL=C sort >"$tmp/list"
cat >"$tmp/expected" <<END
$name/LICENSE.txt
$name/README-Windows.txt
$name/diziv.exe
$name/manual.html
$name/zarizo.exe
$name/zuveve.exe
END
diff "$tmp/expected" "$tmp/list" || fail "the zip's files differ"
(cd "$tmp" && "$cmake" -E tar xf "$zip")
dir=$tmp/$name
cmp "$dir/zarizo.exe" "$dir/diziv.exe" && cmp "$dir/zarizo.exe" "$dir/zuveve.exe" ||
  fail "the three programs differ"

# The texts: CR LF line ends for Notepad; the readme names this version's
# folder and the SmartScreen prompt; the manual is the man page's HTML with
# its directive list.
for text in README-Windows.txt LICENSE.txt; do
  lines=$(wc -l <"$dir/$text")
  crlf=$(grep -c "$(printf '\r')\$" "$dir/$text" || true)
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
tr -d '\r' <"$dir/README-Windows.txt" >"$tmp/readme"
for line in "PIXOLAN $version FOR WINDOWS (64-BIT)" \
  "   gives the folder C:\\Tools\\$name with" \
  '"Windows protected your PC" (SmartScreen)' 'File names and code pages' 'Uninstalling'; do
  grep -qxF -- "$line" "$tmp/readme" || fail "README-Windows.txt lacks the line: $line"
done
grep -qF 'MIT License' "$dir/LICENSE.txt" || fail "LICENSE.txt is not the licence"
grep -qi '<html' "$dir/manual.html" || fail "manual.html is not HTML"
for text in "pixolan $version" '<b>%b</b>' 'EXIT'; do
  grep -qF -- "$text" "$dir/manual.html" || fail "manual.html lacks $text"
done

# The version resource (type 16): its strings, UTF-16 in the resource, one
# a line after the conversion; each value follows its key.
wrestool -x --raw -t 16 "$dir/zarizo.exe" >"$tmp/version.res" || fail "no version resource"
iconv -c -f UTF-16LE -t UTF-8 <"$tmp/version.res" | LC_ALL=C tr -c '[:print:]' '\n' |
  grep -v '^$' >"$tmp/strings" || true
value_of() {
  awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' "$tmp/strings"
}
cat >"$tmp/expected" <<END
ProductName=Pixolan
ProductVersion=$version
FileVersion=$version
FileDescription=Pixolan: picture information, renaming and an HTML index
LegalCopyright=Copyright (c) 2026 The Pixolan authors
OriginalFilename=zarizo.exe
END
for key in ProductName ProductVersion FileVersion FileDescription LegalCopyright OriginalFilename; do
  echo "$key=$(value_of $key)"
done >"$tmp/actual"
diff "$tmp/expected" "$tmp/actual" || fail "the version resource differs"
# The fixed part: the signature 0xFEEF04BD, then the file version as
# major.minor and patch.0 in two 32-bit words.
od -A n -t x4 -v "$tmp/version.res" | tr -s ' \n' '  ' >"$tmp/words"
IFS=. read -r v_major v_minor v_patch <<END
$version
END
fixed=$(printf 'feef04bd 00010000 %04x%04x %04x0000' "$v_major" "$v_minor" "$v_patch")
grep -qF "$fixed" "$tmp/words" || fail "the fixed file version is not $version: $(cat "$tmp/words")"

# The manifest (type 24, name 1): the one in packaging/windows, as the build
# filled it in: the supported Windows versions, long paths, no code page of
# its own.
wrestool -x --raw -t 24 -n 1 "$dir/zarizo.exe" >"$tmp/manifest" || fail "no manifest"
cmp "$build_dir/windows/zarizo.exe.manifest" "$tmp/manifest" || fail "the manifest differs"
grep -qF '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  "$tmp/manifest" || fail "the manifest does not ask for long paths"
grep -qF '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' "$tmp/manifest" ||
  fail "the manifest names no Windows 10"
! grep -q "<activeCodePage" "$tmp/manifest" || fail "the manifest sets a code page"
echo "$name.zip: the programs with their version $version and manifest, the manual, the readme, the licence"
