#!/usr/bin/env bash
# Compressed E00 cases e00conv cannot judge, each written here by hand: a
# plain coverage P is compressed by a plain writer of this test (each line
# then "~}", "~" written "~~", physical lines of 80 characters, or as the
# case asks), the case's change is made, and the conversion of the
# compressed file with --compresse must equal that of P (MIF, MID, screen
# but for the percentages, status), or be refused naming the physical line
# of the fault, status 1, no work file left.
set -euo pipefail

: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
command -v e00conv >/dev/null || { echo "ÉCHEC : e00conv absent (paquet e00compr, scripts/dependances.txt)"; exit 1; }
for f in gdal-autotest/testpoly.e00 gdal-autotest/testpoint.e00; do
  [[ -s "$KERDAN_CORPUS/$f" ]] || { echo "ÉCHEC : fichier du corpus absent : $KERDAN_CORPUS/$f"; exit 1; }
done
source "$KERDAN_SOURCES/tests/scripts/lib/echecs.bash"

# The cases: NAME.e00 (compressed) beside NAME.clair.e00 (its plain form)
# or NAME.refus (the line and the words of the expected refusal).
python3 "$KERDAN_SOURCES/tests/scripts/lib/cas_compresses.py" "$KERDAN_CORPUS" "$tmp"

# convertir FICHIER DOSSIER ARGS...: the conversion of FICHIER as cas.e00, so
# that a case and its plain form give the same names.
source "$KERDAN_SOURCES/tests/scripts/lib/convertir.bash"
convertir() { convertir_sous cas.e00 "$@"; }

n=0
for c in "$tmp"/cas/*.e00; do
  [[ $c == *.clair.e00 ]] && continue
  nom=$(basename "$c" .e00)
  n=$((n + 1))
  if [[ -e "$tmp/cas/$nom.clair.e00" ]]; then
    for option in "" '?' l a; do
      convertir "$c" "$tmp/x/c" --compresse $option
      convertir "$tmp/cas/$nom.clair.e00" "$tmp/x/d" $option
      # The remark of a flag the content contradicts is the one difference allowed.
      remarque=$(cat "$tmp/cas/$nom.remarque" 2>/dev/null || true)
      if [[ -n $remarque ]]; then
        # Said with the other remarks, after the type: not by an option the type refuses.
        if [[ $option == "" || $option == "?" ]]; then
          grep -qxF "Remarque : $remarque" "$tmp/x/c/ecran.txt" || echec "$nom [$option] : remarque absente : $remarque"
        fi
        python3 -c 'import sys; t = open(sys.argv[1]).read(); open(sys.argv[1], "w").write(t.replace("\n" + sys.argv[2] + "\n", "", 1))' \
          "$tmp/x/c.txt" "Remarque : $remarque"
      fi
      if ! cmp -s "$tmp/x/c.txt" "$tmp/x/d.txt"; then
        echec "$nom [$option] : écran, statut ou fichiers différents"
        diff "$tmp/x/c.txt" "$tmp/x/d.txt" | head -6 || true
      fi
      for ext in MIF MID; do
        if [[ -e "$tmp/x/d/cas.$ext" ]] && ! cmp -s "$tmp/x/c/cas.$ext" "$tmp/x/d/cas.$ext"; then
          echec "$nom [$option] : cas.$ext différent"
        fi
      done
      # Without option the plain form converts (unless the case is a refusal
      # of its own), so that objects were compared.
      if [[ $option == "" ]] && ! grep -q "statut 0" "$tmp/x/d.txt" && [[ ! -e "$tmp/cas/$nom.refus_clair" ]]; then
        echec "$nom : la forme claire ne se convertit pas"
      fi
    done
  else
    attendu="Erreur de traitement : fichier ARC/INFO compressé illisible, $(cat "$tmp/cas/$nom.refus")"
    convertir "$c" "$tmp/x/r" --compresse
    grep -q "statut 1" "$tmp/x/r.txt" || echec "$nom : non refusé"
    grep -qxF "$attendu" "$tmp/x/r/ecran.txt" || { echec "$nom : attendu « $attendu »"; cat "$tmp/x/r/ecran.txt"; }
    ls "$tmp/x/r" | grep -q 'TMP' && echec "$nom : fichiers de travail laissés"
  fi
done

# Without --compresse: a compressed file is refused as such whatever its
# flag, and a plain file flagged 1 too, as before.
for nom in drapeau_0 drapeau_1_clair; do
  convertir "$tmp/cas/$nom.e00" "$tmp/x/sans"
  grep -q "statut 1" "$tmp/x/sans.txt" && grep -qxF "Erreur de traitement : fichier ARC/INFO compressé. Impossible de continuer" \
    "$tmp/x/sans/ecran.txt" || { echec "$nom sans --compresse : non refusé comme compressé"; cat "$tmp/x/sans/ecran.txt"; }
done

[[ $n -ge 15 ]] || echec "seulement $n cas"
if [[ $echecs -gt 0 ]]; then
  echo "$echecs échec(s)"
  exit 1
fi
echo "cas compressés : $n cas, tout est bon"
