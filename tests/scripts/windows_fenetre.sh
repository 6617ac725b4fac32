#!/usr/bin/env bash
# kerdwin.exe under Wine, its window: titled "Kerdan", maximized, white, with
# its menus; the file dialog cancelled leaves it as it was; the About box
# opens centred on the screen, every text of it whole under the box's font
# (measured by tests/support/sonde_windows.cpp, and seen whole on the
# screenshot), and closes with Ok and with Escape, leaving the window as
# before; after a conversion in another folder, the file dialog opens again
# in the current directory; "&Quitter" ends the program with status 0.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
construire_sonde
lancer_kerdwin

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
  # Each static text: its control holds what the text takes under the
  # system font, and the screenshot shows its ink over that whole width.
  statut_sonde=0
  sonde a_propos >"$TRAVAIL/a_propos.txt" || statut_sonde=$?
  cat "$TRAVAIL/a_propos.txt"
  [[ $statut_sonde == 0 && -s "$TRAVAIL/a_propos.txt" ]] || echec "texte coupé dans la boîte « A Propos » (sonde : $statut_sonde)"
  capture "$TRAVAIL/a_propos.png"
  convert "$TRAVAIL/a_propos.png" ppm:"$TRAVAIL/a_propos.ppm"
  python3 - "$TRAVAIL/a_propos.ppm" "$TRAVAIL/a_propos.txt" <<'PY' || echec "texte de la boîte « A Propos » caché à l'écran"
import sys
d = open(sys.argv[1], 'rb').read()
champs = d.split(maxsplit=4)
largeur, hauteur = int(champs[1]), int(champs[2])
pixels = champs[4]
def sombre(x, y):
    k = 3 * (y * largeur + x)
    return pixels[k] + pixels[k + 1] + pixels[k + 2] < 384
mauvais = 0
controles = []
for ligne in open(sys.argv[2], encoding='latin-1'):
    mesures, texte = ligne.rstrip('\r\n').split('|', 1)
    controles.append((list(map(int, mesures.split()[:6])), texte))
une_ligne = min(m[5] for m, _ in controles)
for (x, y, l, h, lt, ht), texte in controles:
    if h >= 2 * une_ligne:
        continue  # the wrapped block: measured by the probe only
    encre = [c for c in range(x, x + l) if any(sombre(c, r) for r in range(y, y + h))]
    droite = encre[-1] - x + 1 if encre else 0
    print(f'{texte!r}: encre {droite} px, texte {lt} px, contrôle {l} px')
    if droite < lt - 3:
        mauvais += 1
sys.exit(1 if mauvais else 0)
PY
  repondre "^A Propos d'Kerdan Windows\$" "$touche"
  presente '^Kerdan$' || echec "la fenêtre principale a disparu"
  # The window is as before (the box's shadow of focus aside: compare the
  # client area).
  capture "$TRAVAIL/apres.png"
  verifier_lignes "$TRAVAIL/apres.png" 0 >/dev/null || echec "fenêtre changée après la boîte ($touche)"
done

# The file dialog opens in the current directory (C:\essai) every time,
# also after a file was chosen in another folder: a bare name typed in it
# names the file of the current directory.
mkdir -p "$WINEPREFIX/drive_c/autre"
cp "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" "$WINEPREFIX/drive_c/autre/"
cp "$FIXTURES/windows/routes.e00" "$ESSAI/"
ouvrir 'C:\autre\testpoint.e00'
repondre '^Remarque$'
attendre 30 "sorties dans C:\autre" test -s "$WINEPREFIX/drive_c/autre/testpoint.MID"
sleep 1
ouvrir 'routes.e00'
attendre 30 "routes.MID dans le répertoire courant" test -s "$ESSAI/routes.MID"
[[ ! -e "$WINEPREFIX/drive_c/autre/routes.MIF" ]] || echec "conversion dans C:\autre"
attendre_lignes 9 15

statut=$(quitter)
[[ "$statut" == 0 ]] || echec "« &Quitter » : statut $statut au lieu de 0"
echo "fenêtre : bon (${SECONDS} s)"
