#!/usr/bin/env bash
# kerdan.exe, the console program built for Windows, under Wine (no display
# needed): the same MIF and MID bytes as the Linux program for a polygon, a
# line and a point coverage; its screen in the console's code page (850:
# the Linux program's UTF-8 text converted); status 1 on a compressed file,
# status 0 for the usage text, also with --help and -h; --version gives
# the package's version; a double-precision export under --double (valencia,
# option l) gives the Linux program's bytes too.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer_wine
for f in "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" \
  "$FIXTURES/windows/routes.e00"; do
  [[ -f "$f" ]] || echec "fichier absent : $f"
  nom=$(basename "$f" .e00)
  mkdir -p "$TRAVAIL/linux"
  cp "$f" "$TRAVAIL/linux/"
  cp "$f" "$ESSAI/"
  (cd "$TRAVAIL/linux" && "$KERDAN" "$nom.e00" >"$nom.ecran" </dev/null) || echec "kerdan Linux sur $nom"
  (cd "$ESSAI" && wine "$KERDAN_EXE" "C:\\essai\\$nom.e00" >"$TRAVAIL/$nom.ecran" 2>"$TRAVAIL/$nom.err" </dev/null) ||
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
done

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
# --help and -h: the usage text, as without argument; --version: one line.
for aide in --help -h; do
  (cd "$ESSAI" && wine "$KERDAN_EXE" "$aide" >"$TRAVAIL/aide.ecran" 2>/dev/null </dev/null) || echec "kerdan.exe $aide : statut $?"
  identiques "$TRAVAIL/aide.ecran" "$TRAVAIL/usage.ecran" || echec "kerdan.exe $aide : pas le mode d'emploi"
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
echo "console : bon (${SECONDS} s)"
