#!/usr/bin/env bash
# Makes the release packages: a Debian package of the Linux build, with the files `cmake --install`
# puts in place and its dependencies worked out from the binary (dpkg-shlibdeps), and a zip of the
# Windows build. Reuses the build folders of test.sh and test_windows.sh, building what is missing.
#   package.sh [output folder, default dist]
# Gives <output>/cuesift_<version>_<architecture>.deb and <output>/cuesift-<version>-windows-x64.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/dist"}

CUESIFT_WITH_PACKAGING=1 bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" cuesift
bash "$root/scripts/build_windows.sh" "$root/build-windows" cuesift
version=$("$root/build/cuesift" --version)
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Debian package.
stage="$work/debian/cuesift"  # where dpkg-shlibdeps expects a package's files
DESTDIR="$stage" cmake --install "$root/build" --prefix /usr --strip >/dev/null
gzip -9n "$stage/usr/share/man/man1/cuesift.1"
# dpkg-shlibdeps reads the package's name from debian/control in the folder it runs in, and finds
# the package's root by its DEBIAN folder.
mkdir -p "$stage/DEBIAN"
printf 'Source: cuesift\n\nPackage: cuesift\nArchitecture: any\n' >"$work/debian/control"
# The program and the OCR module it loads under --ocr, which needs Tesseract.
depends=$(cd "$work" && dpkg-shlibdeps -O debian/cuesift/usr/bin/cuesift debian/cuesift/usr/lib/cuesift/*.so |
  sed -n 's/^shlibs:Depends=//p')
architecture=$(dpkg --print-architecture)
cat >"$stage/DEBIAN/control" <<CONTROL
Package: cuesift
Version: $version
Architecture: $architecture
Maintainer: the cuesift developers
Installed-Size: $(du -sk "$stage/usr" | cut -f1)
Depends: $depends
Section: utils
Priority: optional
Description: search the text subtitles inside Matroska and WebM files
 cuesift searches the text subtitles (SRT, SSA/ASS and WebVTT) stored inside
 Matroska (.mkv) and WebM (.webm) files for a pattern, like grep, and prints
 each matching subtitle with its file, the time it is shown and the match
 highlighted.
CONTROL
chmod -R u=rwX,go=rX "$stage"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$out/cuesift_${version}_${architecture}.deb" >/dev/null

# The Windows zip: the program, what may be known of it, the PowerShell completion, and Tesseract's
# English data in the folder beside the program where Tesseract looks for it (other languages'
# files go there too).
name="cuesift-$version-windows-x64"
mkdir -p "$work/$name/tessdata"
x86_64-w64-mingw32-strip -o "$work/$name/cuesift.exe" "$root/build-windows/cuesift.exe"
cp /usr/share/tesseract-ocr/5/tessdata/eng.traineddata "$work/$name/tessdata/"
cp "$root/README.md" "$root/THIRD-PARTY-NOTICES.txt" "$root/completions/cuesift.ps1" "$work/$name/"
cp "$root/LICENSE" "$work/$name/LICENSE.txt"
rm -f "$out/$name.zip"
(cd "$work" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")

echo "$out/cuesift_${version}_${architecture}.deb"
echo "$out/$name.zip"
