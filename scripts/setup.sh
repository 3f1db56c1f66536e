#!/usr/bin/env bash
# Installs the Debian packages that building and testing cuesift need, when any is missing.
set -euo pipefail

packages=(g++ cmake make ninja-build pkg-config libpcre2-dev libuchardet-dev libcli11-dev zlib1g-dev
          nlohmann-json3-dev libsqlite3-dev iso-codes libgtest-dev libbenchmark-dev ccache)
# scripts/make_image_subtitle_fixtures.py draws its subtitles with Pillow in a DejaVu font.
packages+=(python3-pil fonts-dejavu-core)
# --ocr reads image subtitles with Tesseract; its English data is the fallback of every language.
packages+=(libtesseract-dev libleptonica-dev tesseract-ocr-eng)
[ "${CUESIFT_WITH_FUZZ:-0}" = 1 ] && packages+=(clang-14 libclang-rt-14-dev)
# scripts/package.sh: dpkg-shlibdeps, and the Windows build below.
if [ "${CUESIFT_WITH_PACKAGING:-0}" = 1 ]; then
  packages+=(dpkg-dev)
  CUESIFT_WITH_WINDOWS=1
fi
# The Windows build: MinGW-w64 and Wine, and Debian's source packages for PCRE2 (see below);
# SQLite's source is unpacked with dpkg-source and its generators run under tclsh.
[ "${CUESIFT_WITH_WINDOWS:-0}" = 1 ] &&
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev wine wine64
                dpkg-dev tcl)

# Debian ships PCRE2 for Linux only; the Windows build cross-builds it from its source package,
# which needs source entries in the package sources.
sources=/etc/apt/sources.list.d/debian.sources
if [ "${CUESIFT_WITH_WINDOWS:-0}" = 1 ] && [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "cuesift's Windows build needs 'deb-src' in the Types lines of $sources" >&2
    exit 1
  fi
  sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  apt-get update -qq
fi

# One query for all packages keeps a run with nothing missing quick.
installed=$'\n'$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)$'\n'
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *$'\n'"$p install ok installed"$'\n'* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "cuesift needs these Debian packages; install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
