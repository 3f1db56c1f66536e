#!/usr/bin/env bash
# Installs the Debian packages that building and testing cuesift need, when any is missing.
set -euo pipefail

packages=(g++ cmake make pkg-config libpcre2-dev libcli11-dev zlib1g-dev nlohmann-json3-dev
          iso-codes libgtest-dev libbenchmark-dev)
[ "${CUESIFT_WITH_FUZZ:-0}" = 1 ] && packages+=(clang-14 libclang-rt-14-dev)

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
