#!/usr/bin/env bash
# The attribute table read as its definitions say, checked by a real reader:
# variants of testpoly.e00 (tests/corpus) whose polygon table GDAL's E00
# reader reads without trouble, and where the MID rows once came from the
# wrong place with status 0. For each, our MIF and MID read by GDAL must give
# the E00's polygons (layer PAL) in order, with every value GDAL reads from
# the E00 for the items the MIF carries.
#
#   subclasse    a region subclass table (LANDLICP.PATLANDUSE) after the
#                coverage's own LANDLICP.PAT: the rows come from LANDLICP.PAT;
#   nom16        a Char item of width 100 whose name has 16 characters and
#                ends with a digit: the width is read from its own columns;
#   aire8        AREA and PERIMETER of 8 bytes in a single-precision INFO
#                part (IFO 2): the bookkeeping values are sized by their
#                definitions, so every record is read from its own columns;
#   tout         the three together.
set -euo pipefail
source "$(dirname "$0")/lib/python_gdal.bash"
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
source_e00="$KERDAN_CORPUS/gdal-autotest/testpoly.e00"
[[ -f $source_e00 ]] || { echo "ÉCHEC : $source_e00 absent"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$py" - "$source_e00" "$tmp" <<'EOF'
import os, sys
texte = open(sys.argv[1], newline="").read()
rep = sys.argv[2]

def definition(nom, largeur, position, sortie, decimales, code, numero):
    return "%-16s%3d-1%4d4-1%4d%2d%2d0-1  -1  -1-1%20d-" % (nom, largeur, position, sortie, decimales, code, numero)

def enregistrements(valeurs):
    """Records of an INFO part in single precision: one text each, cut in
    lines of 80 columns."""
    lignes = []
    for v in valeurs:
        lignes += [v[i:i + 80] for i in range(0, len(v), 80)]
    return "\n".join(lignes) + "\n"

PAT = texte[texte.index("LANDLICP.PAT "):texte.index("LANDLICP.PCODE")]
aires = [(-1.7982806E+05, 2.3455293E+03), (8.0025000E+04, 1.6990741E+03),
         (8.9864000E+04, 1.5285940E+03), (9.9390586E+03, 4.8201389E+02)]
ids = [0, 1, 2, 0]

def table(aire8=False, nom16=False, nom="LANDLICP.PAT"):
    items = [definition("AREA", 8 if aire8 else 4, 1, 18 if aire8 else 12, 5 if aire8 else 3, 6, 1),
             definition("PERIMETER", 8 if aire8 else 4, 9 if aire8 else 5, 18 if aire8 else 12, 5 if aire8 else 3, 6, 2),
             definition("LANDLICP#", 4, 17 if aire8 else 9, 5, -1, 5, 3),
             definition("LANDLICP-ID", 4, 21 if aire8 else 13, 5, -1, 5, 4)]
    octets = 24 if aire8 else 16
    if nom16:
        items.append(definition("PARCELLE_NOTE_01", 100, octets + 1, 100, -1, 2, 5))
        octets += 100
    valeurs = []
    for i, ((a, p), ident) in enumerate(zip(aires, ids)):
        reels = ("%24.17E%24.17E" if aire8 else "%14.7E%14.7E") % (a, p)
        v = reels + "%11d%11d" % (i + 1, ident)
        if nom16:
            v += ("note %d " % (i + 1) + "x" * (30 + 7 * i)).ljust(100)
        valeurs.append(v)
    entete = "%-32sXX%4d%4d%4d%10d" % (nom, len(items), len(items), octets, len(valeurs))
    return entete + "\n" + "\n".join(items) + "\n" + enregistrements(valeurs)

# The subclass table: the same bookkeeping items, an item of its own, and
# other identifiers, which must not reach the MID.
def sous_classe():
    items = [definition("AREA", 4, 1, 12, 3, 6, 1), definition("PERIMETER", 4, 5, 12, 3, 6, 2),
             definition("LANDLICP#", 4, 9, 5, -1, 5, 3), definition("LANDLICP-ID", 4, 13, 5, -1, 5, 4),
             definition("LANDUSE-CODE", 4, 17, 5, -1, 5, 5)]
    valeurs = ["%14.7E%14.7E%11d%11d%11d" % (a, p, i + 1, 900 + i, 70 + i) for i, (a, p) in enumerate(aires)]
    entete = "%-32sXX%4d%4d%4d%10d" % ("LANDLICP.PATLANDUSE", 5, 5, 20, 4)
    return entete + "\n" + "\n".join(items) + "\n" + enregistrements(valeurs)

variantes = {
    "subclasse": PAT + sous_classe(),
    "nom16": table(nom16=True),
    "aire8": table(aire8=True),
    "tout": table(aire8=True, nom16=True) + sous_classe(),
}
for nom, pat in variantes.items():
    os.makedirs(os.path.join(rep, nom))
    with open(os.path.join(rep, nom, "testpoly.e00"), "w", newline="") as f:
        f.write(texte.replace(PAT, pat))
EOF

statut=0
for cas in subclasse nom16 aire8 tout; do
  ( cd "$tmp/$cas" && "$KERDAN" testpoly.e00 </dev/null >ecran 2>&1 ) || {
    echo "ÉCHEC $cas : statut $?"; cat "$tmp/$cas/ecran"; statut=1; continue; }
  "$py" - "$tmp/$cas" "$cas" <<'EOF' || statut=1
import re, sys
from osgeo import gdal, ogr
gdal.UseExceptions()
rep, cas = sys.argv[1], sys.argv[2]
def nom_mif(nom):
    # The column name as the MIF writes it: 15 characters, the signs
    # MapInfo refuses made "_".
    return re.sub(r"[^A-Za-z0-9_]", "_", nom[:15])
source_e00, source_mif = ogr.Open(rep + "/testpoly.e00"), ogr.Open(rep + "/testpoly.MIF")
e00, mif = source_e00.GetLayerByName("PAL"), source_mif.GetLayer(0)
attendus = [f for f in e00]
lus = [f for f in mif]
fautes = []
if not attendus or len(lus) != len(attendus):
    fautes.append("%d objets lus dans le MIF pour %d polygones de l'E00" % (len(lus), len(attendus)))
defn = mif.GetLayerDefn()
colonnes = [defn.GetFieldDefn(i).GetName() for i in range(defn.GetFieldCount())]
comparees = 0
for a, l in zip(attendus, lus):
    for i in range(a.GetFieldCount()):
        nom = a.GetFieldDefnRef(i).GetName()
        if nom in ("ArcIds", "AREA", "PERIMETER", "LANDLICP#"):
            continue
        if nom_mif(nom) not in colonnes:
            fautes.append("colonne %s absente du MIF (%s)" % (nom_mif(nom), colonnes))
            continue
        va, vl = a.GetField(i), l.GetField(nom_mif(nom))
        if isinstance(va, str):
            va, vl = va.rstrip(), (vl or "").rstrip()
        elif vl is not None:
            vl = type(va)(vl)
        comparees += 1
        if va != vl:
            fautes.append("objet %d, %s : %r dans le MIF, %r dans l'E00" % (a.GetFID(), nom, vl, va))
if comparees == 0:
    fautes.append("aucune valeur comparée")
if cas in ("nom16", "tout") and comparees < 2 * len(attendus):
    fautes.append("l'item PARCELLE_NOTE_01 n'a pas été comparé")
for f in fautes[:10]:
    print("ÉCHEC %s : %s" % (cas, f))
sys.exit(1 if fautes else 0)
EOF
done
exit $statut
