#!/usr/bin/env bash
# A real reader must agree: for each line or point coverage converted by
# kerdan, GDAL's MIF reader (ogrinfo -al on our MIF/MID) must find the same
# number of objects, the same coordinates and the same attribute values,
# column by column, as GDAL's E00 reader finds in the input itself (layer
# ARC for lines, LAB for points).
#
# The rules of the conversion are applied to the E00 side before comparing:
# character values lose their leading and trailing blanks, a point that
# repeats the one before it within an arc is dropped, an arc without points
# is an object without geometry. GDAL's MIF reader reads day/month/year dates
# as empty: for a Date column the MID text is compared with the E00 value
# written day/month/year instead. GDAL's E00 reader gives a number item
# written as text (item type 4) a tenth of the value its text spells
# ("       150.250" with 3 decimals is read as 15.025): for those columns the
# MIF value GDAL reads is compared with the E00 text itself. The cases GDAL cannot read (a Pline of one
# point, a table whose last items hold no data) are tested on the bytes by
# the unit tests.
set -euo pipefail

command -v ogrinfo >/dev/null || { echo "ÉCHEC : ogrinfo absent (paquet gdal-bin, scripts/dependances.txt)"; exit 1; }
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
fixtures="$KERDAN_SOURCES/tests/fixtures/lignes"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Two deterministic generated coverages in degrees, with negative coordinates:
# lines with integer, real, number, date and character items (commas and
# quotes included), and points. They are large enough (2.3 MB of lines, 4 MB
# of points) for the input, the work files and both outputs to span several
# pages of the file layer, so that the points and rows moved in place within
# a page and those that cross a page edge are all compared.
python3 - "$tmp" <<'EOF'
import random, sys
rep = sys.argv[1]
rnd = random.Random(4)
def v(x): return "%14.7E" % x
def item(nom, w, pos, t, sortie, dec, rang):
    return "%-15s%4d-1%4d4-1%4d%2d%3d-1  -1  -1-1%16s%4d-" % (nom, w, pos, sortie, dec, t * 10, "", rang)
def table(nom, items, recs):
    l, pos, defs = [], 1, []
    for k, (n, w, t, s, d, lr) in enumerate(items, 1):
        defs.append(item(n, w, pos, t, s, d, k)); pos += w
    l.append("%-32sXX%4d%4d%4d%10d" % (nom, len(items), len(items), pos - 1, len(recs)))
    l += defs
    for r in recs:
        while len(r) > 80:
            l.append(r[:80]); r = r[80:]
        l.append(r.rstrip())
    return l
mots = ["Rue", "de la Paix", "Paris, 8e", 'dit "le Grand"', "", "Saint-Malo", "A,B", '5"', "  blancs  "]
def valeurs(k):
    jour = rnd.choice(["%04d%02d%02d" % (rnd.randint(1900, 2030), rnd.randint(1, 12), rnd.randint(1, 28)),
                       "%04d0000" % rnd.randint(1900, 2030), "00000000", "        "])
    return ("%11d" % (k * 7 - 300) + "%14.7E" % rnd.uniform(-1e4, 1e4) + "%14s" % ("%.3f" % rnd.uniform(-999, 999))
            + jour + "%-20s" % rnd.choice(mots)[:20] + "%6d" % rnd.randint(-99999, 999999))
uitems = [("VAL", 4, 5, 5, -1, 11), ("REEL", 4, 6, 12, 3, 14), ("NOMBRE", 14, 4, 14, 3, 14),
          ("JOUR", 8, 1, 8, -1, 8), ("TEXTE", 20, 2, 20, -1, 20), ("ENTIER", 6, 3, 6, -1, 6)]
bords = (-75.0, -55.0, 40.0, 12.0)
# lines
l = ["EXP  0 /KERDAN/genl", "ARC  2"]
narcs = 3000
for k in range(1, narcs + 1):
    n = rnd.randint(2, 40)
    pts = []
    for i in range(n):
        x, y = rnd.uniform(bords[0], bords[2]), rnd.uniform(bords[1], bords[3])
        pts.append(v(x) + v(y))
        if rnd.random() < 0.05: pts.append(pts[-1])
    l.append("%10d%10d%10d%10d%10d%10d%10d" % (k, k, k, k + 1, 0, 0, len(pts)))
    for i in range(0, len(pts), 2): l.append("".join(pts[i:i + 2]))
l.append("%10d%10d%10d%10d%10d%10d%10d" % (-1, 0, 0, 0, 0, 0, 0))
bnd = [("XMIN", 4, 6, 12, 3, 14), ("YMIN", 4, 6, 12, 3, 14), ("XMAX", 4, 6, 12, 3, 14), ("YMAX", 4, 6, 12, 3, 14)]
l += ["IFO  2"] + table("GENL.BND", bnd, ["".join(v(b) for b in bords)])
fixes = [("FNODE#", 4, 5, 5, -1, 11), ("TNODE#", 4, 5, 5, -1, 11), ("LPOLY#", 4, 5, 5, -1, 11),
         ("RPOLY#", 4, 5, 5, -1, 11), ("LENGTH", 4, 6, 12, 3, 14), ("GENL#", 4, 5, 5, -1, 11)]
recs = ["%11d%11d%11d%11d%14.7E%11d" % (k, k + 1, 0, 0, 1.0, k) + valeurs(k) for k in range(1, narcs + 1)]
l += table("GENL.AAT", fixes + uitems, recs) + ["EOI", "EOS"]
open(rep + "/genl.e00", "w", newline="\n").write("\n".join(l) + "\n")
# points
l = ["EXP  0 /KERDAN/genp", "LAB  2"]
npts = 20000
for k in range(1, npts + 1):
    pt = v(rnd.uniform(bords[0], bords[2])) + v(rnd.uniform(bords[1], bords[3]))
    l += ["%10d%10d%s" % (k, 0, pt), pt + pt]
l.append("%10d%10d%s" % (-1, 0, v(0) + v(0)))
l += ["IFO  2"] + table("GENP.BND", bnd, ["".join(v(b) for b in bords)])
fixes = [("AREA", 4, 6, 12, 3, 14), ("PERIMETER", 4, 6, 12, 3, 14), ("GENP#", 4, 5, 5, -1, 11)]
recs = ["%14.7E%14.7E%11d" % (0, 0, k) + valeurs(k) for k in range(1, npts + 1)]
l += table("GENP.PAT", fixes + uitems, recs) + ["EOI", "EOS"]
open(rep + "/genp.e00", "w", newline="\n").write("\n".join(l) + "\n")
EOF

comparer() {  # file (path), option or "", E00 layer
  local source=$1 option=$2 couche=$3
  local nom base
  nom=$(basename "$source")
  base=${nom%%.*}
  mkdir -p "$tmp/$base"
  cp "$source" "$tmp/$base/$nom"
  (cd "$tmp/$base" && "$KERDAN" "$nom" $option </dev/null >console.txt) || {
    echo "ÉCHEC : conversion de $nom"
    cat "$tmp/$base/console.txt"
    return 1
  }
  ogrinfo -ro -al -q "$tmp/$base/$nom" "$couche" >"$tmp/$base/e00.txt" 2>"$tmp/$base/e00.err"
  ogrinfo -ro -al -q "$tmp/$base/$base.MIF" >"$tmp/$base/mif.txt" 2>"$tmp/$base/mif.err"
  if [[ -s "$tmp/$base/mif.err" ]]; then
    echo "ÉCHEC : $nom : GDAL signale en lisant notre MIF :"
    cat "$tmp/$base/mif.err"
    return 1
  fi
  python3 - "$tmp/$base" "$base" "$nom" "$couche" <<'EOF'
import re, sys
rep, base, nom, couche = sys.argv[1:5]

def items_du_e00():
    # (type code, width) of the items of the attribute table, and the lines
    # from its first record on, read from the E00 text
    lignes = open(rep + "/" + nom, "rb").read().decode("latin-1").splitlines()
    suffixe, fixes = (".AAT", 6) if couche == "ARC" else (".PAT", 3)
    largeurs = {1: lambda w: 8, 2: lambda w: w, 3: lambda w: w, 4: lambda w: 14, 5: lambda w: 11,
                6: lambda w: 14 if w == 4 else 24}
    for k, l in enumerate(lignes):
        if l[:32].rstrip().endswith(suffixe) and l[32:34] == "XX":
            n = int(l[38:42])
            defs = lignes[k + 1:k + 1 + n]
            items = [(int(d[35]), largeurs[int(d[35])](int(d[15:19]))) for d in defs]
            return items, fixes, lignes[k + 1 + n:]
    return [], fixes, []

def textes_des_items(items, fixes, lignes, nrec):
    # the text of each kept item of each record (lines of 80, short lines padded)
    ww = [w for t, w in items]
    nl = (sum(ww) + 79) // 80
    recs = []
    for r in range(nrec):
        texte = "".join(l.ljust(80) for l in lignes[r * nl:(r + 1) * nl])
        champs, pos = [], 0
        for w in ww:
            champs.append(texte[pos:pos + w]); pos += w
        recs.append(champs[fixes:])
    return recs

def objets(texte):
    liste, cour = [], None
    for ligne in texte.splitlines():
        if ligne.startswith("OGRFeature("):
            cour = {"champs": [], "geo": None}
            liste.append(cour)
            continue
        if cour is None or not ligne.startswith("  "):
            continue
        m = re.match(r"^  (\S+) \((\w+)(?:\([\d.,]+\))?\) = (.*)$", ligne)
        if m:
            cour["champs"].append((m.group(1), m.group(2), m.group(3)))
        elif re.match(r"^  (POINT|LINESTRING|MULTILINESTRING|MULTIPOINT)\b", ligne):
            cour["geo"] = ligne.strip()
    return liste

def sommets(geo):
    if geo is None or geo.endswith("EMPTY"):
        return []
    return [tuple(float(c) for c in p.split()) for p in re.findall(r"[-\d.eE+]+ [-\d.eE+]+", geo)]

def sans_repetes(pts):
    r = []
    for p in pts:
        if not r or p != r[-1]:
            r.append(p)
    return r

def date_jma(v):
    v = v.strip().rjust(8, " ") if v.strip() else "        "
    a, m, j = v[0:4], v[4:6], v[6:8]
    num = lambda s: int(s) if s.strip().isdigit() else 0
    if num(a) == 0 and num(m) == 0 and num(j) == 0:
        return ""
    a, m, j = [s if num(s) != 0 else " " * len(s) for s in (a, m, j)]
    return "%2s/%2s/%4s" % (j, m, a)

def meme_valeur(a, b):
    # a as GDAL prints the E00 value (a real item with its output decimals,
    # rounded from the value it holds in single precision), b as read from
    # our files: half a unit of a's last decimal, and the single-precision
    # error on top (a text that ends in 5 past those decimals can land on
    # either side of the half once held in single precision)
    try:
        x, y = float(a), float(b)
        m = re.match(r"^-?\d*\.(\d+)$", a.strip()) if isinstance(a, str) else None
        arrondi = 0.5 * 10 ** -len(m.group(1)) if m else 0.0
        return abs(x - y) <= arrondi + 1e-6 * max(abs(x), abs(y)) or (x == 0 and y == 0)
    except ValueError:
        return a == b

def lignes_mid(chemin):
    # rows of the MID file, split on commas outside double quotes
    rangs = []
    for ligne in open(chemin, "rb").read().decode("latin-1").split("\r\n")[:-1]:
        champs, cour, dans = [], "", False
        i = 0
        while i < len(ligne):
            c = ligne[i]
            if dans:
                if c == '"' and i + 1 < len(ligne) and ligne[i + 1] == '"':
                    cour += '"'; i += 1
                elif c == '"':
                    dans = False
                else:
                    cour += c
            elif c == '"':
                dans = True
            elif c == ",":
                champs.append(cour); cour = ""
            else:
                cour += c
            i += 1
        champs.append(cour)
        rangs.append(champs)
    return rangs

e00 = objets(open(rep + "/e00.txt").read())
mif = objets(open(rep + "/mif.txt").read())
entete = open(rep + "/" + base + ".MIF", "rb").read().decode("latin-1").split("\r\n")
i = [k for k, l in enumerate(entete) if l.startswith("Columns ")][0]
ncol = int(entete[i].split()[1])
types = [entete[i + 1 + k].split()[1] for k in range(ncol)]
mid = lignes_mid(rep + "/" + base + ".MID")
items, fixes, suite = items_du_e00()
bruts = textes_des_items(items, fixes, suite, len(e00))
fautes = []
if len(e00) != len(mif) or len(mid) != len(mif):
    fautes.append("objets : E00 %d, MIF %d, lignes MID %d" % (len(e00), len(mif), len(mid)))
for k, (a, b) in enumerate(zip(e00, mif), 1):
    pa, pb = sans_repetes(sommets(a["geo"])), sommets(b["geo"])
    if len(pa) != len(pb) or any(not (meme_valeur(x[0], y[0]) and meme_valeur(x[1], y[1])) for x, y in zip(pa, pb)):
        fautes.append("objet %d : géométrie E00 %s / MIF %s" % (k, a["geo"], b["geo"]))
    ca = a["champs"][-ncol:] if ncol else []
    cb = dict((n, v) for n, t, v in b["champs"])
    noms_mif = [entete[i + 1 + c].split()[0] for c in range(ncol)]
    for c in range(ncol):
        va = ca[c][2]
        if items[fixes + c][0] == 4:
            attendu, lu, ou = bruts[k - 1][c].strip(" "), cb.get(noms_mif[c], ""), "MIF"
        elif types[c] == "Date":
            attendu, lu, ou = date_jma(va), mid[k - 1][c] if k - 1 < len(mid) else None, "MID"
        else:
            attendu, lu, ou = va.strip(" "), cb.get(noms_mif[c], ""), "MIF"
            if types[c] in ("Integer", "Decimal", "Float") and attendu == "":
                attendu = "0"
        if lu is None or not meme_valeur(attendu, lu.strip(" ") if ou == "MIF" else lu):
            fautes.append("objet %d, colonne %s : E00 %r, %s %r" % (k, noms_mif[c], attendu, ou, lu))
if fautes:
    print("ÉCHEC : %s : %d différences" % (nom, len(fautes)))
    for f in fautes[:20]:
        print("   " + f)
    sys.exit(1)
print("%s : %d objets, %d colonnes, GDAL lit les mêmes" % (nom, len(mif), ncol))
EOF
}

statut=0
comparer "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" "" LAB || statut=1
comparer "$KERDAN_CORPUS/rarcinfo/derived/valencia_single.e00" l ARC || statut=1
for f in index repetes deux_arcs degres_negatifs km; do
  comparer "$fixtures/$f.e00" "" ARC || statut=1
done
for f in entete rangee dates guillemets points_negatifs colonne_80; do
  comparer "$fixtures/$f.e00" "" LAB || statut=1
done
comparer "$tmp/genl.e00" "" ARC || statut=1
comparer "$tmp/genp.e00" "" LAB || statut=1
exit $statut
