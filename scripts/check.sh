#!/usr/bin/env bash
# Every test: installs what is missing, builds (release and sanitizers),
# runs the whole suite in both builds.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cd "$racine"
bash scripts/installer-dependances.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERDAN_TESTS=ON
cmake --build build -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKERDAN_SANITIZE=ON -DKERDAN_TESTS=ON
cmake --build build-sanitize -j "$jobs"

if [[ -f scripts/windows.sh ]]; then bash scripts/windows.sh build; fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
statut=0
resumes=$(mktemp -d)
trap 'rm -rf "$resumes"' EXIT
echo "== tests (release)"
bash scripts/ctest_court.sh build release "$resumes/1" -j "$jobs" || statut=1
echo "== tests (sanitizers)"
bash scripts/ctest_court.sh build-sanitize sanitizers "$resumes/2" -j "$jobs" || statut=1
# The names of skipped and failed tests, then one line per tree.
echo "== summary"
cat "$resumes/1" "$resumes/2" | grep -v ': [0-9]* passed, [0-9]* failed, ' || true
cat "$resumes/1" "$resumes/2" | grep ': [0-9]* passed, [0-9]* failed, ' || statut=1
exit $statut
