#!/usr/bin/env bash
# kerdwin.exe under Wine takes files dropped on its window (WM_DROPFILES
# posted by tests/support/sonde_windows.cpp with an HDROP built as Explorer
# builds it): each file converted as through the file dialog, with the same
# MIF and MID bytes as the Linux console program, one after the other, each
# run's lines starting again at the top of the window; a drop during a run
# (while its "Remarque" box is up) or while the About box is up is refused;
# a run that ends on an error ends the program with status 1, and the files
# dropped after it are not converted.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
construire_sonde

polygones="$KERDAN_CORPUS/gdal-autotest/testpoly.e00"
points="$KERDAN_CORPUS/gdal-autotest/testpoint.e00"
compresse="$KERDAN_CORPUS/gdal-autotest/compressed.e00"
lignes="$FIXTURES/windows/routes.e00"
for f in "$polygones" "$points" "$lignes" "$compresse"; do
  [[ -f "$f" ]] || echec "fichier absent : $f"
  cp "$f" "$ESSAI/"
done
cp "$lignes" "$ESSAI/apres.e00"
for f in "$points" "$lignes"; do sorties_linux "$f" "$TRAVAIL/linux"; done
memes_sorties() {
  identiques "$ESSAI/$1.MIF" "$TRAVAIL/linux/$1.MIF" && identiques "$ESSAI/$1.MID" "$TRAVAIL/linux/$1.MID"
}
sans_fichier_de_travail() { ! compgen -G "$ESSAI/TMP*" >/dev/null; }
deposer() { sonde deposer "$@" || echec "WM_DROPFILES non posté ($*)"; }

lancer_kerdwin

# 1. While the About box is up, a drop is refused.
menu "alt+shift+slash a" "^A Propos d'Kerdan Windows\$"
deposer 'C:\essai\testpoly.e00'
sleep 2
repondre "^A Propos d'Kerdan Windows\$" Escape
sleep 2
[[ ! -e "$ESSAI/testpoly.MIF" ]] || echec "fichier déposé converti pendant la boîte « A Propos »"
attendre_lignes 0 10

# 2. Two files at once: the lines, then the points (tablet coordinates: the
# "Remarque" box). A drop while that box is up is refused.
deposer 'C:\essai\routes.e00' 'C:\essai\testpoint.e00'
attendre 30 "sorties de routes" memes_sorties routes
attendre_fenetre '^Remarque$' 30 >/dev/null
deposer 'C:\essai\testpoly.e00'
sleep 2
presente '^Remarque$' || echec "la boîte « Remarque » a disparu"
repondre '^Remarque$'
attendre 30 "sorties de testpoint" memes_sorties testpoint
# The points run alone on the window: analysis, 100 %, type, MIF, 100 %,
# MID, 100 %; the nine lines of the routes run are gone.
attendre_lignes 7 15
sleep 2
[[ ! -e "$ESSAI/testpoly.MIF" ]] || echec "fichier déposé converti pendant une conversion"
absente '^(Remarque|Avertissement|Erreur.*)$' || echec "une boîte inattendue"
sans_fichier_de_travail || echec "fichiers de travail restés : $(ls "$ESSAI")"

# 3. A compressed file then another: the processing error ends the program
# with status 1 after OK; the second file is not converted.
deposer 'C:\essai\compressed.e00' 'C:\essai\apres.e00'
repondre '^Erreur de traitement$'
statut=$(attendre_fin_kerdwin 30)
[[ "$statut" == 1 ]] || echec "statut $statut au lieu de 1 après l'erreur"
[[ ! -e "$ESSAI/compressed.MIF" && ! -e "$ESSAI/compressed.MID" ]] || echec "sorties laissées par le fichier refusé"
[[ ! -e "$ESSAI/apres.MIF" && ! -e "$ESSAI/apres.MID" ]] || echec "le fichier déposé après l'erreur a été converti"
sans_fichier_de_travail || echec "fichiers de travail restés : $(ls "$ESSAI")"
echo "dépôts : bon (${SECONDS} s)"
