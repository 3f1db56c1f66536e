#!/usr/bin/env bash
# Runs two cuesift binaries over every real file (tests/data, its wild/ included, and samples) with
# a few argument sets, one file at a time and all at once, and reports any difference in standard
# output, standard error or exit status. For changes that must not alter output.
#   compare_outputs.sh OLD_BINARY NEW_BINARY [extra arguments for both...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$1
new=$2
shift 2
extra=("$@")

files=()
for dir in "$root/tests/data" "$root/samples"; do
    [ -d "$dir" ] || continue
    while IFS= read -r -d '' f; do files+=("$f"); done \
        < <(find "$dir" -type f \( -name '*.mkv' -o -name '*.mks' -o -name '*.webm' \) -print0 | sort -z)
done

argument_sets=(
    "-e ."
    "-c -e ."
    "-i the"
    "-e -i ^[a-z]"
    "--invert-match -e zzzz"
    "-c hello"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differences=0
run_both() {
    "$old" "$@" >"$work/old.out" 2>"$work/old.err"; echo "$?" >>"$work/old.out"
    "$new" "$@" >"$work/new.out" 2>"$work/new.err"; echo "$?" >>"$work/new.out"
    if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err"; then
        echo "DIFFERENT: $*"
        diff <(cat "$work/old.out" "$work/old.err") <(cat "$work/new.out" "$work/new.err") | head -10
        differences=$((differences + 1))
    fi
}
for arguments in "${argument_sets[@]}"; do
    read -r -a words <<<"$arguments"
    for f in "${files[@]}"; do run_both "${extra[@]}" "${words[@]}" "$f"; done
    run_both "${extra[@]}" "${words[@]}" "${files[@]}"
    run_both "${extra[@]}" "${words[@]}" -r "$root/tests/data" "$root/samples"
done
echo "${#files[@]} files, ${#argument_sets[@]} argument sets: $differences differences"
[ "$differences" -eq 0 ]
