#!/usr/bin/env bash
# Lines longer than 80 characters. Variants of real exports and of generated
# coverages are derived here: every line padded with blanks to 100 columns,
# the EXP line lengthened to 86 characters and to 1 MB (the path of the
# export on the machine that wrote it), a line of 100 MB in a section that
# is skipped. Each must convert as its original, byte for byte (MIF, MID,
# console text, status), under every option that converts the original;
# GDAL's E00 reader must read the padded and long-EXP variants as the
# original, and the 100 MB line must not raise the peak memory. A line whose
# columns are read, with text past column 80, is refused with the line.
set -u
CORPUS=${KERDAN_CORPUS:?KERDAN_CORPUS non défini}
GENERER="$KERDAN_BUILD/tools/generer_e00"
for outil in ogrinfo /usr/bin/time; do
  command -v "$outil" > /dev/null || { echo "ÉCHEC : $outil absent"; exit 1; }
done
[ -x "$GENERER" ] || { echo "ÉCHEC : generer_e00 absent : $GENERER"; exit 1; }

REP=$(mktemp -d "${TMPDIR:-/tmp}/kerdan-lignes-XXXXXX")
trap 'rm -rf "$REP"' EXIT
echecs=0
echec() {
  echo "ÉCHEC : $*"
  echecs=$((echecs + 1))
}

# convertir DIR [OPTION]: kerdan on DIR/w.e00; screen and status kept beside it.
convertir() {
  local d=$1; shift
  rm -f "$d/w.MIF" "$d/w.MID"
  (cd "$d" && "$KERDAN" w.e00 "$@" < /dev/null > ecran 2>&1; echo $? > statut)
}

# Derivations, each keeping the line ends (LF or CR LF) of its source.
rembourrer() {  # every line padded with blanks to 100 columns
  awk '{ cr = sub(/\r$/, ""); printf "%-100s%s\n", $0, (cr ? "\r" : "") }' "$1"
}
allonger_exp() {  # the EXP line holds a path that makes it $2 characters long
  local fin='\n'
  head -1 "$1" | grep -q $'\r$' && fin='\r\n'
  printf 'EXP  0 /home/exports'
  head -c $(($2 - 32)) /dev/zero | tr '\0' 'd'
  printf "/WETLANDS.E00$fin"
  tail -n +2 "$1"
}

mkdir "$REP/sources"
for f in gdal-autotest/testpoly.e00 gdal-autotest/testpoint.e00 gdal-autotest/test.e00 \
    rarcinfo/derived/wetlands.e00 rarcinfo/derived/valencia_single.e00; do
  [ -s "$CORPUS/$f" ] || { echo "ÉCHEC : fichier du corpus absent : $CORPUS/$f"; exit 1; }
  cp "$CORPUS/$f" "$REP/sources/$(basename "$f")"
done
for genre in lignes points polygones; do
  "$GENERER" "$genre" 0.1 "$REP/sources/gen_$genre.e00" --metres > /dev/null || echec "generer_e00 $genre"
done

variantes=0
for source in "$REP"/sources/*.e00; do
  nom=$(basename "$source" .e00)
  o="$REP/$nom/original"
  mkdir -p "$o" "$REP/$nom/large" "$REP/$nom/exp86" "$REP/$nom/exp1M"
  cp "$source" "$o/w.e00"
  rembourrer "$source" > "$REP/$nom/large/w.e00"
  allonger_exp "$source" 86 > "$REP/$nom/exp86/w.e00"
  allonger_exp "$source" 1000000 > "$REP/$nom/exp1M/w.e00"
  # GDAL reads the variants as the original.
  lecture_gdal() { ogrinfo -ro -al "$1" 2>&1 | grep -v '^INFO: Open of'; }
  lecture_gdal "$o/w.e00" > "$REP/$nom/gdal"
  [ "$(wc -l < "$REP/$nom/gdal")" -gt 10 ] || echec "$nom : GDAL ne lit pas l'original"
  for v in large exp86; do
    lecture_gdal "$REP/$nom/$v/w.e00" | cmp -s - "$REP/$nom/gdal" || echec "$nom/$v : GDAL ne lit pas la variante comme l'original"
  done
  # Every option, refusals included: the same texts, status and files.
  for option in "" a l r '?'; do
    convertir "$o" $option
    if [ "$(cat "$o/statut")" = 0 ] && [ "$option" != '?' ]; then
      [ -s "$o/w.MIF" ] && [ -s "$o/w.MID" ] || { echec "$nom ($option) : l'original ne donne rien"; continue; }
    fi
    for v in large exp86 exp1M; do
      d="$REP/$nom/$v"
      convertir "$d" $option
      [ "$(cat "$o/statut")" = 0 ] && variantes=$((variantes + 1))
      for f in statut ecran w.MIF w.MID; do
        if [ -e "$o/$f" ] || [ -e "$d/$f" ]; then
          cmp -s "$o/$f" "$d/$f" || echec "$nom/$v (option '$option') : $f diffère de l'original"
        fi
      done
    done
  done
done
[ "$variantes" -gt 0 ] || echec "aucune variante convertie"
echo "variantes converties comme l'original : $variantes"

# ---- 100 MB in one line of a skipped section: converted as the original,
# with the same peak memory give or take 2 MB.
d="$REP/wetlands/enorme"
mkdir -p "$d"
awk '{ print } /^SIN  2$/ { exit }' "$REP/sources/wetlands.e00" > "$d/w.e00"
head -c 100000000 /dev/zero | tr '\0' 'z' >> "$d/w.e00"
printf '\n' >> "$d/w.e00"
awk 'f { print } /^SIN  2$/ { f = 1 }' "$REP/sources/wetlands.e00" >> "$d/w.e00"
o="$REP/wetlands/original"
memoire() {  # peak resident size in KB of a conversion of DIR/w.e00
  rm -f "$1/w.MIF" "$1/w.MID"
  (cd "$1" && /usr/bin/time -f %M -o memoire "$KERDAN" w.e00 < /dev/null > ecran 2>&1; echo $? > statut)
  cat "$1/memoire"
}
court=$(memoire "$o")
long=$(memoire "$d")
for f in statut ecran w.MIF w.MID; do
  cmp -s "$o/$f" "$d/$f" || echec "ligne de 100 Mo : $f diffère de l'original"
done
echo "mémoire de pointe : $court Ko (original), $long Ko (ligne de 100 Mo)"
[ "$long" -le $((court + 2048)) ] || echec "ligne de 100 Mo : $long Ko de mémoire contre $court Ko"

# ---- Text past column 80 where columns are read: refused with the line,
# outputs left empty by the analysis.
refus() {  # quoi motif_awk ajout source vides [option]: the line matching motif gets ajout from column 81
  local quoi=$1 motif=$2 ajout=$3 source=$4 vides=$5; shift 5
  local d="$REP/refus/$quoi"
  mkdir -p "$d"
  awk -v m="$motif" -v a="$ajout" '!fait && $0 ~ m { cr = sub(/\r$/, ""); printf "%-80s%s%s\n", $0, a, (cr ? "\r" : ""); fait = 1; next } { print }' \
    "$REP/sources/$source" > "$d/w.e00"
  convertir "$d" "$@"
  local ligne
  ligne=$(awk -v m="$motif" '$0 ~ m { sub(/\r$/, ""); print; exit }' "$d/w.e00")
  [ "$(cat "$d/statut")" = 1 ] || echec "$quoi : statut $(cat "$d/statut"), 1 attendu"
  printf '\nErreur de traitement : ligne illisible dans le fichier ARC/INFO :\n%s\n' "$ligne" > "$d/attendu"
  tail -c "$(wc -c < "$d/attendu")" "$d/ecran" | cmp -s - "$d/attendu" \
    || echec "$quoi : écran $(tail -c 300 "$d/ecran")"
  if [ "$vides" = vides ]; then
    [ ! -s "$d/w.MIF" ] && [ ! -s "$d/w.MID" ] || echec "$quoi : sorties écrites"
  fi
}
refus "définition d'item" '^PERCENT ' 'X' wetlands.e00 vides
refus "en-tête de table" '^WETLANDS.PAT ' '7' wetlands.e00 vides
refus "enregistrement de .PAT" '^ 2.5250190E\+12' '9' wetlands.e00 vides
refus "enregistrement de .BND" '^-1.0000000E\+06-1.3000000E\+06 1' '0' wetlands.e00 vides
refus "en-tête d'arc" '^         3         0' '1' wetlands.e00 vides
refus "points d'un arc" '^ 2.0000000E\+05 1.2000000E\+06 2.5' ' 2.0000000E+05' wetlands.e00 vides
refus "arcs d'un polygone" '^      -759       422' '5' wetlands.e00 vides
refus "arcs d'un polygone (fermés)" '^      -759       422' '5' wetlands.e00 vides a
refus "label" '^         5         0 ' '1' testpoint.e00 vides
refus "arcs (lignes)" '^         7         ' '2' valencia_single.e00 vides l
# The records of a point table are read by the MID writer only: refused there.
refus "enregistrement de points" '^ 0.0000000E\+00 0.0000000E\+00          3 ' '9' testpoint.e00 ""

# A long line is shown cut as every message is, never inside a character.
d="$REP/refus/coupe"
mkdir -p "$d"
awk '/^PERCENT / { printf "%-80s", $0; for (i = 0; i < 200; i++) printf "é"; print ""; next } { print }' \
  "$REP/sources/wetlands.e00" > "$d/w.e00"
convertir "$d"
message=$(sed -n '/^Erreur de traitement/,$p' "$d/ecran")
[ "$(printf '%s' "$message" | wc -c)" -le $((245 + 23)) ] || echec "message trop long : $(printf '%s' "$message" | wc -c) octets"
printf '%s' "$message" | iconv -f UTF-8 -t UTF-8 > /dev/null 2>&1 || echec "message coupé dans un caractère"
printf '%s' "$message" | grep -q 'ééé' || echec "message sans la ligne : $message"

[ "$echecs" -eq 0 ] || { echo "$echecs échec(s)"; exit 1; }
echo "lignes longues : tout est bon"
