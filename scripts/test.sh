#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and runs every test: the formatting, clang-tidy over
# the portable core, the portable core natively under the sanitizers, the XML engine under
# libFuzzer, then the Windows program and its tests under Wine on virtual displays.
#
# The stages overlap (README, "How the tests run"). The Windows tests are the longest stage, so the
# Windows build comes first, at full priority, and its tests start as soon as it is done; the Wine
# prefix is made meanwhile, and the small fuzz build and the fuzz runs go beside the Windows build.
# The rest runs beside at a lower priority, on the processors the Windows build and tests leave:
# clang-tidy from the start (it needs the host build's compile commands only), the host build and
# its tests once the Windows build is done.
# Each stage writes its whole output to build/test-logs/STAGE.log, shown when the stage ends; the
# run fails if any stage fails or could not run, and names them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --install-only host win fuzz
jobs=$(nproc)
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# run NAME COMMAND...: runs the stage in a process of its own, its output into its log, and leaves
# its exit code and time beside it.
run() {
    local name=$1 start=$SECONDS rc=0
    shift
    echo "== $name: started"
    ("$@") >"$logs/$name.log" 2>&1 </dev/null || rc=$?
    # Written whole, then named: the loop below may look at any moment.
    echo "$rc $((SECONDS - start))" >"$logs/$name.partial" && mv "$logs/$name.partial" "$logs/$name.result"
    return "$rc"
}
# beside COMMAND...: what runs beside the Windows build and tests, at a lower priority. Not much
# lower: on a machine that others share too, a process far down gets next to nothing.
beside() {
    renice -n 5 -p "$BASHPID" >/dev/null
    "$@"
}
configure() {
    local preset pids=() rc=0
    for preset in win host fuzz; do
        # Every warning is an error here, as in CI.
        cmake --preset "$preset" -DVANTREL_WERROR=ON >/dev/null &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || rc=1
    done
    return "$rc"
}
stages=(configure format prefix build-win windows tidy build-fuzz fuzz build-host host)

run format scripts/format.sh --check &
mkdir -p build/win
run prefix scripts/wine-session.sh build/win --prefix-only &
if run configure configure; then
    # clang-tidy reads the host build's compile commands, not what it builds.
    run tidy beside scripts/tidy.sh build/host &
    # The fuzz build is small, and its runs are bounded in time (600 s each, for a fixed number of
    # inputs): at a lower priority, on a machine that others keep busy, they could run past the
    # bound. They run at full priority beside the Windows build, and are done when its tests start.
    (
        if run build-fuzz cmake --build --preset fuzz; then
            run fuzz ctest --preset fuzz -j "$jobs"
        fi
    ) &
    (
        if run build-win cmake --build --preset win; then
            run windows scripts/wine-session.sh build/win ctest --preset win -j "$jobs" &
        fi
        if run build-host beside cmake --build --preset host; then
            run host beside ctest --preset host -j "$jobs"
        fi
        wait
    ) &
fi

# Shows each stage's log once it has ended, in the order they end.
shown=()
show_ended() {
    local name
    for name in "${stages[@]}"; do
        [[ " ${shown[*]} " == *" $name "* ]] && continue
        [ -f "$logs/$name.result" ] || continue
        read -r rc seconds <"$logs/$name.result"
        echo "== $name: $([ "$rc" -eq 0 ] && echo passed || echo "FAILED (exit code $rc)") after ${seconds} s"
        cat "$logs/$name.log"
        shown+=("$name")
    done
}
while [ -n "$(jobs -rp)" ]; do
    show_ended
    sleep 1
done
wait || true
show_ended

echo "== summary (seconds from the start: $SECONDS)"
failed=()
for name in "${stages[@]}"; do
    if [ -f "$logs/$name.result" ]; then
        read -r rc seconds <"$logs/$name.result"
        printf '   %-11s %s, %s s\n' "$name" "$([ "$rc" -eq 0 ] && echo passed || echo "FAILED ($rc)")" "$seconds"
        [ "$rc" -eq 0 ] || failed+=("$name")
    else
        printf '   %-11s not run: a stage it needs failed\n' "$name"
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "== FAILED: ${failed[*]}"
    exit 1
fi
echo "== every stage passed"
