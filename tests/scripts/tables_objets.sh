#!/usr/bin/env bash
# Tables that do not pair with the objects. From real exports and generated
# coverages, the table that gives the MID rows is given fewer or more
# records than the section the MIF is made from has objects (polygon .PAT:
# one per PAL record, the universe included; .AAT: one per arc; point .PAT:
# one per label), either with its records cut or repeated, or with only its
# header's count changed. The analysis must refuse, naming both counts, and
# leave the outputs empty; a table that gives no MID rows under the option
# chosen changes nothing.
set -u
CORPUS=${KERDAN_CORPUS:?KERDAN_CORPUS non défini}
GENERER="$KERDAN_BUILD/tools/generer_e00"
[ -x "$GENERER" ] || { echo "ÉCHEC : generer_e00 absent : $GENERER"; exit 1; }
REP=$(mktemp -d "${TMPDIR:-/tmp}/kerdan-tables-XXXXXX")
trap 'rm -rf "$REP"' EXIT
echecs=0
echec() {
  echo "ÉCHEC : $*"
  echecs=$((echecs + 1))
}
mkdir "$REP/sources"
for f in gdal-autotest/testpoint.e00 rarcinfo/derived/wetlands.e00 rarcinfo/derived/valencia_single.e00; do
  [ -s "$CORPUS/$f" ] || { echo "ÉCHEC : fichier du corpus absent : $CORPUS/$f"; exit 1; }
  cp "$CORPUS/$f" "$REP/sources/"
done
"$GENERER" lignes 0.1 "$REP/sources/gen_lignes.e00" > /dev/null || echec "generer_e00"

# recompter SOURCE TABLE N LIGNES_PAR_ENREGISTREMENT [entete]: the table's
# header says N records; its records are cut to N or the first ones repeated
# up to N, unless only the header is to change.
recompter() {
  awk -v t="$2" -v n="$3" -v k="$4" -v seul="${5:-}" '
    etat == 0 && index($0, t " ") == 1 {
      m = substr($0, 47, 10) + 0; items = substr($0, 39, 4) + 0
      print substr($0, 1, 46) sprintf("%10d", n) substr($0, 57); etat = 1; next }
    etat == 1 { print; if (--items == 0) { etat = 2; lu = 0 }; next }
    etat == 2 {
      lu++
      if (seul != "" || lu <= n * k) print
      if (lu <= (n - m) * k) copie[lu] = $0
      if (lu == m * k) { if (seul == "") for (i = 1; i <= (n - m) * k; i++) print copie[i]; etat = 3 }
      next }
    { print }' "$REP/sources/$1"
}

convertir() {  # DIR [OPTION]
  local d=$1; shift
  rm -f "$d/w.MIF" "$d/w.MID"
  (cd "$d" && "$KERDAN" w.e00 "$@" < /dev/null > ecran 2>&1; echo $? > statut)
}

cas=0
refus() {  # source table n lignes message [entete] -- options...
  local source=$1 table=$2 n=$3 k=$4 message=$5 seul=$6; shift 6
  for option in "$@"; do
    cas=$((cas + 1))
    local d="$REP/cas$cas"
    mkdir -p "$d"
    recompter "$source" "$table" "$n" "$k" "$seul" > "$d/w.e00"
    cmp -s "$d/w.e00" "$REP/sources/$source" && { echec "cas $cas : variante identique à $source"; continue; }
    convertir "$d" $option
    local quoi="$source, $table à $n ${seul:+(en-tête seul) }option '$option'"
    [ "$(cat "$d/statut")" = 1 ] || echec "$quoi : statut $(cat "$d/statut"), 1 attendu"
    printf '\nErreur de traitement : %s\n' "$message" > "$d/attendu"
    tail -c "$(wc -c < "$d/attendu")" "$d/ecran" | cmp -s - "$d/attendu" || echec "$quoi : écran $(tail -c 200 "$d/ecran")"
    [ ! -s "$d/w.MIF" ] && [ ! -s "$d/w.MID" ] || echec "$quoi : sorties non vides"
    ls "$d"/TMP* > /dev/null 2>&1 && echec "$quoi : fichier de travail resté"
  done
}
refus wetlands.e00 WETLANDS.PAT 300 1 'la table ".PAT" a 300 enregistrements pour 355 polygones' "" "" a r
refus wetlands.e00 WETLANDS.PAT 360 1 'la table ".PAT" a 360 enregistrements pour 355 polygones' "" "" a
refus wetlands.e00 WETLANDS.PAT 354 1 'la table ".PAT" a 354 enregistrements pour 355 polygones' entete "" '?'
refus testpoint.e00 WELLS.PAT 79 1 'la table ".PAT" a 79 enregistrements pour 80 points' "" ""
refus testpoint.e00 WELLS.PAT 81 1 'la table ".PAT" a 81 enregistrements pour 80 points' "" ""
refus testpoint.e00 WELLS.PAT 1 1 'la table ".PAT" a 1 enregistrement pour 80 points' "" ""
refus valencia_single.e00 VALENCIA.AAT 1000 1 'la table ".AAT" a 1000 enregistrements pour 1074 arcs' "" l
refus valencia_single.e00 VALENCIA.PAT 390 1 'la table ".PAT" a 390 enregistrements pour 396 polygones' "" "" a
refus gen_lignes.e00 GEN_LIGNES.AAT 80 2 'la table ".AAT" a 80 enregistrements pour 84 arcs' "" ""
refus gen_lignes.e00 GEN_LIGNES.AAT 86 2 'la table ".AAT" a 86 enregistrements pour 84 arcs' "" ""

# The .AAT gives no rows when the lines-and-polygons coverage is converted
# as polygons: the conversion is that of the original, byte for byte.
for d in original aat; do mkdir -p "$REP/$d"; done
cp "$REP/sources/valencia_single.e00" "$REP/original/w.e00"
recompter valencia_single.e00 VALENCIA.AAT 1000 1 > "$REP/aat/w.e00"
for option in "" a; do
  convertir "$REP/original" $option
  convertir "$REP/aat" $option
  [ "$(cat "$REP/original/statut")" = 0 ] && [ -s "$REP/original/w.MID" ] || echec "valencia_single option '$option' : l'original ne convertit pas"
  for f in statut ecran w.MIF w.MID; do
    cmp -s "$REP/original/$f" "$REP/aat/$f" || echec ".AAT recomptée, option '$option' : $f diffère de l'original"
  done
done

[ "$echecs" -eq 0 ] || { echo "$echecs échec(s)"; exit 1; }
echo "tables et objets : $cas refus, tout est bon"
