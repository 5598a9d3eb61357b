#!/usr/bin/env bash
# Sets up (scripts/setup.sh), checks the format (scripts/format.sh), then runs every test: the optimised build with assertions on,
# the engine and platform suites again under AddressSanitizer+UndefinedBehaviorSanitizer,
# and the threaded suites under ThreadSanitizer; the clang-threads preset is compiled, not run, for
# its thread-safety analysis. JOBS=N limits the parallel jobs (default: all cores).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=${JOBS:-$(nproc)}

scripts/setup.sh release asan
scripts/format.sh

# Only the suites that exercise threads are built under ThreadSanitizer.
thread_suites=(platform_tests wordloom_object_tests geometry_tests analytics_tests controller_tests languagepacks_tests
  themegallery_tests)
cmake --preset tsan >/dev/null
existing=()
for t in "${thread_suites[@]}"; do
  if cmake --build --preset tsan --target help | grep "^$t:" >/dev/null; then existing+=("$t"); fi
done
if [ ${#existing[@]} -gt 0 ]; then
  echo "test: building ${existing[*]} under ThreadSanitizer"
  cmake --build --preset tsan -j "$jobs" --target "${existing[@]}"
fi

# Clang's thread-safety analysis of the lock annotations (Platform/foundation/ThreadSafety.h): the
# whole tree is compiled with clang, a lock not held where it is required fails the build. Its
# programs are not run.
echo "test: clang's thread-safety analysis (compiled only)"
cmake --preset clang-threads >/dev/null
cmake --build --preset clang-threads -j "$jobs"

status=0
echo "test: optimised build"
ctest --preset release -j "$jobs" || status=1
echo "test: AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs" || status=1
if [ ${#existing[@]} -gt 0 ]; then
  echo "test: ThreadSanitizer"
  TSAN_OPTIONS="halt_on_error=1 suppressions=$here/tests/tsan-suppressions.txt" ctest --preset tsan -j "$jobs" || status=1
fi
exit $status
