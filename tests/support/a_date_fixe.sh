#!/usr/bin/env bash
# Runs a script test under a fixed date that is not 25 February (the day of
# the greeting), so that the screens it compares byte for byte are those of
# any other day: bash tests/support/a_date_fixe.sh COMMAND ARGS...
# The clock starts at 2026-06-15 12:00:00 UTC and runs on from there: an
# offset from the real clock, so that every process of the test, started
# at any moment, reads the same running clock (the Linux program, python,
# Wine's programs too); "start at" would restart it in each new process.
# The real time is read past any faked clock around the whole suite. man
# runs without its system-call filter, which refuses libfaketime's
# semaphore.
set -euo pipefail
source "$(dirname "$0")/horloge_factice.sh"
export MAN_DISABLE_SECCOMP=1
if [[ "${KERDAN_SANITIZE:-OFF}" == ON ]]; then
  # libfaketime is preloaded ahead of the sanitizer's runtime.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fi
debut=1781524800  # 2026-06-15 12:00:00 UTC
maintenant=$(env -u LD_PRELOAD -u FAKETIME -u FAKETIME_SHARED date +%s)
decalage=$((debut - maintenant))
((decalage >= 0)) && decalage="+$decalage"
horloge_factice "$decalage" "$@"
