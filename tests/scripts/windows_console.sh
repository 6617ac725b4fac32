#!/usr/bin/env bash
# kerdan.exe, the console program built for Windows, under Wine (no display
# needed): the same MIF and MID bytes as the Linux program for a polygon, a
# line and a point coverage, and for the polygons under --projection; its
# screen in the console's code page (850: the Linux program's UTF-8 text
# converted); status 1 on a compressed file, status 0 for the usage text;
# --help and -h give the Linux program's help text (the usage text, then
# the long options); --version gives the package's version; a
# double-precision export under --double (valencia, option l) gives the
# Linux program's bytes too, and so do compressed exports under --compresse
# and a line coverage without .AAT under --sans-table.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer_wine
while read -r f option; do
  f=${f/#CORPUS/$KERDAN_CORPUS}
  f=${f/#FIXTURES/$FIXTURES}
  [[ -f "$f" ]] || echec "fichier absent : $f"
  nom=$(basename "$f" .e00)
  rm -rf "$TRAVAIL/linux"
  mkdir -p "$TRAVAIL/linux"
  cp "$f" "$TRAVAIL/linux/"
  cp "$f" "$ESSAI/"
  rm -f "$ESSAI/$nom.MIF" "$ESSAI/$nom.MID"
  # shellcheck disable=SC2086
  (cd "$TRAVAIL/linux" && "$KERDAN" $option "$nom.e00" >"$nom.ecran" </dev/null) || echec "kerdan Linux sur $nom"
  # shellcheck disable=SC2086
  (cd "$ESSAI" && wine "$KERDAN_EXE" $option "C:\\essai\\$nom.e00" >"$TRAVAIL/$nom.ecran" 2>"$TRAVAIL/$nom.err" </dev/null) ||
    echec "kerdan.exe sur $nom : statut $?"
  for ext in MIF MID; do
    identiques "$ESSAI/$nom.$ext" "$TRAVAIL/linux/$nom.$ext" || echec "$nom.$ext diffère du programme Linux"
  done
  iconv -f UTF-8 -t CP850 "$TRAVAIL/linux/$nom.ecran" >"$TRAVAIL/$nom.attendu"
  identiques "$TRAVAIL/$nom.ecran" "$TRAVAIL/$nom.attendu" || {
    diff <(od -c "$TRAVAIL/$nom.attendu") <(od -c "$TRAVAIL/$nom.ecran") | head -20 >&2
    echec "écran de kerdan.exe sur $nom"
  }
  ! compgen -G "$ESSAI/TMP*" >/dev/null || echec "fichiers de travail restés : $(ls "$ESSAI")"
done <<'FIN'
CORPUS/gdal-autotest/testpoly.e00
CORPUS/gdal-autotest/testpoint.e00
FIXTURES/windows/routes.e00
CORPUS/gdal-autotest/testpoly.e00 --projection
CORPUS/rarcinfo/derived/wetlands_full.e00 --compresse
CORPUS/gdal-autotest/derived/testpoly_partial.e00 --compresse
CORPUS/gdal-autotest/test.e00 --sans-table
FIN
grep -q '^CoordSys Earth Projection 8, 62, "m", -105, 0, 0.9996, 500000, 0 bounds' "$ESSAI/testpoly.MIF" ||
  echec "kerdan.exe --projection : pas de projection dans testpoly.MIF"

cp "$KERDAN_CORPUS/gdal-autotest/compressed.e00" "$ESSAI/"
set +e
(cd "$ESSAI" && wine "$KERDAN_EXE" 'C:\essai\compressed.e00' >"$TRAVAIL/compresse.ecran" 2>/dev/null </dev/null)
statut=$?
(cd "$ESSAI" && wine "$KERDAN_EXE" >"$TRAVAIL/usage.ecran" 2>/dev/null </dev/null)
statut_usage=$?
set -e
[[ $statut == 1 ]] || echec "fichier compressé : statut $statut au lieu de 1"
grep -q "compressé" <(iconv -f CP850 -t UTF-8 "$TRAVAIL/compresse.ecran") || echec "texte du fichier compressé absent"
[[ $statut_usage == 0 ]] || echec "usage : statut $statut_usage au lieu de 0"
# --help and -h: the Linux program's help text, which begins with the usage
# text shown without argument; --version: one line.
"$KERDAN" --help | iconv -f UTF-8 -t CP850 >"$TRAVAIL/aide.attendu"
cmp -s -n "$(stat -c %s "$TRAVAIL/usage.ecran")" "$TRAVAIL/aide.attendu" "$TRAVAIL/usage.ecran" ||
  echec "l'aide ne commence pas par le mode d'emploi"
for aide in --help -h; do
  (cd "$ESSAI" && wine "$KERDAN_EXE" "$aide" >"$TRAVAIL/aide.ecran" 2>/dev/null </dev/null) || echec "kerdan.exe $aide : statut $?"
  identiques "$TRAVAIL/aide.ecran" "$TRAVAIL/aide.attendu" || echec "kerdan.exe $aide : pas l'aide"
done
version=$(sed -n 's/^project(kerdan VERSION \([0-9.]*\).*/\1/p' "$KERDAN_SOURCES/CMakeLists.txt")
ecran_version=$(cd "$ESSAI" && wine "$KERDAN_EXE" --version 2>/dev/null </dev/null | tr -d '\r')
[[ -n $version && $ecran_version == "kerdan $version" ]] || echec "kerdan.exe --version : « $ecran_version »"
[[ -s "$TRAVAIL/usage.ecran" ]] || echec "pas de texte d'usage"
# Double precision: the option among the arguments, as on Linux.
valencia="$KERDAN_CORPUS/rarcinfo/valencia.e00"
[[ -f "$valencia" ]] || echec "fichier absent : $valencia"
mkdir -p "$TRAVAIL/double"
cp "$valencia" "$TRAVAIL/double/"
cp "$valencia" "$ESSAI/"
(cd "$TRAVAIL/double" && "$KERDAN" --double valencia.e00 l >/dev/null </dev/null) || echec "kerdan Linux --double sur valencia"
(cd "$ESSAI" && wine "$KERDAN_EXE" 'C:\essai\valencia.e00' --double l >/dev/null 2>&1 </dev/null) ||
  echec "kerdan.exe --double sur valencia : statut $?"
for ext in MIF MID; do
  identiques "$ESSAI/valencia.$ext" "$TRAVAIL/double/valencia.$ext" || echec "valencia.$ext (--double) diffère du programme Linux"
done
# Names outside the ANSI code page: kerdan.exe takes the wide command line
# and opens files by their wide names, so "Ωmega.e00" converts that file and
# never its best-fit look-alike "Omega.e00", and a missing "Ωabsent.e00" is
# reported missing although "Oabsent.e00" exists; the screen stays in the
# console's code page (a character it lacks shown as "?").
en_cp850() { python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("utf-8").encode("cp850", "replace"))'; }
cp "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" "$ESSAI/Omega.e00"
cp "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" "$ESSAI/Oabsent.e00"
while IFS='|' read -r nom source; do
  mkdir -p "$TRAVAIL/larges"
  rm -f "$TRAVAIL/larges/"*
  cp "$source" "$TRAVAIL/larges/$nom.e00"
  cp "$source" "$ESSAI/$nom.e00"
  (cd "$TRAVAIL/larges" && "$KERDAN" "$nom.e00" >"$TRAVAIL/larges.ecran" </dev/null) || echec "kerdan Linux sur $nom"
  set +e
  (cd "$ESSAI" && wine "$KERDAN_EXE" "C:\\essai\\$nom.e00" >"$TRAVAIL/$nom.ecran" 2>/dev/null </dev/null)
  statut=$?
  set -e
  [[ $statut == 0 ]] || echec "kerdan.exe sur $nom.e00 : statut $statut"
  for ext in MIF MID; do
    identiques "$ESSAI/$nom.$ext" "$TRAVAIL/larges/$nom.$ext" || echec "$nom.$ext absent ou différent du programme Linux"
  done
  en_cp850 <"$TRAVAIL/larges.ecran" >"$TRAVAIL/$nom.attendu"
  identiques "$TRAVAIL/$nom.ecran" "$TRAVAIL/$nom.attendu" || {
    diff <(od -c "$TRAVAIL/$nom.attendu") <(od -c "$TRAVAIL/$nom.ecran") | head -20 >&2
    echec "écran de kerdan.exe sur $nom.e00"
  }
done <<FIN
Ωmega|$KERDAN_CORPUS/gdal-autotest/testpoly.e00
地図|$KERDAN_CORPUS/gdal-autotest/testpoly.e00
été_€|$FIXTURES/windows/routes.e00
FIN
[[ ! -e "$ESSAI/Omega.MIF" && ! -e "$ESSAI/Omega.MID" ]] || echec "Ωmega.e00 a converti Omega.e00"
set +e
(cd "$ESSAI" && wine "$KERDAN_EXE" 'C:\essai\Ωabsent.e00' >"$TRAVAIL/absent.ecran" 2>/dev/null </dev/null)
statut=$?
set -e
[[ $statut == 1 ]] || echec "Ωabsent.e00 : statut $statut au lieu de 1"
printf '\nErreur système : ouverture du fichier "C:\\essai\\Ωabsent.e00" impossible\n' | en_cp850 >"$TRAVAIL/absent.attendu"
identiques "$TRAVAIL/absent.ecran" "$TRAVAIL/absent.attendu" || echec "Ωabsent.e00 : écran $(od -c "$TRAVAIL/absent.ecran" | head -3)"
[[ ! -e "$ESSAI/Oabsent.MIF" && ! -e "$ESSAI/Oabsent.MID" ]] || echec "Ωabsent.e00 a converti Oabsent.e00"
# A refused command line ends with status 1 there too, the complaint on a
# line of its own.
set +e
(cd "$ESSAI" && wine "$KERDAN_EXE" 'C:\essai\Omega.e00' x >"$TRAVAIL/inconnu.ecran" 2>/dev/null </dev/null)
statut=$?
set -e
[[ $statut == 1 ]] || echec "paramètre inconnu : statut $statut au lieu de 1"
printf '"X" paramètre inconnu\n' | en_cp850 >"$TRAVAIL/inconnu.attendu"
identiques "$TRAVAIL/inconnu.ecran" "$TRAVAIL/inconnu.attendu" || echec "paramètre inconnu : écran $(od -c "$TRAVAIL/inconnu.ecran" | head -3)"
echo "console : bon (${SECONDS} s)"
