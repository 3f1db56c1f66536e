#!/usr/bin/env bash
# Cross-builds cuesift for 64-bit Windows (scripts/build_windows.sh) and runs its tests under
# Wine: every unit test, and the end-to-end tests against cuesift.exe, through ctest; then the
# console, which Wine gives a program only on a terminal, from a pseudo-terminal.
#   test_windows.sh [build folder, default build-windows]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-windows"}

bash "$root/scripts/build_windows.sh" "$dir"
dir=$(cd "$dir" && pwd)

# A Wine prefix of the build's own, made on first use (about 10 s); no display, no installers.
export WINEPREFIX="$dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run instead of one per program started.
wineserver -p
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k || true' EXIT
wine cmd /c exit >/dev/null 2>&1 || true

# A failed test is run once more: now and then Wine fails to start a process at all.
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300 \
  --repeat until-pass:2

# The console: colours as --color and NO_COLOR choose them, escape sequences and UTF-8 text
# reaching the terminal through the console's Unicode output. Wine draws its console on the terminal (wide enough here for no
# line to wrap), hiding the cursor around the output and ending lines with CR CR LF; those are
# taken out before comparing.
cp "$root/samples/episode01.mkv" "$root/samples/trailer.webm" "$work/"
cp "$root/tests/data/mkvmerge_all_text.mkv" "$work/naïve-日本.mkv"
on_console() { # [NAME=value...] arguments...: NO_COLOR is unset unless named
  local environment=()
  while [[ $# -gt 0 && $1 =~ ^[A-Z_]+= ]]; do
    environment+=("$1")
    shift
  done
  (cd "$work" &&
    script -qfec "stty cols 250 rows 50; env -u NO_COLOR ${environment[*]} wine '$dir/cuesift.exe' $*" /dev/null) |
    sed -e 's/\x1b\[?25[lh]//g' | tr -d '\r'
  echo .
}
check_console() { # name expected [NAME=value...] arguments...
  local name=$1 expected=$2 got
  shift 2
  got=$(on_console "$@")
  if [ "${got%.}" != "$expected" ]; then
    echo "console, $name: output differs" >&2
    diff <(printf '%s' "$expected" | od -c) <(printf '%s' "${got%.}" | od -c) | head -20 >&2
    exit 1
  fi
  echo "console, $name: as expected"
}
colours=$'\e[35mepisode01.mkv\e[34m:\e[32m00:00:01.000\e[34m:\e[0m\e[31mHello\e[0m? Is anyone up here?\n'
colours+=$'\e[35mepisode01.mkv\e[34m:\e[32m00:00:07.000\e[34m:\e[0mSay \e[31mhello\e[0m to Marguerite for me.\n'
colours+=$'\e[35mtrailer.webm\e[34m:\e[32m00:00:03.000\e[34m:\e[0m\e[31mHello\e[0m, old friend.\n'
colours+=$'\e[35mtrailer.webm\e[34m:\e[32m00:00:07.500\e[34m:\e[0m\e[31mHELLO\e[0m? Who\'s there?\n'
plain=$'episode01.mkv:00:00:01.000:Hello? Is anyone up here?\n'
plain+=$'episode01.mkv:00:00:07.000:Say hello to Marguerite for me.\n'
plain+=$'trailer.webm:00:00:03.000:Hello, old friend.\n'
plain+=$'trailer.webm:00:00:07.500:HELLO? Who\'s there?\n'
check_console "colours" "$colours" -i HELLO episode01.mkv trailer.webm
check_console "--color=never" "$plain" --color=never -i HELLO episode01.mkv trailer.webm
check_console "NO_COLOR" "$plain" NO_COLOR=1 -i HELLO episode01.mkv trailer.webm
check_console "NO_COLOR empty" "$colours" NO_COLOR= -i HELLO episode01.mkv trailer.webm
check_console "--color=always beats NO_COLOR" "$colours" NO_COLOR=1 --color=always -i HELLO episode01.mkv trailer.webm
unicode=$'\e[35mnaïve-日本.mkv\e[34m:\e[32m00:00:02.500\e[34m:\e[0m- Who\'s asking? - A friend from the \e[31mcafé\e[0m, déjà vu.\n'
check_console "text outside ASCII" "$unicode" café naïve-日本.mkv trailer.webm
