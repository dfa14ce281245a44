#!/bin/sh
# The source revision --version names, run by CTest:
#   source_revision_test.sh PROGRAM SOURCE_DIR
# In a git checkout the second line of zarizo --version is "Source revision
# COMMIT" or "Source revision COMMIT-modified", COMMIT being an abbreviated
# commit of that repository (the one built from, or an older one when
# commits were made since the build). Exit code 77 (skipped) where git is
# not installed or the sources are not a git checkout.
set -eu

program=$1
source_dir=$2

if ! command -v git >/dev/null 2>&1 || ! git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1; then
  echo "git or a git checkout is missing: the revision is not checked"
  exit 77
fi

line=$(LC_ALL=C "$program" --version | sed -n 2p)
echo "$line"
commit=${line#Source revision }
commit=${commit%-modified}
case $commit in
"$line" | *[!0-9a-f]* | "")
  echo "FAIL: the second line names no revision"
  exit 1
  ;;
esac
[ ${#commit} -eq 12 ] || { echo "FAIL: $commit is not 12 digits long"; exit 1; }
git -C "$source_dir" cat-file -e "$commit^{commit}" 2>/dev/null ||
  { echo "FAIL: $commit is no commit of $source_dir"; exit 1; }
