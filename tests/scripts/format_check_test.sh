#!/usr/bin/env bash
# The formatting check on a machine that lacks what it needs: it must fail, never pass having checked
# nothing. Run as: format_check_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An exported tree: the project's files without its git repository.
mkdir -p "$work/tree/scripts"
cp "$source_dir/scripts/format.sh" "$work/tree/scripts/"
cp "$source_dir/.clang-format" "$work/tree/"
printf 'int  main( ) {return 0;}\n' >"$work/tree/unformatted.cpp"
if (cd "$work/tree" && scripts/format.sh --check) >"$work/out" 2>&1; then
    fail "outside a git repository the check passed: $(cat "$work/out")"
fi

# A machine without git: the project's own tree, git missing from the path.
mkdir -p "$work/bin"
for tool in bash sort grep sed clang-format cat dirname; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
if PATH="$work/bin" "$source_dir/scripts/format.sh" --check >"$work/out" 2>&1; then
    fail "without git the check passed: $(cat "$work/out")"
fi

# What the check needs is installed by the setup.
packages=$(sed -n '/^packages=(/,/^)/p' "$source_dir/scripts/setup.sh" | sed 's/#.*//')
for needed in git clang-format; do
    grep -qw -- "$needed" <<<"$packages" || fail "scripts/setup.sh does not install $needed"
done

[ "$failures" -eq 0 ]
