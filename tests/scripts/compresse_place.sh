#!/usr/bin/env bash
# The free space a compressed input needs is that of the file it stands for:
# with the free space made small (a preloaded statvfs, built here), the
# warning of kerdan --compresse on e00conv's FULL compression of a coverage
# asks for the bytes the conversion of e00conv's decoding asks for, not for
# the fewer of the compressed file, and the conversion goes on the same.
set -euo pipefail

: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_BUILD:?}"
command -v e00conv >/dev/null || { echo "ÉCHEC : e00conv absent (paquet e00compr, scripts/dependances.txt)"; exit 1; }
command -v cc >/dev/null || { echo "ÉCHEC : compilateur C absent (cc)"; exit 1; }
GENERER="$KERDAN_BUILD/tools/generer_e00"
[[ -x $GENERER ]] || { echo "ÉCHEC : générateur absent : $GENERER"; exit 1; }
source "$KERDAN_SOURCES/tests/scripts/lib/echecs.bash"

cc -shared -fPIC -O2 -o "$tmp/place_factice.so" "$KERDAN_SOURCES/tests/support/place_factice.c" -ldl
source "$KERDAN_SOURCES/tests/scripts/lib/convertir.bash"
# The preloads already there (the fixed clock) stay.
preload="${LD_PRELOAD:+$LD_PRELOAD:}$tmp/place_factice.so"

# needed DOSSIER: the bytes the warning of DOSSIER's screen asks for.
besoin() { sed -nE 's/.*Il me faudrait environ ([0-9]+) octets.*/\1/p' "$1/ecran.txt"; }

for mode in lignes polygones points; do
  "$GENERER" "$mode" 1 "$tmp/$mode.e00" >/dev/null 2>&1
  e00conv "$tmp/$mode.e00" "$tmp/${mode}_f.e00" FULL >/dev/null
  e00conv "$tmp/${mode}_f.e00" "$tmp/${mode}_d.e00" >/dev/null
  (
    export LD_PRELOAD=$preload KERDAN_PLACE_LIBRE=1000
    convertir_sous cas.e00 "$tmp/${mode}_f.e00" "$tmp/c_$mode" --compresse
    convertir_sous cas.e00 "$tmp/${mode}_d.e00" "$tmp/d_$mode"
  )
  c=$(besoin "$tmp/c_$mode")
  d=$(besoin "$tmp/d_$mode")
  taille_c=$(stat -c %s "$tmp/${mode}_f.e00")
  taille_d=$(stat -c %s "$tmp/${mode}_d.e00")
  if [[ -z $c || -z $d ]]; then
    echec "$mode : pas d'avertissement de place (compressé « $c », décodé « $d »)"
    continue
  fi
  [[ $c == "$d" ]] || echec "$mode : --compresse demande $c octets, le fichier décodé $d"
  # The FULL file is far smaller: counted by its own size, it would ask for
  # fewer bytes.
  ((taille_c * 10 < taille_d * 7)) || echec "$mode : le fichier FULL ($taille_c) n'est pas plus petit que son décodage ($taille_d)"
  cmp -s "$tmp/c_$mode.txt" "$tmp/d_$mode.txt" || echec "$mode : écrans, statuts ou fichiers différents : $(diff "$tmp/c_$mode.txt" "$tmp/d_$mode.txt" | head -5)"
  for x in MIF MID; do
    [[ -s "$tmp/c_$mode/cas.$x" ]] || { echec "$mode : cas.$x absent"; continue; }
    cmp -s "$tmp/c_$mode/cas.$x" "$tmp/d_$mode/cas.$x" || echec "$mode : cas.$x différent"
  done
done

((echecs == 0)) || exit 1
echo "place d'un fichier compressé : 3 couvertures, la place de leur décodage"
