#!/bin/sh
# The Debian package, checked as a user gets it (run by CTest in the plain
# build): package_test.sh CPACK BUILD_DIR SAMPLES_DIR VERSION
# packs the build with CPack into a temporary directory, checks the
# package's fields and contents (compressed man page and changelog, the
# copyright file, the links), unpacks it with dpkg-deb -x and runs the
# unpacked zarizo, diziv and zuveve over a copy of the samples.
# Exit code 77 (skipped) where dpkg-deb or dpkg-shlibdeps is missing.
set -eu

cpack=$1
build_dir=$2
samples_dir=$3
version=$4

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool is not installed (Debian: dpkg-dev): the package is not checked"
    exit 77
  fi
done

fail() {
  echo "FAIL: $*"
  exit 1
}

# Every line of the file $2 stands in the file $1.
has_lines() {
  while IFS= read -r line; do
    grep -qxF -- "$line" "$1" || fail "missing line: $line"
  done <"$2"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$tmp/pack" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
set -- "$tmp"/pack/pixolan_*.deb
[ -f "$1" ] || { cat "$tmp/cpack.log"; fail "no pixolan_*.deb made"; }
deb=$1
echo "package: $(basename "$deb")"

# The fields: the version is the project's; the dependencies come from the
# shared-library scan.
dpkg-deb -f "$deb" Package Version Section Priority Maintainer >"$tmp/fields"
cat >"$tmp/expected" <<END
Package: pixolan
Version: $version-1
Section: graphics
Priority: optional
Maintainer: The Pixolan authors <pixolan@example.org>
END
diff "$tmp/expected" "$tmp/fields" || fail "package fields differ"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
*libc6*) echo "Depends: $depends" ;;
*) fail "no libc6 in Depends: '$depends'" ;;
esac

# The contents, as paths (and link targets): the links are relative.
dpkg-deb -c "$deb" | sed 's/^\([^ ]* *\)\{5\}//' >"$tmp/contents"
cat >"$tmp/expected" <<'END'
./usr/bin/zarizo
./usr/bin/diziv -> zarizo
./usr/bin/zuveve -> zarizo
./usr/share/man/man1/zarizo.1.gz
./usr/share/man/man1/diziv.1.gz -> zarizo.1.gz
./usr/share/man/man1/zuveve.1.gz -> zarizo.1.gz
./usr/share/bash-completion/completions/zarizo
./usr/share/bash-completion/completions/diziv -> zarizo
./usr/share/bash-completion/completions/zuveve -> zarizo
./usr/share/doc/pixolan/copyright
./usr/share/doc/pixolan/changelog.Debian.gz
./usr/share/lintian/overrides/pixolan
END
has_lines "$tmp/contents" "$tmp/expected"

dpkg-deb -x "$deb" "$tmp/root"
doc=$tmp/root/usr/share/doc/pixolan

# The man page and the changelog as gzip -n writes them: no name, no time.
for file in "$tmp/root/usr/share/man/man1/zarizo.1.gz" "$doc/changelog.Debian.gz"; do
  header=$(od -A n -t x1 -N 10 "$file" | tr -d ' ')
  [ "$header" = 1f8b0800000000000203 ] || fail "$file: gzip header $header, not gzip -n -9's"
done
gzip -dc "$tmp/root/usr/share/man/man1/zarizo.1.gz" | grep -q '^\.TH ZARIZO 1 .*"pixolan '"$version"'"' ||
  fail "the man page is not the version's"

# The changelog's one entry: this version, the maintainer, a date as
# Debian writes it.
gzip -dc "$doc/changelog.Debian.gz" >"$tmp/changelog"
sed -n '1p' "$tmp/changelog" >"$tmp/first"
echo "pixolan ($version-1) unstable; urgency=medium" >"$tmp/expected"
diff "$tmp/expected" "$tmp/first" || fail "the changelog's first line differs"
grep -qE '^ -- The Pixolan authors <pixolan@example\.org>  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} \+0000$' \
  "$tmp/changelog" || fail "no maintainer line: $(cat "$tmp/changelog")"

# The copyright file is machine-readable (DEP-5) and holds the licence.
head -n 1 "$doc/copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file has no Format line"
grep -qxF ' THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR' "$doc/copyright" ||
  fail "the copyright file lacks the licence text"

# The unpacked programs over a copy of the samples.
bin=$tmp/root/usr/bin
mkdir "$tmp/work"
cp "$samples_dir"/* "$tmp/work"
cd "$tmp/work"

LC_ALL=C "$bin/zarizo" * >"$tmp/report" 2>"$tmp/errors" || fail "zarizo exited with $?"
for name in *; do
  grep -q "^$name:	" "$tmp/report" || fail "zarizo printed no line for $name"
done
echo "zarizo: a line for each of the $(ls | wc -l) samples"

LC_ALL=C "$bin/diziv" -D -f 'pic-%b-%3n' sample.png sample.gif >"$tmp/renames" 2>&1 ||
  fail "diziv exited with $?"
[ -f pic-sample-001.png ] && [ -f pic-sample-002.gif ] || fail "diziv renamed nothing: $(ls)"
[ ! -e sample.png ] && [ ! -e sample.gif ] || fail "old names left: $(ls)"
printf '"pic-%%b-%%3n.%%e"\t"-"\t000002\t\r\n' >"$tmp/expected"
cmp "$tmp/expected" diziv.CNT || fail "diziv.CNT differs"
echo "diziv: renamed sample.png and sample.gif, counted in diziv.CNT"

LC_ALL=C "$bin/zuveve" pic-sample-001.png sample.bmp >/dev/null 2>&1 || fail "zuveve exited with $?"
[ -f zuveve.html ] || fail "zuveve wrote no page"
cat >"$tmp/expected" <<END
<HTML>
<HEAD>
<TITLE>zuveve</TITLE>
<META content="Pixolan (zuveve) Ver.$version for Windows" name="GENERATOR">
<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">
<HEAD>
<BODY BGCOLOR="#CFFFCF">
<IMG SRC="pic-sample-001.png" ALT="pic-sample-001.png" WIDTH="16" HIGHT="12" ALIGN="top" ALIGN="left" VSPACE="0" HSPACE="5" BORDER="1">pic-sample-001.png<BR CLEAR="all">
<BR>
<IMG SRC="sample.bmp" ALT="sample.bmp" WIDTH="10" HIGHT="7" ALIGN="top" ALIGN="left" VSPACE="0" HSPACE="5" BORDER="1">sample.bmp<BR CLEAR="all">
</BODY>
</HTML>
END
diff "$tmp/expected" zuveve.html || fail "the page differs"
echo "zuveve: wrote zuveve.html"
