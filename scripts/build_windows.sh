#!/usr/bin/env bash
# Cross-builds cuesift.exe and its tests for 64-bit Windows with MinGW-w64:
#   build_windows.sh [folder, default build-windows] [-Dcmake_option...] [target...]
# What Debian ships for Linux only is cross-built once into <folder>/deps: PCRE2 (8-bit, JIT,
# static), SQLite (static), uchardet (static), Leptonica and Tesseract (static, for --ocr) from
# Debian's source packages, GoogleTest from libgtest-dev's sources. CLI11 and nlohmann/json are
# header-only; the build sees their folders alone, never the rest of /usr/include.
# Safe to run again: only changes rebuild.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-windows"}
shift || true
options=()
targets=()
for word in "$@"; do
  case "$word" in
    -D*) options+=("$word") ;;
    *) targets+=("$word") ;;
  esac
done

CUESIFT_WITH_WINDOWS=1 bash "$root/scripts/setup.sh"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
deps="$dir/deps"
toolchain="$root/cmake/mingw-w64.cmake"
jobs=$(nproc)
cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCUESIFT_WINDOWS_PREFIX="$deps" -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_INSTALL_PREFIX="$deps")

# A library from the release of Debian's source package that its Linux package is built from,
# cross-built and installed into the prefix unless it is there.
#   from_source_package package=version installed-library cmake-option...
from_source_package() {
  local package=$1 library=$2 name=${1%%=*}
  shift 2
  [ -f "$deps/lib/$library" ] && return
  rm -rf "$deps/src/$name" "$deps/build/$name"
  mkdir -p "$deps/src/$name"
  (cd "$deps/src/$name" && apt-get source -qq --download-only "$package" 2>/dev/null)
  tar -xf "$deps/src/$name/${name}"_*.orig.tar.[gx]z -C "$deps/src/$name" --strip-components=1
  # A package whose sources need mending for this cross-build has a function of its own.
  ! declare -F "mend_$name" >/dev/null || "mend_$name" "$deps/src/$name"
  cmake -S "$deps/src/$name" -B "$deps/build/$name" "${cross[@]}" "$@" >/dev/null
  cmake --build "$deps/build/$name" -j "$jobs" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
}

# PCRE2: 8-bit, JIT, static.
if [ ! -f "$deps/lib/libpcre2-8.a" ]; then
  from_source_package pcre2=10.42-1 libpcre2-8.a -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
    -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF \
    -DPCRE2_SUPPORT_JIT=ON -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF
  # A static-only build leaves PCRE2_STATIC out of the pkg-config file; without it the headers
  # declare every function as imported from a DLL.
  sed -i 's/^Cflags: .*/& -DPCRE2_STATIC/' "$deps/lib/pkgconfig/libpcre2-8.pc"
fi

# SQLite: its single-file form (sqlite3.c) made by the package's own build from the release of
# Debian's source package that libsqlite3-dev is built from (the generators it runs need tclsh),
# then cross-compiled into a static library.
if [ ! -f "$deps/lib/libsqlite3.a" ]; then
  rm -rf "$deps/src/sqlite3" "$deps/build/sqlite3"
  mkdir -p "$deps/src/sqlite3" "$deps/build/sqlite3" "$deps/include/sqlite3" "$deps/lib/pkgconfig"
  (cd "$deps/src/sqlite3" &&
     apt-get source -qq --download-only "sqlite3=$(dpkg-query -W -f='${Version}' libsqlite3-dev)" 2>/dev/null &&
     dpkg-source -x sqlite3_*.dsc tree >/dev/null 2>&1)
  (cd "$deps/build/sqlite3" && "$deps/src/sqlite3/tree/configure" --disable-tcl >/dev/null &&
     make sqlite3.c >/dev/null 2>&1)
  x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o"
  x86_64-w64-mingw32-ar rcs "$deps/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$deps/include/sqlite3/"
  # Its own include folder: the build sees sqlite3.h alone.
  cat >"$deps/lib/pkgconfig/sqlite3.pc" <<PC
Name: SQLite
Description: SQL database engine
Version: $(dpkg-query -W -f='${Version}' libsqlite3-dev | cut -d- -f1)
Libs: -L$deps/lib -lsqlite3
Cflags: -I$deps/include/sqlite3
PC
fi

# uchardet: static, without its command-line tool.
from_source_package uchardet=0.0.7-1 libuchardet.a -DBUILD_SHARED_LIBS=OFF -DBUILD_BINARY=OFF

# Leptonica: static, without any image codec (Tesseract is handed pixels in memory).
from_source_package leptonlib=1.82.0-3 libleptonica-1.82.0.a -DBUILD_SHARED_LIBS=OFF -DSW_BUILD=OFF \
  -DBUILD_PROG=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON

# Tesseract: static, without training tools, OpenMP (cuesift runs one engine per core), libarchive,
# libcurl, TIFF or the debugging viewer, and without -march=native (the program runs on other
# machines). The two definitions keep it from asking Leptonica for the codecs it lacks, which
# Leptonica would complain of on standard error: no debugging fonts (stored as TIFF), and line
# pictures kept as they are rather than encoded as PNG.
mend_tesseract() { # Windows spells it Ws2_32; MinGW on Linux names the file libws2_32.a.
  sed -i 's/set(LIB_Ws2_32 Ws2_32)/set(LIB_Ws2_32 ws2_32)/' "$1/CMakeLists.txt"
}
from_source_package tesseract=5.3.0-2 libtesseract53.a -DBUILD_SHARED_LIBS=OFF -DSW_BUILD=OFF \
  -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF -DOPENMP_BUILD=OFF -DDISABLE_ARCHIVE=ON \
  -DDISABLE_CURL=ON -DGRAPHICS_DISABLED=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON \
  -DCOMPILER_SUPPORTS_MARCH_NATIVE=OFF -DINSTALL_CONFIGS=OFF \
  "-DCMAKE_CXX_FLAGS=-DTESSERACT_DISABLE_DEBUG_FONTS -DTESSERACT_IMAGEDATA_AS_PIX"

# GoogleTest, from the sources libgtest-dev installs.
if [ ! -f "$deps/lib/libgtest.a" ]; then
  rm -rf "$deps/build/googletest"
  cmake -S /usr/src/googletest -B "$deps/build/googletest" "${cross[@]}" -DBUILD_GMOCK=OFF \
    -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$deps/build/googletest" -j "$jobs" >/dev/null
  cmake --install "$deps/build/googletest" >/dev/null
fi

# CLI11: a package file naming an include folder that holds only the CLI headers.
if [ ! -f "$deps/lib/cmake/CLI11/CLI11Config.cmake" ]; then
  mkdir -p "$deps/include/cli11" "$deps/lib/cmake/CLI11"
  ln -sfn /usr/include/CLI "$deps/include/cli11/CLI"
  cat >"$deps/lib/cmake/CLI11/CLI11Config.cmake" <<'CONFIG'
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include/cli11")
CONFIG
fi

# nlohmann/json, header-only as well: the same, with Debian's version file (no word size in it)
# for the version check.
if [ ! -f "$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$deps/include/nlohmann_json" "$deps/lib/cmake/nlohmann_json"
  ln -sfn /usr/include/nlohmann "$deps/include/nlohmann_json/nlohmann"
  ln -sfn /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake \
    "$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
  cat >"$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<'CONFIG'
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include/nlohmann_json")
CONFIG
fi

# iso-codes: tables read on this machine while building, for the language-code table. Only its
# package file is shown to the cross build's pkg-config; its prefix names the host's /usr.
mkdir -p "$deps/lib/pkgconfig"
ln -sfn /usr/share/pkgconfig/iso-codes.pc "$deps/lib/pkgconfig/iso-codes.pc"

# Tests are listed when ctest runs (through Wine), not while building.
cmake -S "$root" -B "$dir" "${cross[@]}" -DCUESIFT_BUILD_TESTS=ON -DCUESIFT_OCR=ON \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST "${options[@]}" >/dev/null
build=(cmake --build "$dir" -j "$jobs")
[ ${#targets[@]} -eq 0 ] || build+=(--target "${targets[@]}")
"${build[@]}" >/dev/null
