#!/usr/bin/env bash
# kerdwin.exe under Wine converts through its file dialog: a polygon, a line
# and a point coverage give the same MIF and MID bytes as the Linux console
# program; the window shows each run's lines from the top (row 10, then every
# 16 pixels), the second run's lines replacing the first's; the tablet
# coordinates remark comes as a box captioned "Remarque" during the analysis
# and the run goes on after OK; while that box is up no command starts
# another run or ends the program; existing non-empty outputs are replaced
# without a question. Saves docs/kerdwin.png, the window after a conversion.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer

polygones="$KERDAN_CORPUS/gdal-autotest/testpoly.e00"
points="$KERDAN_CORPUS/gdal-autotest/testpoint.e00"
lignes="$FIXTURES/windows/routes.e00"
for f in "$polygones" "$points" "$lignes"; do
  [[ -f "$f" ]] || echec "fichier absent : $f"
  cp "$f" "$ESSAI/"
  sorties_linux "$f" "$TRAVAIL/linux"
done
memes_sorties() {
  identiques "$ESSAI/$1.MIF" "$TRAVAIL/linux/$1.MIF" && identiques "$ESSAI/$1.MID" "$TRAVAIL/linux/$1.MID"
}
sans_fichier_de_travail() { ! compgen -G "$ESSAI/TMP*" >/dev/null; }

lancer_kerdwin

# 1. Polygons, in tablet coordinates: the remark during the analysis (the
# window then holds the analysis caption, "100 %" and the type word).
ouvrir 'C:\essai\testpoly.e00'
attendre_fenetre '^Remarque$' 30 >/dev/null
attendre_lignes 3 15 200
# One conversion at a time: while the box is up the main window takes the
# mouse, but its commands are greyed and do nothing ("&Fichiers" is at the
# left of the menu bar, "&Ouvrir" and "&Quitter" below it).
rien_pendant() {
  local fin=$((SECONDS + $1))
  while ((SECONDS < fin)); do
    absente '^(Open|Ouvrir)$' || echec "un dialogue de fichier s'est ouvert pendant la conversion"
    [[ ! -s "$TRAVAIL/statut_kerdwin" ]] || echec "le programme s'est terminé pendant la conversion"
    sleep 0.2
  done
}
xdotool mousemove 24 29 click 1 sleep 0.5 mousemove 30 48 click 1
rien_pendant 2
xdotool mousemove 30 73 click 1
rien_pendant 2
xdotool key Escape sleep 0.2 key Escape
presente '^Remarque$' || echec "la boîte « Remarque » a disparu"
repondre '^Remarque$'
attendre 30 "sorties de testpoly" memes_sorties testpoly
# analysis, 100 %, type, work files, 100 %, MIF, 100 %, MID, 100 %
attendre_lignes 9 15
sans_fichier_de_travail || echec "fichiers de travail restés : $(ls "$ESSAI")"
image_stable "$TRAVAIL/ecran.png" "$KERDAN_SOURCES/docs/kerdwin.png"

# The About box and a cancelled file dialog leave the run's lines.
menu "alt+shift+slash a" "^A Propos d'Kerdan Windows\$"
repondre "^A Propos d'Kerdan Windows\$" Escape
menu "alt+f o" '^(Open|Ouvrir)$'
activer "$(fenetre '^(Open|Ouvrir)$')"
xdotool key Escape
attendre_absence '^(Open|Ouvrir)$' 15
attendre_lignes 9 10

# 2. Lines in decimal degrees: no box at all, nine lines.
ouvrir 'C:\essai\routes.e00'
attendre 30 "sorties de routes" memes_sorties routes
attendre_lignes 9 15
absente '^(Remarque|Avertissement|Erreur.*)$' || echec "une boîte inattendue"

# 3. Points: analysis, 100 %, type, MIF, 100 %, MID, 100 % (seven lines:
# the nine of the run before are gone).
ouvrir 'C:\essai\testpoint.e00'
repondre '^Remarque$'
attendre 30 "sorties de testpoint" memes_sorties testpoint
attendre_lignes 7 15

# 4. Existing non-empty outputs are replaced without a question.
printf 'ancien MIF\r\n' >"$ESSAI/testpoly.MIF"
printf 'ancien MID\r\n' >"$ESSAI/testpoly.MID"
ouvrir 'C:\essai\testpoly.e00'
repondre '^Remarque$'
attendre 30 "sorties de testpoly remplacées" memes_sorties testpoly
attendre_lignes 9 15
absente '^(Remarque|Avertissement|Erreur.*)$' || echec "une boîte inattendue"
sans_fichier_de_travail || echec "fichiers de travail restés : $(ls "$ESSAI")"

statut=$(quitter)
[[ "$statut" == 0 ]] || echec "« &Quitter » : statut $statut au lieu de 0"
echo "conversions : bon (${SECONDS} s)"
