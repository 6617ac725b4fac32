#!/usr/bin/env bash
# The fuzz target of the conversion core (libFuzzer, clang).
#   scripts/fuzz.sh build           builds build-fuzz/fuzz/kerdan_fuzz
#   scripts/fuzz.sh run SECONDS [JOBS]
#                                   fuzzes for SECONDS with JOBS parallel
#                                   workers (default: cores minus 4, at least 1)
#   scripts/fuzz.sh replay [FILES]  runs kept inputs once (default: the seeds
#                                   and fuzz/crashes/)
# The working corpus grows in build-fuzz/corpus (seeds of fuzz/graines/, each
# also under every option byte); new crash inputs land in build-fuzz/trouvailles/.
# Copy each one found into fuzz/crashes/ once its cause is fixed.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${KERDAN_FUZZ_BUILD:-$racine/build-fuzz}
cible=$construction/fuzz/kerdan_fuzz

construire() {
  command -v clang++ >/dev/null || { echo "clang++ manque (paquets clang, libclang-rt-14-dev)" >&2; exit 1; }
  cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERDAN_FUZZ=ON -DKERDAN_TESTS=OFF >/dev/null
  cmake --build "$construction" --target kerdan_fuzz
}

preparer_corpus() {
  mkdir -p "$construction/corpus" "$construction/trouvailles"
  for g in "$racine"/fuzz/graines/*.e00; do
    nom=$(basename "$g" .e00)
    cp "$g" "$construction/corpus/$nom"
    # Every option and both screen forms: the control byte in front.
    for c in 01 02 03 04 05 06 07 08 0b 0c 0e 0f 10 11 12 13 14 15 16 17 18 19 1a 1d; do
      { printf "\x$c"; cat "$g"; } > "$construction/corpus/$nom.$c"
    done
  done
}

case "${1:-}" in
  build) construire ;;
  run)
    secondes=${2:?"durée en secondes"}
    coeurs=$(nproc)
    travaux=${3:-$(( coeurs > 5 ? coeurs - 4 : 1 ))}
    [ -x "$cible" ] || construire
    preparer_corpus
    cd "$construction/trouvailles"
    # Fork mode: a crash, a hang or a leak is kept and the others go on.
    "$cible" -fork="$travaux" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$secondes" \
      -dict="$racine/fuzz/e00.dict" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$construction/trouvailles/" -print_final_stats=1 \
      "$construction/corpus" 2>&1 | tee "$construction/trouvailles/journal.txt" | grep -E '^#[0-9]+:|INFO: fuzzed|crash|leak|timeout' | tail -n 5
    echo "journal : $construction/trouvailles/journal.txt"
    ls "$construction/trouvailles" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' || echo "aucune entrée fautive"
    ;;
  replay)
    shift
    [ -x "$cible" ] || construire
    if [ $# -eq 0 ]; then
      set -- "$racine"/fuzz/graines/*.e00 $(ls "$racine"/fuzz/crashes/* 2>/dev/null | grep -v '\.md$' || true)
    fi
    "$cible" -runs=1 "$@"
    ;;
  *) sed -n '2,12p' "$0"; exit 2 ;;
esac
