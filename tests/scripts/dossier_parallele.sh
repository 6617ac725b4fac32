#!/usr/bin/env bash
# A whole folder converted as the README and the manual page show it:
#   find DIR -name '*.e00' -print0 | xargs -0 -n1 -P"$(nproc)" kerdan
# several runs at once in one folder (and a sub-folder), standard input not
# a terminal (xargs gives /dev/null). Each run gives the status, screen and
# output bytes of the same file converted alone; the existing output is
# kept (the question gets the end of input, which is no); xargs ends with
# 123 because runs failed (the kept output, a compressed file); no work file
# is left.
set -uo pipefail
: "${KERDAN:?}" "${KERDAN_CORPUS:?}" "${KERDAN_SOURCES:?}"
tmp=$(mktemp -d)
# GARDER=1 keeps the scratch folder for a look after a failure.
trap '[[ -n ${GARDER:-} ]] || rm -rf "$tmp"' EXIT
echecs=0
echec() { echo "ÉCHEC : $*"; echecs=$((echecs + 1)); }
export LC_ALL=C.UTF-8

# Inputs: relative path in the folder | source.
entrees=$tmp/entrees
cat >"$entrees" <<FIN
./testpoly.e00|$KERDAN_CORPUS/gdal-autotest/testpoly.e00
./testpoint.e00|$KERDAN_CORPUS/gdal-autotest/testpoint.e00
./test.e00|$KERDAN_CORPUS/gdal-autotest/test.e00
./compressed.e00|$KERDAN_CORPUS/gdal-autotest/compressed.e00
./wetlands.e00|$KERDAN_CORPUS/rarcinfo/derived/wetlands.e00
./valencia_single.e00|$KERDAN_CORPUS/rarcinfo/derived/valencia_single.e00
./routes.e00|$KERDAN_SOURCES/tests/fixtures/windows/routes.e00
./garde.e00|$KERDAN_CORPUS/gdal-autotest/testpoint.e00
./sous/routes.e00|$KERDAN_SOURCES/tests/fixtures/windows/routes.e00
./sous/testpoly.e00|$KERDAN_CORPUS/gdal-autotest/testpoly.e00
FIN
# Lays the inputs (and garde's existing MIF) out under a folder.
disposer() { # folder relative-path source
  mkdir -p "$1/$(dirname "$2")"
  cp "$3" "$1/$2" || return 1
  chmod u+w "$1/$2"
  [[ $2 != ./garde.e00 ]] || printf 'ancien MIF\r\n' >"$1/garde.MIF"
}

# Alone: each file in a folder of its own, same relative path, stdin /dev/null.
while IFS='|' read -r chemin source; do
  [[ -f $source ]] || { echo "ÉCHEC : fichier absent : $source"; exit 1; }
  seul=$tmp/seul/$(tr / _ <<<"$chemin")
  disposer "$seul" "$chemin" "$source"
  (cd "$seul" && "$KERDAN" "$chemin" </dev/null >"$tmp/ecran" 2>"$tmp/erreurs"; echo $? >"$tmp/etat")
  mkdir -p "$seul.fiche"
  mv "$tmp/ecran" "$tmp/erreurs" "$tmp/etat" "$seul.fiche/"
done <"$entrees"

# All at once, through the recipe. A kerdan first on the PATH keeps each
# run's status, screen and error text apart (xargs mixes the screens), and
# passes the status on to xargs.
dossier=$tmp/dossier
while IFS='|' read -r chemin source; do disposer "$dossier" "$chemin" "$source"; done <"$entrees"
mkdir -p "$tmp/bin" "$tmp/fiches"
cat >"$tmp/bin/kerdan" <<'FIN'
#!/usr/bin/env bash
fiche="$KERDAN_FICHES/$(tr / _ <<<"$1").fiche"
mkdir -p "$fiche"
"$KERDAN_REEL" "$@" >"$fiche/ecran" 2>"$fiche/erreurs"
statut=$?
echo $statut >"$fiche/etat"
exit $statut
FIN
chmod +x "$tmp/bin/kerdan"
(cd "$dossier" && PATH="$tmp/bin:$PATH" KERDAN_REEL=$KERDAN KERDAN_FICHES=$tmp/fiches \
  bash -c 'find . -name '\''*.e00'\'' -print0 | xargs -0 -n1 -P"$(nproc)" kerdan' </dev/null)
etat_xargs=$?
[[ $etat_xargs == 123 ]] || echec "xargs : état $etat_xargs au lieu de 123"

# Run by run: status, screen, errors, outputs as alone.
while IFS='|' read -r chemin source; do
  nom=$(tr / _ <<<"$chemin")
  seul=$tmp/seul/$nom
  fiche=$tmp/fiches/$nom.fiche
  [[ -d $fiche ]] || { echec "$chemin : pas lancé par xargs"; continue; }
  for f in etat ecran erreurs; do
    cmp -s "$seul.fiche/$f" "$fiche/$f" || echec "$chemin : $f ≠ seul ($(head -c 200 "$fiche/$f"))"
  done
  base=${chemin%.e00}
  for ext in MIF MID; do
    if [[ -e $seul/$base.$ext ]]; then
      cmp -s "$seul/$base.$ext" "$dossier/$base.$ext" || echec "$base.$ext ≠ seul"
    else
      [[ ! -e $dossier/$base.$ext ]] || echec "$base.$ext créé, pas seul"
    fi
  done
done <"$entrees"

# The comparisons are not vacuous: what the runs are known to give.
etat_de() { cat "$tmp/seul/$(tr / _ <<<"$1").fiche/etat"; }
for chemin in ./testpoly.e00 ./testpoint.e00 ./wetlands.e00 ./valencia_single.e00 ./routes.e00 ./sous/routes.e00; do
  [[ $(etat_de "$chemin") == 0 ]] || echec "$chemin seul : état $(etat_de "$chemin")"
  [[ -s $dossier/${chemin%.e00}.MIF && -s $dossier/${chemin%.e00}.MID ]] || echec "$chemin : sorties vides"
done
[[ $(etat_de ./compressed.e00) == 1 ]] || echec "compressed.e00 : état $(etat_de ./compressed.e00)"
[[ $(etat_de ./garde.e00) == 1 ]] || echec "garde.e00 : état $(etat_de ./garde.e00)"
[[ $(cat "$dossier/garde.MIF") == $'ancien MIF\r' ]] || echec "garde.MIF existant non gardé"
grep -q '"./garde.MIF" existe déjà' "$tmp/fiches/._garde.e00.fiche/ecran" || echec "garde.e00 : pas de question"
leftover=$(find "$dossier" -name 'TMP*')
[[ -z $leftover ]] || echec "fichiers de travail restés : $leftover"

if ((echecs > 0)); then
  echo "$echecs échec(s)"
  exit 1
fi
echo "dossier converti par xargs : tout est bon"
