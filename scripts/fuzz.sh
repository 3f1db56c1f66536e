#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one in turn for a given time.
#   fuzz.sh [seconds per target, default 600] [target...]
#   targets: document file_search index_against_walk extractors patterns ass_overrides srt ass
#   webvtt mp4 pgs vobsub
# The working corpus grows in <build>/corpus/<target> (seeded from fuzz/seeds/<target>; file_search
# also from the document seeds); crashes, hangs, leaks and broken promises (a cost past the
# harness's bound among them) land in <build>/artifacts/<target>. Minimize a finding with
#   <build>/fuzz/fuzz_<target> -minimize_crash=1 -runs=10000 <artifact>
# and commit it to fuzz/regressions/<target>/, where the test suite replays it.
# fuzz/seeds/file_search holds the files the differential target's seeds stand for, written by
#   <build>/fuzz/write_generated_files fuzz/seeds/file_search fuzz/seeds/index_against_walk/*
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CUESIFT_FUZZ_BUILD:-"$root/build-fuzz"}
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(document file_search index_against_walk extractors patterns ass_overrides srt ass webvtt mp4 pgs vobsub)

CUESIFT_WITH_FUZZ=1 bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCUESIFT_BUILD_FUZZ=ON -DCUESIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    # Files are large: the reader gets inputs of up to 1 MiB, and the element ids as words.
    options=()
    seeds=("$root/fuzz/seeds/$target")
    case "$target" in
        document) options=(-max_len=1048576 -dict="$root/fuzz/document.dict") ;;
        file_search)
            options=(-max_len=1048576 -dict="$root/fuzz/document.dict")
            seeds+=("$root/fuzz/seeds/document") ;;
        mp4) options=(-max_len=1048576 -dict="$root/fuzz/mp4.dict") ;;
    esac
    echo "== fuzz_$target for ${seconds}s"
    # One job and one worker: the machine is shared. -timeout=5 turns a slow input into a finding.
    ( cd "$artifacts" &&
      "$build/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" \
          -jobs=1 -workers=1 -timeout=5 -rss_limit_mb=2048 -max_total_time="$seconds" \
          -print_final_stats=1 -artifact_prefix="$artifacts/" "${options[@]}" ) || status=1
    tail -n 20 "$artifacts/fuzz-0.log" 2>/dev/null | grep -E '^(#|stat::|==|SUMMARY|artifact|Done)' || true
done
exit $status
