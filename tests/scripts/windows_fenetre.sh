#!/usr/bin/env bash
# kerdwin.exe under Wine, its window: titled "Kerdan", maximized, white, with
# its two menus; the file dialog cancelled leaves it as it was; the About box
# opens centred on the screen and closes with Ok and with Escape, leaving the
# window as before; "&Quitter" ends the program with status 0; an argument
# on the command line changes nothing.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
lancer_kerdwin 'C:\essai\absent.e00'

# Maximized in the 1024x768 desktop: the frame lies outside the screen.
read -r x y l h < <(rectangle "$FENETRE")
echo "fenêtre principale : $x $y $l $h"
((x <= 0 && y <= 0 && x + l >= LARGEUR_BUREAU && y + h >= HAUTEUR_BUREAU)) || echec "fenêtre non maximisée : $x $y $l $h"
attendre_lignes 0 20
capture "$TRAVAIL/avant.png"

# "&Fichiers" / "&Ouvrir" shows the file dialog on "*.E00"; Cancel.
menu "alt+f o" '^(Open|Ouvrir)$'
activer "$(fenetre '^(Open|Ouvrir)$')"
xdotool key Escape
attendre_absence '^(Open|Ouvrir)$' 15
attendre_lignes 0 10
[[ -z "$(ls "$ESSAI")" ]] || echec "le dialogue annulé a laissé des fichiers : $(ls "$ESSAI")"

# "&?" / "&A Propos d'Kerdan Windows...", closed with Ok then with Escape.
for touche in Return Escape; do
  menu "alt+shift+slash a" "^A Propos d'Kerdan Windows\$"
  boite=$(fenetre "^A Propos d'Kerdan Windows\$")
  read -r bx by bl bh < <(rectangle "$boite")
  echo "boîte « A Propos » : $bx $by $bl $bh"
  ((bx == (LARGEUR_BUREAU - bl) >> 1 && by == (HAUTEUR_BUREAU - bh) >> 1)) || echec "boîte non centrée : $bx $by $bl $bh"
  repondre "^A Propos d'Kerdan Windows\$" "$touche"
  presente '^Kerdan$' || echec "la fenêtre principale a disparu"
  # The window is as before (the box's shadow of focus aside: compare the
  # client area).
  capture "$TRAVAIL/apres.png"
  verifier_lignes "$TRAVAIL/apres.png" 0 >/dev/null || echec "fenêtre changée après la boîte ($touche)"
done

statut=$(quitter)
[[ "$statut" == 0 ]] || echec "« &Quitter » : statut $statut au lieu de 0"
echo "fenêtre : bon (${SECONDS} s)"
