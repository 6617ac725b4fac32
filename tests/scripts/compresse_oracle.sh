#!/usr/bin/env bash
# Compressed exports read with --compresse, against e00conv (package
# e00compr): for a compressed file X, the conversion of X with --compresse
# must give what the conversion of e00conv's decoding of X gives: the same
# MIF and MID bytes, the same screen (percentages aside: they count the
# compressed file's bytes), the same status, the same files left.
#
# X: every plain E00 file of the corpus and generated coverages, compressed
# by e00conv at PARTIAL and at FULL; and the real compressed files of the
# corpus. Each under the options none, a, l, r, ?, --projection, --double.
# Guards on the oracle itself: e00conv says nothing on its error output, its
# decoding starts with "EXP  0" and holds no "~}" on its second line.
set -euo pipefail

: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_BUILD:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
command -v e00conv >/dev/null || { echo "ÉCHEC : e00conv absent (paquet e00compr, scripts/dependances.txt)"; exit 1; }
GENERER="$KERDAN_BUILD/tools/generer_e00"
[[ -x $GENERER ]] || { echo "ÉCHEC : générateur absent : $GENERER"; exit 1; }
source "$KERDAN_SOURCES/tests/scripts/lib/echecs.bash"
cas=0

# The plain inputs.
mkdir -p "$tmp/clair"
for f in gdal-autotest/testpoly.e00 gdal-autotest/test.e00 gdal-autotest/testpoint.e00 gdal-autotest/fake_e00grid.e00 \
  gdal-autotest/derived/compressed.e00 gdal-autotest/derived/fake_e00grid_compressed.e00 rarcinfo/derived/wetlands.e00 \
  rarcinfo/derived/valencia_single.e00 rarcinfo/valencia.e00 arce00/cis_20170911.e00; do
  [[ -s "$KERDAN_CORPUS/$f" ]] || { echo "ÉCHEC : fichier du corpus absent : $KERDAN_CORPUS/$f"; exit 1; }
  nom=$(echo "$f" | tr '/' '_')
  cp "$KERDAN_CORPUS/$f" "$tmp/clair/${nom%.e00}.e00"
done
"$GENERER" polygones 2 "$tmp/clair/gen_polygones.e00" --metres >/dev/null
"$GENERER" lignes 2 "$tmp/clair/gen_lignes.e00" --degres >/dev/null
"$GENERER" points 1 "$tmp/clair/gen_points.e00" >/dev/null
"$GENERER" grille mixte 6 5 "$tmp/clair/gen_mixte.e00" >/dev/null

# compresser SOURCE NIVEAU DESTINATION
compresser() {
  if ! e00conv "$1" "$3" "$2" 2>"$tmp/e00conv.err" >/dev/null || [[ -s "$tmp/e00conv.err" ]]; then
    echec "e00conv $2 de $(basename "$1") : $(cat "$tmp/e00conv.err")"
    return 1
  fi
}

# The compressed inputs: each one's name is its case, its decoding beside it.
mkdir -p "$tmp/c" "$tmp/d"
for f in "$tmp"/clair/*.e00; do
  nom=$(basename "$f" .e00)
  compresser "$f" PARTIAL "$tmp/c/${nom}_p.e00" || true
  compresser "$f" FULL "$tmp/c/${nom}_f.e00" || true
done
for f in rarcinfo/derived/wetlands_full.e00 gdal-autotest/derived/testpoly_partial.e00 gdal-autotest/compressed.e00 \
  gdal-autotest/fake_e00grid_compressed.e00; do
  [[ -s "$KERDAN_CORPUS/$f" ]] || { echo "ÉCHEC : fichier du corpus absent : $KERDAN_CORPUS/$f"; exit 1; }
  cp "$KERDAN_CORPUS/$f" "$tmp/c/reel_$(basename "$f")"
done
for c in "$tmp"/c/*.e00; do
  nom=$(basename "$c")
  [[ $(sed -n 2p "$c") == *'~}'* ]] || echec "$nom : e00conv n'a pas compressé"
  e00conv "$c" "$tmp/d/$nom" 2>"$tmp/e00conv.err" >/dev/null || true
  [[ -s "$tmp/e00conv.err" ]] && echec "$nom : e00conv dit en décodant : $(cat "$tmp/e00conv.err")"
  [[ $(head -c 6 "$tmp/d/$nom") == "EXP  0" ]] || echec "$nom : le décodage d'e00conv ne commence pas par EXP  0"
  [[ $(sed -n 2p "$tmp/d/$nom") != *'~}'* ]] || echec "$nom : le décodage d'e00conv est encore compressé"
done

# convertir FICHIER DOSSIER ARGS...: the conversion of FICHIER under its own name.
source "$KERDAN_SOURCES/tests/scripts/lib/convertir.bash"
convertir() { convertir_sous "$(basename "$1")" "$@"; }

for c in "$tmp"/c/*.e00; do
  nom=$(basename "$c")
  for options in "" a l r '?' "--projection" "--double" "--double l" "r --projection"; do
    cas=$((cas + 1))
    # shellcheck disable=SC2086
    convertir "$c" "$tmp/x/c" --compresse $options
    # shellcheck disable=SC2086
    convertir "$tmp/d/$nom" "$tmp/x/d" $options
    if ! cmp -s "$tmp/x/c.txt" "$tmp/x/d.txt"; then
      echec "$nom [$options] : écran, statut ou fichiers différents"
      diff "$tmp/x/c.txt" "$tmp/x/d.txt" | head -8 || true
    fi
    base=${nom%.e00}
    for ext in MIF MID; do
      if [[ -e "$tmp/x/d/$base.$ext" ]] && ! cmp -s "$tmp/x/c/$base.$ext" "$tmp/x/d/$base.$ext"; then
        echec "$nom [$options] : $base.$ext différent"
      fi
    done
    # A conversion that succeeds must have given objects to compare.
    if grep -q "statut 0" "$tmp/x/d.txt" && [[ $options != '?' ]] && [[ ! -s "$tmp/x/d/$base.MIF" ]]; then
      echec "$nom [$options] : pas de MIF à comparer"
    fi
  done
done

# What the real files must give: every compressed coverage converts; the
# cut file and the grid are refused, and say why.
convertir "$tmp/c/reel_wetlands_full.e00" "$tmp/y/w" --compresse
grep -q "statut 0" "$tmp/y/w.txt" && grep -q "Nombre de polygones                :  354" "$tmp/y/w.txt" ||
  echec "wetlands_full : non converti"
convertir "$tmp/c/reel_testpoly_partial.e00" "$tmp/y/t" --compresse
grep -q "statut 0" "$tmp/y/t.txt" || echec "testpoly_partial : non converti"
convertir "$tmp/c/reel_compressed.e00" "$tmp/y/coupe" --compresse
grep -q "statut 1" "$tmp/y/coupe.txt" && grep -q "fin de fichier atteinte" "$tmp/y/coupe.txt" ||
  echec "compressed.e00 (coupé) : non refusé comme coupé"
convertir "$tmp/c/reel_fake_e00grid_compressed.e00" "$tmp/y/grille" --compresse
grep -q "statut 1" "$tmp/y/grille.txt" && grep -q "Erreur de traitement" "$tmp/y/grille.txt" ||
  echec "grille compressée : non refusée"
ls "$tmp"/y/*/ | grep -q 'TMP' && echec "fichiers de travail laissés"

if [[ $echecs -gt 0 ]]; then
  echo "$echecs échec(s) sur $cas cas"
  exit 1
fi
echo "oracle e00conv : $cas cas, tout est bon"
