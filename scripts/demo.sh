#!/usr/bin/env bash
# Builds, then converts the bundled sample into build/demo/ and shows what
# was written.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cd "$racine"
if ! command -v cmake >/dev/null || ! command -v ninja >/dev/null || ! command -v g++ >/dev/null; then
  bash scripts/installer-dependances.sh
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERDAN_TESTS=OFF >/dev/null
cmake --build build --target kerdan >/dev/null
rm -rf build/demo && mkdir -p build/demo
cp samples/testpoly.e00 build/demo/
cd build/demo
../console/kerdan testpoly.e00
echo
echo "--- build/demo/ :"
ls -l
echo "--- testpoly.MIF (début) :"
head -n 20 testpoly.MIF
echo "--- testpoly.MID :"
cat testpoly.MID
