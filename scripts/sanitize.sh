#!/usr/bin/env bash
# Builds the tests with a sanitizer and runs them.
#
#   scripts/sanitize.sh address [test-regex]   AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer at exit)
#   scripts/sanitize.sh thread  [test-regex]   ThreadSanitizer
#
# The regex picks ctest tests; the default is every test of the test programs under the address sanitizer
# and the reliability suite under the thread sanitizer. VELOXEN_EDITOR_TESTS=OFF leaves the editor tests
# (tests/ui) out of the build, as CI does. Each sanitizer has its own build folder, build-asan or build-tsan,
# and compiles JUCE and the plug-ins again. The reliability suite has a test program of its own, so a run of
# "Reliability" builds only that, the plug-ins it loads and the routine library's tests; any other regex
# builds every test program as well.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sanitizer="${1:-}"
case "$sanitizer" in
    address) preset=asan regex="${2:-.}" ;;
    thread) preset=tsan regex="${2:-Reliability}" ;;
    *) echo "usage: $0 address|thread [test-regex]" >&2; exit 2 ;;
esac

source "$root/scripts/ccache-env.sh"
jobs="${VELOXEN_JOBS:-$(nproc)}"
editor="${VELOXEN_EDITOR_TESTS:-ON}"
# Editor tests share one virtual display without a window manager: two at once take focus from each other.
test_jobs="$jobs"
if [ "$editor" = ON ] && [ "$regex" != Reliability ]; then
    test_jobs=1
fi

targets=(veloxen_reliability_tests veloxen_routines_tests veloxen_noise_tests)
if [ "$regex" != Reliability ]; then
    targets+=(veloxen_tests)
fi

cd "$root"
cmake --preset "$preset" -DVELOXEN_EDITOR_TESTS="$editor"
cmake --build "$root/build-$preset" --target "${targets[@]}" -j "$jobs"

# Any report fails the test that caused it.
# The host tests load the built plug-in, which carries its own copy of the library's globals beside the test
# program's: two definitions of one name by design (its symbols are hidden), not an ODR fault.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_init_order=1:detect_odr_violation=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"

cd "$root/build-$preset"
# The checks labelled "static" run no test program (source rules, link and symbol checks): the Release
# build runs them.
run_tests() { xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$test_jobs" --timeout 900 "$@"; }

if [ "$sanitizer" = address ]; then
    # A full run starts the unit tests (label "unit") as one process: a process per test would spend most of
    # the stage starting the sanitizer's run-time and the framework, some 1,800 times. The report still names
    # the test it stopped in; the tests that need a screen of their own still run from ctest.
    skipped="static"
    if [ "$regex" = . ]; then
        skipped="static|unit"
        timeout 3600 xvfb-run -a -s "-screen 0 1280x1024x24" ./tests/veloxen_tests \
            --gtest_filter="-ZAREditorScreenFit.*:PluginEditorHostOnLargeScreen.*"
    fi
    # Tests that load the built plug-in leave its message thread running at exit, and LeakSanitizer's
    # stop-the-world tracer can crash on it: run those without the exit-time leak check.
    hosted="ReliabilityHost|ReliabilityIdentity|PluginHost"
    run_tests -LE "$skipped" -R "$regex" -E "$hosted"
    ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" run_tests -LE static -R "$hosted"
else
    run_tests -LE static -R "$regex"
fi
