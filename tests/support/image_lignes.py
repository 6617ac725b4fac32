#!/usr/bin/env python3
"""What a screenshot of kerdwin.exe shows, for the Windows tests.

Reads a binary PPM (convert shot.png ppm:-) on standard input and the number
of text lines expected as argument. The main window is maximized in the
virtual desktop, so its client area spans the screen's width below the menu
bar; the test environment paints the menu bar in grey 192 so that its lower
edge is found. A second argument limits the check to that many rows of
the client area. The window must be white and black only; line k (from 0) is
drawn with its top at client row 10 + 16 k and x = 10, so the ink of each
line starts in the top rows of its 16-pixel cell and at column 10 or just
after; nothing is dark above row 10 or below the last cell.
Prints what it found; exit status 0 when it matches, 1 otherwise.
"""
import sys


def lire_ppm(donnees):
    champs = []
    i = 0
    while len(champs) < 4:
        while donnees[i:i + 1].isspace():
            i += 1
        if donnees[i:i + 1] == b'#':
            while donnees[i:i + 1] not in (b'\n', b''):
                i += 1
            continue
        j = i
        while not donnees[j:j + 1].isspace():
            j += 1
        champs.append(donnees[i:j])
        i = j
    assert champs[0] == b'P6', champs[0]
    largeur, hauteur, maximum = int(champs[1]), int(champs[2]), int(champs[3])
    assert maximum == 255
    return largeur, hauteur, donnees[i + 1:]


def main():
    attendues = int(sys.argv[1])
    largeur, hauteur, pixels = lire_ppm(sys.stdin.buffer.read())
    # Optionally only the top rows of the client area (a box stands below).
    rangs = int(sys.argv[2]) if len(sys.argv) > 2 else None

    def pixel(x, y):
        k = 3 * (y * largeur + x)
        return pixels[k], pixels[k + 1], pixels[k + 2]

    # The client area starts below the grey menu bar (column near the right
    # edge, where the menu bar holds no text).
    colonne = largeur - 40
    y = 0
    while y < hauteur and pixel(colonne, y) != (192, 192, 192):
        y += 1
    while y < hauteur and pixel(colonne, y) == (192, 192, 192):
        y += 1
    haut = y
    bas = hauteur if rangs is None else min(hauteur, haut + rangs)
    gauche = -1
    autres = 0
    sombres = []
    for y in range(haut, bas):
        ligne = pixels[3 * y * largeur:3 * (y + 1) * largeur]
        sombre = False
        for x in range(largeur):
            r, g, b = ligne[3 * x], ligne[3 * x + 1], ligne[3 * x + 2]
            if r == g == b == 255:
                continue
            if r == g == b == 0:
                sombre = True
                if gauche < 0 or x < gauche:
                    gauche = x
            else:
                autres += 1
        if sombre:
            sombres.append(y - haut)
    print('haut du client :', haut, '; colonne sombre la plus à gauche :', gauche,
          '; pixels ni blancs ni noirs :', autres)
    print('rangs sombres :', sombres)
    erreurs = []
    if haut >= hauteur - 16:
        erreurs.append('pas de barre de menu trouvée')
    if autres:
        erreurs.append('des pixels ni blancs ni noirs')
    if attendues == 0:
        if sombres:
            erreurs.append('la fenêtre devrait être toute blanche')
    else:
        if gauche not in (10, 11):
            erreurs.append('le texte ne commence pas à x = 10')
        if sombres and sombres[0] < 10:
            erreurs.append('du sombre au-dessus du rang 10')
        fin = 10 + 16 * attendues
        if sombres and sombres[-1] >= fin:
            erreurs.append('du sombre sous la ligne %d' % attendues)
        for k in range(attendues):
            cellule = [y - (10 + 16 * k) for y in sombres if 10 + 16 * k <= y < 26 + 16 * k]
            if not cellule or cellule[0] > 3:
                erreurs.append('la ligne %d ne commence pas au rang %d' % (k + 1, 10 + 16 * k))
    for e in erreurs:
        print('ÉCHEC :', e)
    sys.exit(1 if erreurs else 0)


main()
