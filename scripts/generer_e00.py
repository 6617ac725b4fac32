#!/usr/bin/env python3
"""Writes a synthetic uncompressed single-precision E00 coverage.

generer_e00.py TYPE N K SORTIE
  TYPE: lignes | polygones | mixte (lines and polygons) | points
  N: grid size (N x N cells; points: N x N labels)
  K: points per arc edge (at least 2)
The coverage is a grid of square cells; every edge is one arc of K points.
Same arguments, same bytes.
"""
import sys

def reel(v):
    return "%14.7E" % v

def entier(v):
    return "%10d" % v

def definitions(nom, items):
    # items: (name, width, output width, type, decimals) -> definition lines
    lignes = []
    position = 1
    for i, (item, largeur, sortie, typ, dec) in enumerate(items, 1):
        dec_txt = "%2d" % dec if dec >= 0 else "-1"
        lignes.append("%-16s%3d-1%5d-1%4d%s%3d-1  -1  -1-1%20d-" % (item, largeur, position, sortie, dec_txt, typ, i))
        position += largeur
    return lignes, position - 1

def table(nom, suffixe, items, enregistrements):
    defs, longueur = definitions(nom, items)
    sortie = ["%-32sXX%4d%4d%4d%10d" % (nom + suffixe, len(items), len(items), longueur, len(enregistrements))]
    sortie += defs
    for e in enregistrements:
        texte = "".join(e)
        while len(texte) > 80:
            sortie.append(texte[:80])
            texte = texte[80:]
        sortie.append(texte)
    return sortie

def main():
    genre, n, k, chemin = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    nom = "GRILLE"
    pas = 1000.0
    x0, y0 = 300000.0, 4100000.0
    lignes = ["EXP  0 /DONNEES/GRILLE.E00"]
    def noeud(i, j):
        return j * (n + 1) + i + 1
    def cellule(i, j):  # polygon number; 1 is the universe
        if 0 <= i < n and 0 <= j < n:
            return 2 + j * n + i
        return 1
    arcs = []  # (fnode, tnode, lpoly, rpoly, points)
    if genre != "points":
        for j in range(n + 1):  # horizontal edges, left to right
            for i in range(n):
                pts = [(x0 + (i + t / (k - 1)) * pas, y0 + j * pas + (t % 2) * 0.0) for t in range(k)]
                arcs.append((noeud(i, j), noeud(i + 1, j), cellule(i, j), cellule(i, j - 1), pts))
        for i in range(n + 1):  # vertical edges, bottom to top
            for j in range(n):
                pts = [(x0 + i * pas, y0 + (j + t / (k - 1)) * pas) for t in range(k)]
                arcs.append((noeud(i, j), noeud(i, j + 1), cellule(i - 1, j), cellule(i, j), pts))
        lignes.append("ARC  2")
        for a, (fn, tn, lp, rp, pts) in enumerate(arcs, 1):
            lignes.append("".join(entier(v) for v in (a, a, fn, tn, lp, rp, len(pts))))
            for p in range(0, len(pts), 2):
                lignes.append("".join(reel(c) for pt in pts[p:p + 2] for c in pt))
        lignes.append("".join(entier(v) for v in (-1, 0, 0, 0, 0, 0, 0)))
    def h(i, j):
        return 1 + j * n + i
    def v(i, j):
        return 1 + (n + 1) * n + i * n + j
    polygones = genre in ("polygones", "mixte")
    if polygones:
        lignes.append("PAL  2")
        # the universe: the outer boundary, once round
        tour = [h(i, 0) for i in range(n)] + [v(n, j) for j in range(n)]
        tour += [-h(i, n) for i in reversed(range(n))] + [-v(0, j) for j in reversed(range(n))]
        def ecrire_pal(liste, xmin, ymin, xmax, ymax):
            lignes.append(entier(len(liste)) + reel(xmin) + reel(ymin) + reel(xmax) + reel(ymax))
            triplets = [(a, 0, 0) for a in liste]
            for p in range(0, len(triplets), 2):
                lignes.append("".join(entier(c) for t in triplets[p:p + 2] for c in t))
        ecrire_pal(tour, x0, y0, x0 + n * pas, y0 + n * pas)
        for j in range(n):
            for i in range(n):
                ecrire_pal([h(i, j), v(i + 1, j), -h(i, j + 1), -v(i, j)],
                           x0 + i * pas, y0 + j * pas, x0 + (i + 1) * pas, y0 + (j + 1) * pas)
        lignes.append("".join(entier(v) for v in (-1, 0, 0, 0, 0, 0, 0)))
    if polygones or genre == "points":
        lignes.append("LAB  2")
        for j in range(n):
            for i in range(n):
                x, y = x0 + (i + 0.5) * pas, y0 + (j + 0.5) * pas
                lignes.append(entier(h(i, j)) + entier(cellule(i, j) if polygones else 0) + reel(x) + reel(y))
                lignes.append(reel(x) + reel(y) + reel(x) + reel(y))
        lignes.append(entier(-1) + entier(0) + reel(0.0) + reel(0.0))
    lignes.append("IFO  2")
    lignes += table(nom, ".BND", [("XMIN", 4, 12, 60, 3), ("YMIN", 4, 12, 60, 3), ("XMAX", 4, 12, 60, 3),
                                   ("YMAX", 4, 12, 60, 3)],
                    [[reel(x0), reel(y0), reel(x0 + n * pas), reel(y0 + n * pas)]])
    if genre in ("lignes", "mixte"):
        items = [("FNODE#", 4, 5, 50, -1), ("TNODE#", 4, 5, 50, -1), ("LPOLY#", 4, 5, 50, -1),
                 ("RPOLY#", 4, 5, 50, -1), ("LENGTH", 4, 12, 60, 3), (nom + "#", 4, 5, 50, -1),
                 (nom + "-ID", 4, 5, 50, -1), ("NOM", 12, 12, 20, -1)]
        enr = [["%11d" % fn, "%11d" % tn, "%11d" % lp, "%11d" % rp, reel(pas), "%11d" % a, "%11d" % a,
                ("ARC %d" % a).ljust(12)] for a, (fn, tn, lp, rp, _) in enumerate(arcs, 1)]
        lignes += table(nom, ".AAT", items, enr)
    if polygones or genre == "points":
        items = [("AREA", 4, 12, 60, 3), ("PERIMETER", 4, 12, 60, 3), (nom + "#", 4, 5, 50, -1),
                 (nom + "-ID", 4, 5, 50, -1), ("ETIQUETTE", 10, 10, 20, -1)]
        enr = []
        if polygones:
            enr.append([reel(-n * n * pas * pas), reel(4 * n * pas), "%11d" % 1, "%11d" % 0, " " * 10])
        for c in range(n * n):
            enr.append([reel(pas * pas), reel(4 * pas), "%11d" % (c + 2), "%11d" % (c + 1), ("C%d" % c).ljust(10)])
        lignes += table(nom, ".PAT", items, enr)
    lignes += ["EOI", "EOS"]
    with open(chemin, "w", newline="\n") as f:
        f.write("\n".join(lignes) + "\n")

if __name__ == "__main__":
    main()
