#!/usr/bin/env bash
# The Windows programs, cross-built with mingw-w64 into build-windows/:
#   bash scripts/windows.sh build          kerdwin.exe and kerdan.exe
#   bash scripts/windows.sh run [args]     kerdwin.exe under Wine (needs a display)
#   bash scripts/windows.sh console args   kerdan.exe under Wine
#   bash scripts/windows.sh clean          removes build-windows/
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction="$racine/build-windows"
commande=${1:-build}
[[ $# -gt 0 ]] && shift

case "$commande" in
build)
  cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-w64.cmake"
  cmake --build "$construction" -j "$(nproc)"
  ls -l "$construction/windows/kerdwin.exe" "$construction/console/kerdan.exe"
  ;;
run)
  exec wine "$construction/windows/kerdwin.exe" "$@"
  ;;
console)
  exec wine "$construction/console/kerdan.exe" "$@"
  ;;
clean)
  rm -rf "$construction"
  ;;
*)
  echo "usage: bash scripts/windows.sh build|run|console|clean" >&2
  exit 2
  ;;
esac
