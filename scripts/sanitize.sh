#!/usr/bin/env bash
# Builds the tests with a sanitizer and runs them.
#
#   scripts/sanitize.sh address [test-regex]   AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer at exit)
#   scripts/sanitize.sh thread  [test-regex]   ThreadSanitizer
#
# The regex picks ctest tests (default: the reliability suite). Each sanitizer has its own build folder,
# build-asan or build-tsan, and compiles JUCE and the plug-ins again. The reliability suite has a test
# program of its own, so the default builds only that, the plug-ins it loads and the routine library's
# tests; any other regex builds every test program as well.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sanitizer="${1:-}"
regex="${2:-Reliability}"
case "$sanitizer" in
    address) preset=asan ;;
    thread) preset=tsan ;;
    *) echo "usage: $0 address|thread [test-regex]" >&2; exit 2 ;;
esac

source "$root/scripts/ccache-env.sh"
jobs="${VELOXEN_JOBS:-$(nproc)}"

targets=(veloxen_reliability_tests veloxen_routines_tests veloxen_noise_tests)
if [ "$regex" != Reliability ]; then
    targets+=(veloxen_tests)
fi

cd "$root"
cmake --preset "$preset"
cmake --build "$root/build-$preset" --target "${targets[@]}" -j "$jobs"

# Any report fails the test that caused it.
# The host tests load the built plug-in, which carries its own copy of the library's globals beside the test
# program's: two definitions of one name by design (its symbols are hidden), not an ODR fault.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_init_order=1:detect_odr_violation=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"

cd "$root/build-$preset"
run_tests() { xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 900 "$@"; }

if [ "$sanitizer" = address ]; then
    # Tests that load the built plug-in leave its message thread running at exit, and LeakSanitizer's
    # stop-the-world tracer can crash on it: run those without the exit-time leak check.
    hosted="ReliabilityHost|ReliabilityIdentity|PluginHost"
    run_tests -R "$regex" -E "$hosted"
    ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" run_tests -R "$hosted"
else
    run_tests -R "$regex"
fi
