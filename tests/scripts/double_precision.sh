#!/usr/bin/env bash
# Double-precision exports (--double).
# - GDAL reads each conversion as it reads the E00 (same objects in order,
#   same coordinates to the last digit, same values): valencia.e00 (ARC 3 and
#   PAL 3 with IFO 2), cis_20170911.e00 (double everywhere, INFO records
#   wrapped at column 80), and double-precision rewrites of the
#   single-precision polygons and points of tests/corpus
#   (tests/scripts/lib/en_double.py), under each conversion they allow.
# - A double-precision point coverage (tests/fixtures/double): its whole MIF
#   and MID under --double (a blank before a negative y, the bounds of a
#   .BND record split across two lines widened to the points it does not
#   hold), and without the option the double-precision refusal, as for an
#   arc coverage.
# - The bounds of every conversion hold every point; a single-precision
#   .BND table that holds them stays as it is, one that does not is widened
#   (valencia.e00 with two points moved out).
# - A single-precision export converts byte for byte the same with --double
#   as without it (MIF, MID, console text, status).
# - The analysis (?) under --double says the precision of each section.
set -euo pipefail
source "$(dirname "$0")/lib/python_gdal.bash"
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
lib=$KERDAN_SOURCES/tests/scripts/lib
fixtures=$KERDAN_SOURCES/tests/fixtures/double
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echec=0
faute() { echo "ÉCHEC : $*"; echec=1; }

# Converts E00 (a copy in its own folder) with the given arguments; the
# folder is in $dossier, the console text in $dossier/console.
n=0
convertir() {
  local e00=$1; shift
  n=$((n + 1)); dossier=$tmp/$n; mkdir "$dossier"
  cp "$e00" "$dossier/"
  local nom; nom=$(basename "$e00")
  set +e
  (cd "$dossier" && "$KERDAN" "${@//@/$nom}" </dev/null >console 2>&1)
  statut=$?
  set -e
  base=$dossier/${nom%.*}
}

for f in gdal-autotest/testpoly.e00 gdal-autotest/testpoint.e00 rarcinfo/derived/wetlands.e00; do
  [[ -s $KERDAN_CORPUS/$f ]] || { faute "$KERDAN_CORPUS/$f absent"; continue; }
  nom=$(basename "$f" .e00)
  "$py" "$lib/en_double.py" "$KERDAN_CORPUS/$f" "$tmp/${nom}_double.e00"
done

# file | option (- for none) | how GDAL's layers match ours
while read -r e00 option mode; do
  [[ $e00 = /* ]] || e00=$KERDAN_CORPUS/$e00
  [[ -s $e00 ]] || { faute "$e00 absent"; continue; }
  if [[ $option = - ]]; then convertir "$e00" --double @; else convertir "$e00" --double @ "$option"; fi
  if [[ $statut -ne 0 || ! -s $base.MIF || ! -s $base.MID ]]; then
    faute "$(basename "$e00") --double $option : statut $statut"; cat "$dossier/console"; continue
  fi
  "$py" "$lib/compare_double.py" "$e00" "$base.MIF" "$mode" || echec=1
  "$py" "$lib/bornes_englobent.py" "$base.MIF" || echec=1
done <<EOF2
rarcinfo/valencia.e00 - polygones
rarcinfo/valencia.e00 a anneaux
rarcinfo/valencia.e00 l lignes
arce00/cis_20170911.e00 - polygones
arce00/cis_20170911.e00 a anneaux
arce00/cis_20170911.e00 l lignes
$tmp/testpoly_double.e00 - polygones
$tmp/testpoly_double.e00 a anneaux
$tmp/wetlands_double.e00 - polygones
$tmp/wetlands_double.e00 a anneaux
$tmp/testpoint_double.e00 - points
$fixtures/points_double.e00 - points
EOF2

# The double-precision point coverage, whole.
convertir "$fixtures/points_double.e00" --double @
attendu=$tmp/attendu.mif
printf '%s\r\n' 'Version 2' 'Delimiter ","' \
  'CoordSys NonEarth Units "m" bounds ( 5.12000123456789000E+05,-4.65000098765432000E+06) ( 5.13000000000001000E+05, 4.65100000000002000E+06)' \
  'Columns 1' '  DOUBLE_ID Decimal (11,0)' 'Data' '' \
  'Point  5.12000123456789E+05 -4.65000098765432E+06 ' 'Point  5.13000000000001E+05 4.65100000000002E+06 ' >"$attendu"
printf '%s\r\n' 11 12 >"$tmp/attendu.mid"
[[ $statut -eq 0 ]] || faute "points_double.e00 --double : statut $statut"
cmp "$attendu" "$base.MIF" || faute "points_double.MIF n'est pas celui attendu"
cmp "$tmp/attendu.mid" "$base.MID" || faute "points_double.MID n'est pas celui attendu"

# The bounds hold every point. valencia.e00's single-precision .BND table
# already holds its double-precision points: its texts stay. A copy with two
# points moved just outside them (a minimum x below 6.2667994E+05, a maximum
# x above 7.5822508E+05) has those two bounds widened, rounded outward to
# the table's 8 digits, the other two kept; GDAL reads every object.
convertir "$KERDAN_CORPUS/rarcinfo/valencia.e00" --double @
sed -n 3p "$base.MIF" | grep -qxF $'CoordSys NonEarth Units "m" bounds ( 6.2667994E+05, 4.2764720E+06) ( 7.5822508E+05, 4.4612490E+06)\r' ||
  faute "valencia.e00 --double : limites $(sed -n 3p "$base.MIF")"
"$py" - "$KERDAN_CORPUS/rarcinfo/valencia.e00" "$tmp/valencia_hors.e00" <<'PY'
import sys
texte = open(sys.argv[1], 'rb').read()
for avant, apres in ((b'\n 6.26680000000000E+05', b'\n 6.26679939999999E+05'),
                     (b'\n 7.58225000000000E+05', b'\n 7.58225080000001E+05')):
    if avant not in texte:
        sys.exit('ÉCHEC : point %r absent de valencia.e00' % avant)
    texte = texte.replace(avant, apres, 1)
open(sys.argv[2], 'wb').write(texte)
PY
for option in - a l; do
  opts=(--double @); [[ $option = - ]] || opts+=("$option")
  convertir "$tmp/valencia_hors.e00" "${opts[@]}"
  [[ $statut -eq 0 ]] || faute "valencia_hors.e00 $option : statut $statut"
  sed -n 3p "$base.MIF" | grep -qxF $'CoordSys NonEarth Units "m" bounds ( 6.2667993E+05, 4.2764720E+06) ( 7.5822509E+05, 4.4612490E+06)\r' ||
    faute "valencia_hors.e00 $option : limites $(sed -n 3p "$base.MIF")"
  "$py" "$lib/bornes_englobent.py" "$base.MIF" || echec=1
done
"$py" "$lib/compare_double.py" "$tmp/valencia_hors.e00" "$base.MIF" lignes || echec=1

# Without the option: the double-precision refusal, for points as for arcs.
refus='Erreur de traitement : fichier ARC/INFO en triple précision. Impossible de continuer.'
for e00 in "$fixtures/points_double.e00" "$KERDAN_CORPUS/arce00/cis_20170911.e00" "$tmp/testpoint_double.e00"; do
  convertir "$e00" @
  grep -qxF "$refus" "$dossier/console" || { faute "$(basename "$e00") sans --double : pas le refus de la double précision"; cat "$dossier/console"; }
  [[ $statut -eq 1 ]] || faute "$(basename "$e00") sans --double : statut $statut"
done

# Single precision: the same bytes with --double as without it.
for f in gdal-autotest/testpoly.e00 gdal-autotest/testpoint.e00 gdal-autotest/test.e00 \
         rarcinfo/derived/wetlands.e00 rarcinfo/derived/valencia_single.e00; do
  for option in - a l r; do
    opts=(@); [[ $option = - ]] || opts+=("$option")
    convertir "$KERDAN_CORPUS/$f" "${opts[@]}"; sans=$dossier; statut_sans=$statut
    convertir "$KERDAN_CORPUS/$f" --double "${opts[@]}"; avec=$dossier
    [[ $statut -eq $statut_sans ]] || faute "$f $option : statut $statut avec --double, $statut_sans sans"
    [[ -s $sans/console ]] || faute "$f $option : rien à l'écran"
    for g in "$sans"/*; do
      cmp -s "$g" "$avec/$(basename "$g")" || faute "$f $option : $(basename "$g") diffère avec --double"
    done
    [[ $(ls "$sans") = "$(ls "$avec")" ]] || faute "$f $option : d'autres fichiers avec --double"
  done
done

# The analysis says the precision of each section.
while read -r e00 ligne; do
  convertir "$KERDAN_CORPUS/$e00" --double @ '?'
  grep -qxF "Remarque : précision des sections : $ligne" "$dossier/console" ||
    { faute "$e00 ? : la précision n'est pas « $ligne »"; cat "$dossier/console"; }
done <<'EOF2'
rarcinfo/valencia.e00 ARC double, PAL double, IFO simple
arce00/cis_20170911.e00 ARC double, PAL double, IFO double
gdal-autotest/testpoint.e00 LAB simple, IFO simple
gdal-autotest/testpoly.e00 ARC simple, PAL simple, IFO simple
EOF2

exit $echec
