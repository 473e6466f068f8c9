#!/usr/bin/env bash
# Builds the spreadsheet readers with Clang's libFuzzer and sanitizers (build-fuzz/) and fuzzes
# each reader for a while; fails when any target finds a crash, a sanitizer report, a leak, a
# hang or an exception other than a refusal.
#
#     scripts/fuzz.sh [seconds per target, 60] [xls|xlsx|ods ...]
#
# New inputs go to ZARVO_FUZZ_WORK/<format> (a temporary folder unless set, so a long campaign
# can be resumed); the seeds in tests/fuzz/corpus are only read, and the kept reproducers in
# tests/fuzz/regressions are read once before. A finding is
# saved in that folder's artifacts/ and its log printed. Without Clang or libFuzzer the run
# is skipped with a note.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
formats=("$@")
[ ${#formats[@]} -eq 0 ] && formats=(xls xlsx ods)
build="${ZARVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"

cxx="$(command -v clang++ || true)"
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    > "$probe/probe.cpp"
if [ -z "$cxx" ] || ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" \
    -o "$probe/probe" 2> /dev/null; then
    echo "fuzz: clang++ with libFuzzer not found; fuzzing skipped"
    exit 0
fi

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DZARVO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" > "$probe/configure.log" 2>&1 || {
        cat "$probe/configure.log"
        exit 1
    }
fi
targets=()
for f in "${formats[@]}"; do targets+=(--target "fuzz_$f"); done
build_start=$SECONDS
cmake --build "$build" -j"$(nproc)" "${targets[@]}" > "$probe/build.log" 2>&1 || {
    cat "$probe/build.log"
    exit 1
}
echo "fuzz: targets built in $((SECONDS - build_start)) s"

work="${ZARVO_FUZZ_WORK:-$probe/work}"
failed=0
for f in "${formats[@]}"; do
    mkdir -p "$work/$f/artifacts"
    log="$work/$f/fuzz.log"
    # The kept reproducers run once under the sanitizers; they stay out of the corpus, where the
    # large ones would slow every mutation.
    mapfile -t reproducers < <(find "$root/tests/fuzz/regressions/$f" -type f ! -name '.*' | sort)
    if [ ${#reproducers[@]} -gt 0 ]; then
        if ! "$build/tests/fuzz/fuzz_$f" -rss_limit_mb=2048 -timeout=10 "${reproducers[@]}" \
            > "$log" 2>&1; then
            echo "fuzz_$f: a kept reproducer fails again"
            grep -vE '^#[0-9]+' "$log" | tail -80
            failed=1
            continue
        fi
        echo "fuzz_$f: ${#reproducers[@]} kept reproducers read"
    fi
    # Leaks are findings too; the symbolizer names the lines of a report.
    ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}" \
        "$build/tests/fuzz/fuzz_$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -dict="$root/tests/fuzz/$f.dict" \
        -artifact_prefix="$work/$f/artifacts/" \
        "$work/$f" "$root/tests/fuzz/corpus/$f" > "$log" 2>&1
    rc=$?
    status="$(grep -E '^#[0-9]+' "$log" | tail -1)"
    stat() { grep -E "^stat::$1:" "$log" | awk '{print $2}'; }
    cov="$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<< "$status")"
    ft="$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<< "$status")"
    corp="$(sed -nE 's/.*corp: ([0-9]+\/[0-9A-Za-z]+).*/\1/p' <<< "$status")"
    findings=0
    if [ $rc -ne 0 ]; then
        findings=1
        failed=1
    fi
    printf 'fuzz_%s: %s s, %s runs, %s exec/s, cov %s, ft %s, corpus %s, peak rss %s MB, findings %s\n' \
        "$f" "$seconds" "$(stat number_of_executed_units)" "$(stat average_exec_per_sec)" \
        "${cov:-?}" "${ft:-?}" "${corp:-?}" "$(stat peak_rss_mb)" "$findings"
    if [ $rc -ne 0 ]; then
        echo "fuzz_$f found a fault (exit $rc); reproducer(s):"
        ls -1 "$work/$f/artifacts/"
        # The report, without the progress lines before it.
        grep -vE '^#[0-9]+' "$log" | tail -80
        # Kept in the temporary folder until the end of this script only: copy it out.
        if [ -z "${ZARVO_FUZZ_WORK:-}" ]; then
            mkdir -p "$root/build-fuzz-findings"
            cp "$work/$f/artifacts/"* "$root/build-fuzz-findings/" 2> /dev/null || true
            echo "copied to $root/build-fuzz-findings/"
        fi
    fi
done
exit $failed
