"""bornes_englobent.py MIF...: fails unless every coordinate of each MIF's
objects lies within the bounds of its CoordSys line, compared as the
decimals written (a MIF without points or without bounds fails too)."""
import re
import sys
from decimal import Decimal

NOMBRE = re.compile(r'^-?[0-9.]+E[-+][0-9]+$')
echec = False
for nom in sys.argv[1:]:
    with open(nom, 'rb') as f:
        lignes = f.read().decode('latin-1').split('\r\n')
    m = re.search(r'bounds \(\s*([^,]+),\s*([^)]+)\) \(\s*([^,]+),\s*([^)]+)\)', lignes[2])
    if not m or 'Data' not in lignes:
        print('ÉCHEC : %s : pas de limites ou pas de Data' % nom)
        echec = True
        continue
    x0, y0, x1, y1 = (Decimal(v.strip()) for v in m.groups())
    points = dehors = 0
    for ligne in lignes[lignes.index('Data') + 1:]:
        mots = ligne.split()
        if mots[:1] == ['Point']:
            mots = mots[1:3]
        if len(mots) != 2 or not all(NOMBRE.match(v) for v in mots):
            continue
        points += 1
        x, y = Decimal(mots[0]), Decimal(mots[1])
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            dehors += 1
            if dehors == 1:
                print('ÉCHEC : %s : point %s %s hors de %s' % (nom, mots[0], mots[1], m.group(0)))
    if points == 0 or dehors:
        if points == 0:
            print('ÉCHEC : %s : aucun point' % nom)
        echec = True
sys.exit(1 if echec else 0)
