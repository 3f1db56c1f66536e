#!/usr/bin/env bash
# Installs the Debian packages that building and testing cuesift need, when any is missing.
set -euo pipefail

packages=(g++ cmake make pkg-config libpcre2-dev libcli11-dev libgtest-dev libbenchmark-dev)
[ "${CUESIFT_WITH_FUZZ:-0}" = 1 ] && packages+=(clang-14 libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "cuesift needs these packages; run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
