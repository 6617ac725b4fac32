#!/usr/bin/env bash
# The fuzz target of the conversion core (libFuzzer, clang).
#   scripts/fuzz.sh build           builds build-fuzz/fuzz/kerdan_fuzz
#   scripts/fuzz.sh run SECONDS [JOBS] [grand]
#                                   fuzzes for SECONDS with JOBS parallel
#                                   workers (default: cores minus 4, at least 1);
#                                   "grand": inputs up to 512 KiB, from
#                                   generated files bigger than the memory
#                                   the file layer keeps (its own corpus)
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
  cmake --build "$construction" --target kerdan_fuzz generer_e00
}

preparer_corpus() {  # directory [grand]
  local corpus=$1
  mkdir -p "$corpus" "$construction/trouvailles"
  local graines=("$racine"/fuzz/graines/*.e00)
  if [ "${2:-}" = grand ]; then
    mkdir -p "$construction/graines-grandes"
    local generer="$construction/tools/generer_e00"
    [ -x "$generer" ] || cmake --build "$construction" --target generer_e00
    "$generer" grille mixte 12 20 "$construction/graines-grandes/g_mixte.e00"
    "$generer" grille points 50 2 "$construction/graines-grandes/g_points.e00"
    "$generer" grille lignes 14 30 "$construction/graines-grandes/g_lignes.e00"
    graines=("$construction"/graines-grandes/*.e00)
  fi
  for g in "${graines[@]}"; do
    nom=$(basename "$g" .e00)
    cp "$g" "$corpus/$nom"
    # Every option and both screen forms: the control byte in front.
    for c in 01 02 03 04 05 06 07 08 0b 0c 0e 0f 10 11 12 13 14 15 16 17 18 19 1a 1d; do
      { printf "\x$c"; cat "$g"; } > "$corpus/$nom.$c"
    done
    # The long options (a second control byte: --projection, --double, both,
    # --sans-table, --compresse, the last two, all; before the name or after
    # the letter), alone and with letters.
    for c in 00 01 02 03 06 10; do
      for l in 01 02 03 04 08 0c 0f 1c; do
        { printf "\x$c\x$l"; cat "$g"; } > "$corpus/$nom.$c.$l"
      done
    done
  done
}

case "${1:-}" in
  build) construire ;;
  run)
    secondes=${2:?"durée en secondes"}
    coeurs=$(nproc)
    grand=""
    travaux=$(( coeurs > 5 ? coeurs - 4 : 1 ))
    for a in "${@:3}"; do
      case $a in grand) grand=grand ;; *[!0-9]*) ;; *) travaux=$a ;; esac
    done
    [ -x "$cible" ] || construire
    corpus=$construction/corpus
    longueur=65536
    if [ "$grand" = grand ]; then
      corpus=$construction/corpus-grand
      longueur=524288
    fi
    preparer_corpus "$corpus" "$grand"
    cd "$construction/trouvailles"
    # Fork mode: a crash, a hang or a leak is kept and the others go on.
    "$cible" -fork="$travaux" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$secondes" \
      -dict="$racine/fuzz/e00.dict" -max_len="$longueur" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$construction/trouvailles/" -print_final_stats=1 \
      "$corpus" 2>&1 | tee "$construction/trouvailles/journal${grand:+-$grand}.txt" | grep -E '^#[0-9]+:|INFO: fuzzed|crash|leak|timeout' | tail -n 5
    echo "journal : $construction/trouvailles/journal${grand:+-$grand}.txt"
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
