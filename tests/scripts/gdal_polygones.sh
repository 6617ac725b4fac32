#!/usr/bin/env bash
# A real reader must agree on polygons: for testpoly.e00, wetlands.e00 and
# valencia_single.e00 of tests/corpus and for a generated grid coverage
# whose cells share their arcs (half of them read backwards) and hold
# islands, GDAL's MIF reader must read our MIF/MID whole, with the same
# number of objects as GDAL's E00 reader finds polygons (layer PAL, the
# universe polygon aside), in the same order, with the same attribute
# values.
#
# Shapes: a region's area is taken as MapInfo draws it, its rings combined
# by even-odd (each ring's area counted with the sign of its nesting depth;
# a ring that touches itself at a node counts by its own signed sum), from
# the point lines of our MIF. It must equal a reference within the
# precision of the texts: the AREA item of the .PAT for wetlands.e00 (its
# islands touch their boundary at a node, where GDAL's own assembly is off by
# the island's area), GDAL's polygon built from the E00 for valencia_single.e00
# (whose AREA items come from another program and are off) and testpoly.e00,
# and both for the generated coverage.
#
# Under option a every ring is a Pline of its own and its polygon's MID row
# is repeated for each: the Plines are exactly the rings of the regions, in
# order, each polygon's Plines hold exactly the points of its E00 polygon, and
# GDAL gives each Pline its polygon's attributes.
set -euo pipefail

# The Debian interpreter carries the GDAL bindings; another python3 found
# first on the PATH may not.
source "$(dirname "$0")/lib/python_gdal.bash"
if ! command -v ogrinfo >/dev/null; then
  echo "ÉCHEC : ogrinfo absent (paquet gdal-bin, scripts/dependances.txt)"
  exit 1
fi
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The generated coverage: a grid of 14 x 9 cells of 100 m with 1 to 4 points
# between nodes; every fourth cell holds an island made of two arcs (one of
# them read backwards in each of its two polygons). The AREA items are the
# true areas of the point texts.
python3 - "$tmp/gen" <<'EOF'
import os, random, sys
rep = sys.argv[1]; os.makedirs(rep)
rnd = random.Random(5)
NX, NY, T, X0, Y0 = 14, 9, 100.0, 512000.0, 4650000.0
def v(x): return "%14.7E" % x
def lu(x): return float(v(x))
def noeud(i, j): return (lu(X0 + i * T), lu(Y0 + j * T))
arcs, noeuds, cotes = [], [], {}  # point lists, (from, to) nodes, (left, right) polygons
def arc(pts, de, vers):
    arcs.append([(lu(x), lu(y)) for x, y in pts]); noeuds.append((de, vers)); return len(arcs)
def no(i, j): return j * (NX + 1) + i + 1
def cellule(i, j): return 2 + j * NX + i if 0 <= i < NX and 0 <= j < NY else 1
H, V = {}, {}
for j in range(NY + 1):
    for i in range(NX):
        a, b = noeud(i, j), noeud(i + 1, j)
        mil = sorted(rnd.uniform(0.1, 0.9) for _ in range(rnd.randint(1, 4)))
        H[i, j] = arc([a] + [(a[0] + t * T, a[1] + rnd.uniform(-3, 3)) for t in mil] + [b], no(i, j), no(i + 1, j))
        cotes[H[i, j]] = (cellule(i, j), cellule(i, j - 1))
for i in range(NX + 1):
    for j in range(NY):
        a, b = noeud(i, j), noeud(i, j + 1)
        mil = sorted(rnd.uniform(0.1, 0.9) for _ in range(rnd.randint(1, 4)))
        V[i, j] = arc([a] + [(a[0] + rnd.uniform(-3, 3), a[1] + t * T) for t in mil] + [b], no(i, j), no(i, j + 1))
        cotes[V[i, j]] = (cellule(i - 1, j), cellule(i, j))
polys = [None]  # the universe first
def aire(anneau):
    s = 0.0
    x0, y0 = anneau[0]
    for (xa, ya), (xb, yb) in zip(anneau, anneau[1:]):
        s += (xa - x0) * (yb - y0) - (xb - x0) * (ya - y0)
    return s / 2
def points(liste):
    r = []
    for a in liste:
        p = arcs[abs(a) - 1] if a > 0 else arcs[abs(a) - 1][::-1]
        r += p if not r else p[1:]
    return r
iles = []
for j in range(NY):
    for i in range(NX):
        liste = [H[i, j], V[i + 1, j], -H[i, j + 1], -V[i, j]]
        if (i + 2 * j) % 4 == 0:
            cx, cy, r = X0 + (i + 0.5) * T, Y0 + (j + 0.5) * T, rnd.uniform(15, 30)
            p, q = (cx - r, cy), (cx + r, cy)
            n = rnd.randint(2, 6)
            np_, nq = (NX + 1) * (NY + 1) + 2 * len(iles) + 1, (NX + 1) * (NY + 1) + 2 * len(iles) + 2
            haut = arc([p] + [(cx - r + 2 * r * k / (n + 1), cy + r * 0.8) for k in range(1, n + 1)] + [q], np_, nq)
            bas = arc([p] + [(cx - r + 2 * r * k / (n + 1), cy - r * 0.7) for k in range(1, n + 1)] + [q], np_, nq)
            ile = 2 + NX * NY + len(iles)
            cotes[haut], cotes[bas] = (cellule(i, j), ile), (ile, cellule(i, j))
            liste += [0, haut, -bas]
            iles.append([bas, -haut])
        polys.append(liste)
polys += iles
noms = ["Marais", "Lande, haute", "Prairie", "Bois", "Etang", "Zone 7"]
pat = []
for k, liste in enumerate(polys):
    if liste is None:
        aires, perim = -NX * NY * T * T, 2 * (NX + NY) * T
    else:
        anneaux, cour = [], []
        for a in liste + [0]:
            if a == 0:
                if cour: anneaux.append(points(cour))
                cour = []
            else:
                cour.append(a)
        aires = abs(aire(anneaux[0])) - sum(abs(aire(a)) for a in anneaux[1:])
        perim = 0.0
    pat.append(v(aires) + v(perim) + "%11d%11d" % (k + 1, k) + "%-12s" % (noms[k % 6] if k else "UNIVERS, U") +
               "%5d" % (k * 37 % 1000))
univers = ([-H[i, 0] for i in range(NX - 1, -1, -1)] + [V[0, j] for j in range(NY)] +
           [H[i, NY] for i in range(NX)] + [-V[NX, j] for j in range(NY - 1, -1, -1)])
l = ["EXP  0 /ESSAI/GRILLE.E00", "ARC  2"]
for k, p in enumerate(arcs, 1):
    l.append("%10d%10d%10d%10d%10d%10d%10d" % ((k, k) + noeuds[k - 1] + cotes[k] + (len(p),)))
    t = [v(x) + v(y) for x, y in p]
    for i in range(0, len(t), 2): l.append("".join(t[i:i + 2]))
l.append("%10d%10d%10d%10d%10d%10d%10d" % (-1, 0, 0, 0, 0, 0, 0))
l.append("PAL  2")
boite = v(X0) + v(Y0) + v(X0 + NX * T) + v(Y0 + NY * T)
for k, liste in enumerate([univers] + polys[1:], 1):
    l.append("%10d" % len(liste) + boite)
    def entree(a):
        if a == 0: return "%10d%10d%10d" % (0, 0, 0)
        de, vers = noeuds[abs(a) - 1]
        g, d = cotes[abs(a) - 1 + 1]
        return "%10d%10d%10d" % (a, de if a > 0 else vers, d if g == k else g)
    t = [entree(a) for a in liste]
    for i in range(0, len(t), 2): l.append("".join(t[i:i + 2]))
l.append("%10d%10d%10d%10d%10d%10d%10d" % (-1, 0, 0, 0, 0, 0, 0))
l.append(v(0) * 4)
def item(nom, w, pos, sortie, dec, t, rang):
    return "%-15s%4d-1%4d4-1%4d%2d%3d-1  -1  -1-1%16s%4d-" % (nom, w, pos, sortie, dec, t * 10, "", rang)
def table(nom, items, recs):
    out, pos, defs = [], 1, []
    for k, (n, w, t, s, d) in enumerate(items, 1):
        defs.append(item(n, w, pos, s, d, t, k)); pos += w
    out.append("%-32sXX%4d%4d%4d%10d" % (nom, len(items), len(items), pos - 1, len(recs)))
    return out + defs + [r.rstrip() for r in recs]
r4 = ("", 4, 6, 12, 3)
l.append("IFO  2")
l += table("GRILLE.BND", [("XMIN",) + r4[1:], ("YMIN",) + r4[1:], ("XMAX",) + r4[1:], ("YMAX",) + r4[1:]], [boite])
l += table("GRILLE.PAT", [("AREA",) + r4[1:], ("PERIMETER",) + r4[1:], ("GRILLE#", 4, 5, 5, -1),
                          ("GRILLE-ID", 4, 5, 5, -1), ("NOM", 12, 2, 12, -1), ("CODE", 5, 3, 5, -1)], pat)
l += ["EOI", "EOS"]
open(rep + "/grille.e00", "w", newline="\n").write("\n".join(l) + "\n")
print("grille.e00 : %d arcs, %d polygones dont %d îles" % (len(arcs), len(polys) - 1, len(iles)))
EOF

echec=0

# The console program on a pipe, byte for byte: a polygon conversion with
# broken rings (tests/fixtures/polygones/ouverts.e00: 4 polygons, one ring
# that does not close, one junction that fails, one ring with both).
mkdir -p "$tmp/pipe"
cp "$KERDAN_SOURCES/tests/fixtures/polygones/ouverts.e00" "$tmp/pipe/"
(cd "$tmp/pipe" && "$KERDAN" ouverts.e00 </dev/null | cat >console.txt)
printf '%s\n' \
  'Analyse du fichier au format ARC/INFO :  100 %   polygones' \
  'Création des fichiers de travail      :  100 %' \
  'Création du  fichier  ouverts.MIF     :  100 %' \
  '   Nombre de polygones                :    4' \
  '   Nombre de polygones ouverts        :    4' \
  '      Repérage des polygones ouverts sous ARC/INFO par les commandes :' \
  '      "labelerror", "nodeerror", ou :' \
  '      "editcov" "draw arc node dangle",' \
  '      "editplot" "Plot Dangle node errors" (N or Y)? YES, etc ...' \
  '      ou effacement des arcs reliant les polygones par "dissolve".' \
  'Création du  fichier  ouverts.MID     :  100 %' >"$tmp/pipe/attendu.txt"
if ! cmp -s "$tmp/pipe/attendu.txt" "$tmp/pipe/console.txt"; then
  echo "ÉCHEC : écran de ouverts.e00 sur un tube :"
  diff "$tmp/pipe/attendu.txt" "$tmp/pipe/console.txt" || true
  echec=1
fi

verifier() {  # E00 file, reference of the areas (AREA, GDAL or both)
  local source=$1 reference=$2
  local nom base
  nom=$(basename "$source")
  base=${nom%%.*}
  for option in "" a; do
    local d="$tmp/$base${option:+_$option}"
    mkdir -p "$d"
    cp "$source" "$d/$nom"
    if ! (cd "$d" && "$KERDAN" "$nom" $option </dev/null >console.txt); then
      echo "ÉCHEC : conversion de $nom ${option:+(option $option)}"
      cat "$d/console.txt"
      return 1
    fi
  done
  "$py" - "$tmp/$base" "$tmp/${base}_a" "$nom" "$base" "$reference" <<'EOF'
import math, sys
from osgeo import gdal, ogr
gdal.UseExceptions()
rep1, rep6, nom, base, reference = sys.argv[1:6]
erreurs = []
def echec(texte):
    erreurs.append(texte)

def lire_mif(chemin):
    # the objects of our MIF: a list of rings (point texts) per object
    lignes = open(chemin, "rb").read().decode("latin-1").split("\r\n")
    assert lignes[-1] == "", "MIF sans fin de ligne finale"
    i = lignes.index("Data") + 2
    objets = []
    while i < len(lignes) - 1:
        mot = lignes[i].split()
        if mot[0] == "Region":
            anneaux, i = [], i + 1
            for _ in range(int(mot[1])):
                n = int(lignes[i]); anneaux.append(lignes[i + 1:i + 1 + n]); i += 1 + n
            objets.append(anneaux)
        elif mot[0] == "Pline":
            n = int(mot[1]); objets.append([lignes[i + 1:i + 1 + n]]); i += 1 + n
        else:
            raise SystemExit("objet inattendu : " + lignes[i])
    return objets

def xy(ligne):
    return (float(ligne[:14]), float(ligne[14:]))

def aire_signee(pts):
    x0, y0 = pts[0]
    s = 0.0
    for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
        s += (xa - x0) * (yb - y0) - (xb - x0) * (ya - y0)
    return s / 2

def dedans(p, pts):
    x, y = p
    c = False
    for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
        if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
            c = not c
    return c

def boucles(r):
    # a ring that touches itself at a node, cut into simple loops there
    chemin, vues, sortie = [], {}, []
    for p in r[:-1] + r[:1]:
        if p in vues:
            k = vues[p]
            boucle = chemin[k:] + [p]
            for q in chemin[k + 1:]: del vues[q]
            del chemin[k + 1:]
            if len(boucle) > 3: sortie.append(boucle)
        else:
            vues[p] = len(chemin)
            chemin.append(p)
    return sortie

def aire_pair_impair(anneaux):
    # even-odd: simple loops, nested or apart (touching at nodes), each
    # counted with the sign of the number of loops around it
    rs = [[xy(l) for l in a] for a in anneaux]
    bs = [b for r in rs for b in boucles(r)]
    total = 0.0
    for i, b in enumerate(bs):
        prof = 0
        for j, c in enumerate(bs):
            if i == j: continue
            sommets = set(c)
            essais = [p for p in b if p not in sommets] or [
                ((xa + xb) / 2, (ya + yb) / 2) for (xa, ya), (xb, yb) in zip(b, b[1:])]
            prof += dedans(essais[0], c[:-1])
        total += (-1) ** prof * abs(aire_signee(b[:-1]))
    return total, rs

lectures = []
def gestionnaire(classe, numero, texte):
    if classe >= gdal.CE_Warning: lectures.append(texte)

def couche(chemin, nom_couche=None):
    ds = ogr.Open(chemin)
    c = ds.GetLayerByName(nom_couche) if nom_couche else ds.GetLayer(0)
    defn = c.GetLayerDefn()
    noms = [defn.GetFieldDefn(k).GetName() for k in range(defn.GetFieldCount())]
    objets = []
    for f in c:
        g = f.GetGeometryRef()
        objets.append(([f.GetField(k) for k in range(len(noms))], g.Clone() if g else None))
    return noms, objets

def egaux(a, b):
    if isinstance(a, str) or isinstance(b, str):
        return str(a if a is not None else "").strip() == str(b if b is not None else "").strip()
    if a is None or b is None:
        return a == b
    return float(a) == float(b)

_, pal = couche(rep1 + "/" + nom, "PAL")
gdal.PushErrorHandler(gestionnaire)
noms1, mif1 = couche(rep1 + "/" + base + ".MIF")
noms6, mif6 = couche(rep6 + "/" + base + ".MIF")
gdal.PopErrorHandler()
for t in lectures: echec("GDAL en lisant notre MIF/MID : " + t)
npal = len(pal)
ncol = len(noms1)

# type 1: one Region per polygon, in order, with its attributes
objets1 = lire_mif(rep1 + "/" + base + ".MIF")
if not (len(mif1) == len(objets1) == npal):
    echec("type 1 : %d objets lus par GDAL, %d écrits, %d polygones PAL" % (len(mif1), len(objets1), npal))
ecart_max = 0.0
for k in range(min(npal, len(mif1), len(objets1))):
    champs_e00, geo_e00 = pal[k]
    champs_mif, geo_mif = mif1[k]
    attendus = champs_e00[4:4 + ncol]
    if not all(egaux(a, b) for a, b in zip(champs_mif, attendus)):
        echec("polygone %d : attributs %r, attendus %r" % (k + 1, champs_mif, attendus))
    if geo_mif is None:
        echec("polygone %d : GDAL ne lit pas de géométrie dans notre Region" % (k + 1))
    aire, rs = aire_pair_impair(objets1[k])
    refs = []
    if reference in ("AREA", "les deux"): refs.append(("AREA", float(champs_e00[1])))
    if reference in ("GDAL", "les deux"): refs.append(("GDAL", geo_e00.GetArea()))
    perim = sum(math.dist(a, b) for r in rs for a, b in zip(r, r[1:]))
    etendue = max(max(abs(x), abs(y)) for r in rs for x, y in r)
    for quoi, ref in refs:
        if quoi == "AREA":
            # ARC/INFO's figure, from coordinates that the texts round to 8
            # significant digits, itself written with 8
            tol = 1e-7 * abs(ref) + 0.5 * 10 ** (math.floor(math.log10(etendue)) - 7) * perim
        else:
            # the same point texts: only the rounding of the sums
            tol = 1e-9 * abs(ref) + 1e-15 * etendue * etendue * sum(len(r) for r in rs)
        ecart_max = max(ecart_max, abs(aire - ref) / max(abs(ref), 1e-300))
        if abs(aire - ref) > tol:
            echec("polygone %d : aire pair-impair %.10g, %s %.10g (tolérance %.3g)" % (k + 1, aire, quoi, ref, tol))

# type 6: the rings of the regions, one Pline each, the row repeated
objets6 = lire_mif(rep6 + "/" + base + ".MIF")
anneaux1 = [a for o in objets1 for a in o]
plines = [o[0] for o in objets6]
if plines != anneaux1:
    echec("option a : les Plines ne sont pas les anneaux des régions (%d Plines, %d anneaux)" % (len(plines), len(anneaux1)))
if len(mif6) != len(plines):
    echec("option a : GDAL lit %d objets, %d Plines écrites" % (len(mif6), len(plines)))
mid1 = open(rep1 + "/" + base + ".MID", "rb").read().split(b"\r\n")[:-1]
mid6 = open(rep6 + "/" + base + ".MID", "rb").read().split(b"\r\n")[:-1]
attendu6 = [m for m, o in zip(mid1, objets1) for _ in o]
if mid6 != attendu6:
    echec("option a : %d rangées MID, %d attendues (une par anneau)" % (len(mid6), len(attendu6)))
i = 0
for k in range(min(npal, len(objets1))):
    champs_e00, geo_e00 = pal[k]
    n = len(objets1[k])
    nos_points = {xy(l) for a in plines[i:i + n] for l in a}
    ses_points = set()
    for g in range(geo_e00.GetGeometryCount()):
        ses_points |= {(p[0], p[1]) for p in geo_e00.GetGeometryRef(g).GetPoints()}
    if nos_points != ses_points:
        echec("option a, polygone %d : %d points dans ses Plines, %d dans son polygone E00" % (k + 1, len(nos_points), len(ses_points)))
    for champs_mif, geo in mif6[i:i + n]:
        if not all(egaux(a, b) for a, b in zip(champs_mif, champs_e00[4:4 + ncol])):
            echec("option a, polygone %d : attributs %r" % (k + 1, champs_mif))
        if geo is None or geo.GetGeometryName() != "LINESTRING":
            echec("option a, polygone %d : GDAL ne lit pas une ligne" % (k + 1))
    i += n

for t in erreurs[:20]: print("ÉCHEC : " + nom + " : " + t)
if erreurs: sys.exit(1)
print("%s : %d polygones, %d anneaux, %d colonnes, aires à %.1e près (%s)" % (nom, npal, len(anneaux1), ncol, ecart_max, reference))
EOF
}

verifier "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" GDAL || echec=1
verifier "$KERDAN_CORPUS/rarcinfo/derived/wetlands.e00" AREA || echec=1
verifier "$KERDAN_CORPUS/rarcinfo/derived/valencia_single.e00" GDAL || echec=1
verifier "$tmp/gen/grille.e00" "les deux" || echec=1
exit $echec
