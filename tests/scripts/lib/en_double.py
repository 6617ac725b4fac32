#!/usr/bin/env python3
"""Rewrites a single-precision E00 export in double precision, as ARC/INFO
lays it out: ARC 3 one point a line (x and y of 21 characters), LAB 3 records
on three lines, PAL 3 headers on two lines and a line of zeros after the end
record. Every coordinate is re-printed with %21.14E; the other sections and
the INFO part are copied as they stand (a mixed-precision export).

usage: en_double.py SINGLE.e00 DOUBLE.e00"""
import sys


def valeurs(lignes, n):
    """The next n values of 14 characters, several to a line."""
    texte = ""
    while len(texte) < 14 * n:
        texte += next(lignes).rstrip("\r\n").ljust(56)[:56]
    return [float(texte[14 * i:14 * i + 14]) for i in range(n)]


def d(*vs):
    return "".join("%21.14E" % v for v in vs)


def arcs(lignes, sortie):
    for ligne in lignes:
        sortie.append(ligne.rstrip("\r\n"))
        if int(ligne[:10]) == -1:
            return
        n = int(ligne[60:70])
        v = valeurs(lignes, 2 * n)
        for i in range(n):
            sortie.append(d(v[2 * i], v[2 * i + 1]))


def labels(lignes, sortie):
    for ligne in lignes:
        tete = ligne.rstrip("\r\n").ljust(48)
        x, y = float(tete[20:34]), float(tete[34:48])
        sortie.append(tete[:20] + d(x, y))
        if int(tete[:10]) == -1:
            return
        boite = valeurs(lignes, 4)
        sortie.append(d(*boite[:2]))
        sortie.append(d(*boite[2:]))


def polygones(lignes, sortie):
    for ligne in lignes:
        tete = ligne.rstrip("\r\n")
        n = int(tete[:10])
        if n == -1:
            sortie.append(tete)
            sortie.append(d(0.0, 0.0))
            return
        boite = [float(tete[10 + 14 * i:24 + 14 * i]) for i in range(4)]
        sortie.append(tete[:10] + d(*boite[:2]))
        sortie.append(d(*boite[2:]))
        for _ in range((n + 1) // 2):
            sortie.append(next(lignes).rstrip("\r\n"))


def main():
    with open(sys.argv[1], newline="") as f:
        lignes = iter(f.readlines())
    sortie = []
    sections = {"ARC  2": arcs, "LAB  2": labels, "PAL  2": polygones}
    for ligne in lignes:
        tete = ligne.rstrip("\r\n")
        if tete in sections:
            sortie.append(tete[:5] + "3")
            sections[tete](lignes, sortie)
        else:
            sortie.append(tete)
    with open(sys.argv[2], "w", newline="") as f:
        f.write("\n".join(sortie) + "\n")


main()
