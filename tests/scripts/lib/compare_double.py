#!/usr/bin/env python3
"""GDAL reads our MIF/MID of a double-precision export as it reads the E00:
the same objects in the same order, the same coordinates to the last digit,
the same attribute values.

usage: compare_double.py E00 MIF MODE
MODE: polygones (layer PAL, one Region per polygon), anneaux (layer PAL, one
Pline per ring, each with its polygon's row), lignes (layer ARC), points
(layer LAB)."""
import csv
import sys

from osgeo import ogr

ogr.UseExceptions()
REMPLACES = set("\"'{([-|`\\^)]}$*:/.;?,<>")


def nom_mif(nom):
    nom = "".join("_" if c in REMPLACES else c for c in nom.split(" ")[0][:15])
    return "_" + nom[1:] if nom[:1] in "0123456789#&@%" else nom


def points(g):
    """The vertices of a geometry, parts in order, runs of equal points as one."""
    if g.GetGeometryCount() > 0:
        return [p for i in range(g.GetGeometryCount()) for p in points(g.GetGeometryRef(i))]
    r = []
    for p in g.GetPoints():
        if not r or r[-1] != p[:2]:
            r.append(p[:2])
    return r


def valeur(f, nom):
    v = f.GetField(nom)
    if v is None:
        return ""
    if isinstance(v, str):
        v = v.strip()
        try:
            return float(v)
        except ValueError:
            return v
    return float(v)


def attributs(fm, fe, noms, dates):
    """(name, MIF value, E00 value) of every column; a date (which GDAL's MIF
    reader leaves empty when written day/month/year) from the MID row itself,
    as yyyymmdd."""
    r = []
    for nom in noms:
        if nom in dates:
            jma = dates[nom][fm.GetFID() - 1].strip()
            r.append((nom, float(jma[6:] + jma[3:5] + jma[:2]) if jma else "", valeur(fe, noms[nom])))
        else:
            r.append((nom, valeur(fm, nom), valeur(fe, noms[nom])))
    return r


def colonnes_de_dates(mif, dm):
    """The MID text of each Date column, row by row."""
    indices = {dm.GetFieldDefn(i).GetName(): i for i in range(dm.GetFieldCount())
               if dm.GetFieldDefn(i).GetType() in (ogr.OFTDate, ogr.OFTDateTime)}
    if not indices:
        return {}
    with open(mif[:-1] + ("D" if mif.endswith("F") else "d"), encoding="latin-1", newline="") as f:
        lignes = list(csv.reader(f))
    return {nom: [ligne[i] for ligne in lignes] for nom, i in indices.items()}


def main():
    e00, mif, mode = sys.argv[1:4]
    couche = {"polygones": "PAL", "anneaux": "PAL", "lignes": "ARC", "points": "LAB"}[mode]
    source_e00, source_mif = ogr.Open(e00), ogr.Open(mif)  # held while their objects are read
    if source_e00 is None or source_mif is None:
        sys.exit("ÉCHEC : GDAL ne lit pas %s ou %s" % (e00, mif))
    objets_e00 = list(source_e00.GetLayerByName(couche))
    objets_mif = list(source_mif.GetLayer(0))
    if not objets_e00 or not objets_mif:
        sys.exit("ÉCHEC : rien à comparer dans %s ou %s" % (e00, mif))
    defn = objets_e00[0].GetDefnRef()
    e00_noms = {nom_mif(defn.GetFieldDefn(i).GetName()): defn.GetFieldDefn(i).GetName()
                for i in range(defn.GetFieldCount())}
    dm = objets_mif[0].GetDefnRef()
    noms = {dm.GetFieldDefn(i).GetName(): e00_noms[dm.GetFieldDefn(i).GetName()] for i in range(dm.GetFieldCount())}
    dates = colonnes_de_dates(mif, dm)
    fautes = []
    if mode == "anneaux":
        # The Plines of each polygon follow one another: together they hold
        # exactly its points, and each carries its row.
        k = 0
        for i, fe in enumerate(objets_e00):
            attendus = set(points(fe.GetGeometryRef()))
            vus = set()
            while k < len(objets_mif):
                fm = objets_mif[k]
                if fm.GetGeometryRef() is None or not set(points(fm.GetGeometryRef())) <= attendus:
                    break
                fautes += ["anneau %d : %s %r au lieu de %r" % (k + 1, n, a, b) for n, a, b in attributs(fm, fe, noms, dates)
                           if a != b]
                vus |= set(points(fm.GetGeometryRef()))
                k += 1
                if vus == attendus:
                    break
            if vus != attendus:
                fautes.append("polygone %d : ses anneaux n'ont pas ses points" % (i + 1))
        if k != len(objets_mif):
            fautes.append("%d objets de trop dans le MIF" % (len(objets_mif) - k))
    else:
        if len(objets_e00) != len(objets_mif):
            fautes.append("%d objets dans le MIF pour %d dans l'E00" % (len(objets_mif), len(objets_e00)))
        for i, (fe, fm) in enumerate(zip(objets_e00, objets_mif)):
            pe, pm = points(fe.GetGeometryRef()), points(fm.GetGeometryRef())
            egaux = set(pe) == set(pm) if mode == "polygones" else pe == pm
            if not egaux:
                fautes.append("objet %d : coordonnées différentes (%r… / %r…)" % (i + 1, pe[:2], pm[:2]))
            fautes += ["objet %d : %s %r au lieu de %r" % (i + 1, n, a, b) for n, a, b in attributs(fm, fe, noms, dates)
                       if a != b]
    for f in fautes[:20]:
        print("ÉCHEC : %s (%s)" % (f, mif))
    if fautes:
        sys.exit(1)
    print("ok %s %s : %d objets, %d colonnes" % (mif, mode, len(objets_mif), len(noms)))


main()
