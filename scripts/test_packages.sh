#!/usr/bin/env bash
# Makes the packages (scripts/package.sh) and checks them as a user would get them: the .deb
# unpacked into a scratch root, its cuesift run from there, the files of both packages listed, and
# the zip unpacked and its cuesift.exe run under Wine.
#   test_packages.sh [output folder, default dist]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/dist"}
mapfile -t made < <(bash "$root/scripts/package.sh" "$out")
deb=${made[0]}
zip=${made[1]}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passes=0
failures=0
check() { # name command...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
  else
    echo "package, $name: FAILED" >&2
    failures=$((failures + 1))
  fi
}

dpkg -x "$deb" "$scratch"
version=$("$root/build/cuesift" --version)
check "--version" test "$("$scratch/usr/bin/cuesift" --version)" = "$version"
expected='trailer.webm:00:00:03.000:Hello, old friend.'
check "a search of the samples" test "$("$scratch/usr/bin/cuesift" -r -i "old friend" "$root/samples")" = "$expected"
# The OCR module, found from the unpacked program's own folder.
check "an --ocr search of a PGS track" test "$("$scratch/usr/bin/cuesift" --ocr --no-cache -c Boston \
  "$root/tests/data/image/pgs_dialogue.mkv")" = "Found 1 matches."
for file in usr/lib/cuesift/cuesift-ocr.so usr/share/man/man1/cuesift.1.gz \
            usr/share/bash-completion/completions/cuesift usr/share/zsh/site-functions/_cuesift \
            usr/share/fish/vendor_completions.d/cuesift.fish usr/share/doc/cuesift/README.md \
            usr/share/doc/cuesift/LICENSE usr/share/doc/cuesift/THIRD-PARTY-NOTICES.txt; do
  check "/$file" test -s "$scratch/$file"
done
check "dependencies from the binary" bash -c "dpkg-deb -f '$deb' Depends | grep -q libpcre2-8-0"
check "dependencies from the OCR module" bash -c "dpkg-deb -f '$deb' Depends | grep -q libtesseract5"
listing=$(cmake -E tar tf "$zip")
name=$(basename "$zip" .zip)
for file in cuesift.exe README.md LICENSE.txt THIRD-PARTY-NOTICES.txt cuesift.ps1 tessdata/eng.traineddata; do
  check "zip holds $file" grep -qx "$name/$file" <<<"$listing"
done
# The zip's program as a user unpacks it, run under Wine: it reads image subtitles with the English
# data beside it, told of no other.
mkdir "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$zip")
export WINEPREFIX="$root/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
expected='00:00:08.800:Lily left for Boston on Monday.'
check "the zip's cuesift.exe --ocr" test "$(env -u TESSDATA_PREFIX wine "$scratch/zip/$name/cuesift.exe" \
  --ocr --no-cache Boston "$root/tests/data/image/pgs_dialogue.mkv")" = "$expected"
echo "packages: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
