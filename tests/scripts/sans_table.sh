#!/usr/bin/env bash
# Coverages without attribute table under --sans-table: line coverages (arcs,
# no PAL) without .AAT and point coverages without .PAT.
#
# - The conversion of such a coverage gives the MIF and MID, byte for byte,
#   that the same coverage gives without the option once a table holding
#   only the bookkeeping items and the user IDs is added to it (the table
#   conversion's first column is that ID); the screen is the same but for
#   the remark that says the MID holds only the IDs.
# - GDAL reads from our MIF/MID the objects, coordinates and user IDs that
#   it reads from the E00's ARC or LAB layer.
# - The analysis alone (?) says what would be converted; option a is refused;
#   without the option the coverage is refused as before; a coverage that
#   has its table converts the same with the option as without it.
set -euo pipefail

: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
source "$KERDAN_SOURCES/tests/scripts/lib/python_gdal.bash"
source "$KERDAN_SOURCES/tests/scripts/lib/echecs.bash"
for f in gdal-autotest/test.e00 gdal-autotest/testpoint.e00 gdal-autotest/testpoly.e00 rarcinfo/derived/wetlands.e00 \
  rarcinfo/derived/valencia_single.e00; do
  [[ -s "$KERDAN_CORPUS/$f" ]] || { echo "ÉCHEC : fichier du corpus absent : $KERDAN_CORPUS/$f"; exit 1; }
done

# The inputs: real and generated coverages without table, each beside the
# same coverage with its table added (NAME_avec.e00).
mkdir -p "$tmp/e"
cp "$KERDAN_CORPUS/gdal-autotest/test.e00" "$tmp/e/landli.e00"
cp "$KERDAN_SOURCES/tests/fixtures/analyse/sans_pal.e00" "$tmp/e/sanspal.e00"
"$py" - "$tmp/e" "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" <<'EOF'
import math, random, sys
rep, testpoint = sys.argv[1:3]
rnd = random.Random(21)

def item(nom, w, pos, t, sortie, dec, rang):
    return "%-15s%4d-1%4d4-1%4d%2d%3d-1  -1  -1-1%16s%4d-" % (nom, w, pos, sortie, dec, t * 10, "", rang)

def table(nom, items, recs):
    l, pos, defs = [], 1, []
    for k, (n, w, t, s, d) in enumerate(items, 1):
        defs.append(item(n, w, pos, t, s, d, k)); pos += w
    l.append("%-32sXX%4d%4d%4d%10d" % (nom, len(items), len(items), pos - 1, len(recs)))
    return l + defs + [r.rstrip() for r in recs]

def lire(nom):
    return open(nom, "rb").read().decode("latin-1").split("\n")

def ecrire(nom, lignes):
    open(nom, "wb").write("\n".join(lignes).encode("latin-1"))

def section(lignes, mot):
    return next(i for i, l in enumerate(lignes) if l.startswith(mot)) + 1

def ids_des_arcs(lignes):
    i, ids = section(lignes, "ARC"), []
    while True:
        champs = [int(lignes[i][k:k + 10]) for k in range(0, 70, 10)]
        if champs[0] == -1: return ids
        ids.append(champs[1])
        i += 1 + (champs[6] + 1) // 2

def ids_des_labels(lignes):
    i, ids = section(lignes, "LAB"), []
    while int(lignes[i][:10]) != -1:
        ids.append(int(lignes[i][:10])); i += 2
    return ids

def avec_aat(nom, couverture):
    lignes = lire(rep + "/" + nom + ".e00")
    ids = ids_des_arcs(lignes)
    items = [("FNODE#", 4, 5, 5, -1), ("TNODE#", 4, 5, 5, -1), ("LPOLY#", 4, 5, 5, -1), ("RPOLY#", 4, 5, 5, -1),
             ("LENGTH", 4, 6, 12, 3), (couverture + "#", 4, 5, 5, -1), (couverture + "-ID", 4, 5, 5, -1)]
    recs = ["%11d%11d%11d%11d%14.7E%11d%11d" % (0, 0, 0, 0, 1.0, k + 1, u) for k, u in enumerate(ids)]
    fin = lignes.index("EOI")
    ecrire(rep + "/" + nom + "_avec.e00", lignes[:fin] + table(couverture + ".AAT", items, recs) + lignes[fin:])

def avec_pat(nom, couverture):
    lignes = lire(rep + "/" + nom + ".e00")
    ids = ids_des_labels(lignes)
    items = [("AREA", 4, 6, 12, 3), ("PERIMETER", 4, 6, 12, 3), (couverture + "#", 4, 5, 5, -1),
             (couverture + "-ID", 4, 5, 5, -1)]
    recs = ["%14.7E%14.7E%11d%11d" % (0, 0, k + 1, u) for k, u in enumerate(ids)]
    fin = lignes.index("EOI")
    ecrire(rep + "/" + nom + "_avec.e00", lignes[:fin] + table(couverture + ".PAT", items, recs) + lignes[fin:])

def v(x): return "%14.7E" % x
bnd = [("XMIN", 4, 6, 12, 3), ("YMIN", 4, 6, 12, 3), ("XMAX", 4, 6, 12, 3), ("YMAX", 4, 6, 12, 3)]
bords = (-75.0, -55.0, 40.0, 12.0)

# Lines in degrees, 2.5 MB, user IDs unlike the arc numbers; the bounds
# table has no prefix, so the column takes the export path's base name.
l = ["EXP  0 /KERDAN/GENL.E00", "ARC  2"]
for k in range(1, 3001):
    n = rnd.randint(2, 40)  # GDAL reads no Pline of one point
    pts = [v(rnd.uniform(bords[0], bords[2])) + v(rnd.uniform(bords[1], bords[3])) for _ in range(n)]
    l.append("%10d%10d%10d%10d%10d%10d%10d" % (k, rnd.randint(-999, 99999), k, k + 1, 0, 0, n))
    l += ["".join(pts[i:i + 2]) for i in range(0, n, 2)]
l.append("%10d%10d%10d%10d%10d%10d%10d" % (-1, 0, 0, 0, 0, 0, 0))
l += ["IFO  2"] + table(".BND", bnd, ["".join(v(b) for b in bords)]) + ["EOI", "EOS", ""]
ecrire(rep + "/genl.e00", l)
# Points, 1.3 MB.
l = ["EXP  0 /KERDAN/GENP.E00", "LAB  2"]
for k in range(1, 10001):
    pt = v(rnd.uniform(bords[0], bords[2])) + v(rnd.uniform(bords[1], bords[3]))
    l += ["%10d%10d%s" % (rnd.randint(-5, 10 ** 9), 0, pt), pt + pt]
l.append("%10d%10d%s" % (-1, 0, v(0) + v(0)))
l += ["IFO  2"] + table("GENP.BND", bnd, ["".join(v(b) for b in bords)]) + ["EOI", "EOS", ""]
ecrire(rep + "/genp.e00", l)
# The real point coverage with its .PAT taken out.
lignes = lire(testpoint)
debut = next(i for i, x in enumerate(lignes) if ".PAT" in x)
fin = lignes.index("EOI")
ecrire(rep + "/wells.e00", lignes[:debut] + lignes[fin:])

avec_aat("landli", "LANDLI")
avec_aat("sanspal", "SANSPAL")
avec_aat("genl", "GENL")
avec_pat("genp", "GENP")
avec_pat("wells", "WELLS")
EOF

# convertir NAME DIR ARGS...: converts NAME.e00 in a directory of its own;
# sets STATUT, the screen in DIR/ecran.txt.
convertir() {
  local nom=$1 dir=$2
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$tmp/e/$nom.e00" "$dir/$nom.e00"
  set +e
  (cd "$dir" && "$KERDAN" "$nom.e00" "$@" </dev/null >ecran.txt 2>&1)
  STATUT=$?
  set -e
}

for cas in landli:ARC sanspal:ARC genl:ARC genp:LAB wells:LAB; do
  nom=${cas%%:*}
  couche=${cas##*:}
  sans="$tmp/sans/$nom"
  avec="$tmp/avec/$nom"
  convertir "$nom" "$sans" --sans-table
  [[ $STATUT == 0 ]] || { echec "$nom --sans-table : statut $STATUT"; cat "$sans/ecran.txt"; continue; }
  rm -rf "$avec"
  mkdir -p "$avec"
  cp "$tmp/e/${nom}_avec.e00" "$avec/$nom.e00"
  (cd "$avec" && "$KERDAN" "$nom.e00" </dev/null >ecran.txt 2>&1) || { echec "$nom avec sa table : refusé"; cat "$avec/ecran.txt"; }
  for ext in MIF MID; do
    if [[ ! -s "$sans/$nom.$ext" ]] || ! cmp -s "$sans/$nom.$ext" "$avec/$nom.$ext"; then
      echec "$nom.$ext : différent de la conversion avec la table"
      diff "$sans/$nom.$ext" "$avec/$nom.$ext" | head -5 || true
    fi
  done
  # The screen: the same, the remark aside, which must be there.
  mot=.AAT && [[ $couche == LAB ]] && mot=.PAT
  objet=arc && [[ $couche == LAB ]] && objet=point
  remarque="Remarque : pas de table \"$mot\" : le fichier MID ne donnera que le numéro de chaque $objet"
  grep -qxF "$remarque" "$sans/ecran.txt" || echec "$nom : remarque absente"
  if ! diff <("$py" -c 'import sys; t=open(sys.argv[1]).read(); print(t.replace("\n\n"+sys.argv[2]+"\n","\n"),end="")' \
    "$sans/ecran.txt" "$remarque") "$avec/ecran.txt" >/dev/null; then
    echec "$nom : écran différent de la conversion avec la table"
    diff "$sans/ecran.txt" "$avec/ecran.txt" | head || true
  fi
  # GDAL: the same objects and user IDs as its E00 reader.
  "$py" - "$sans/$nom.e00" "$sans/$nom.MIF" "$couche" <<'EOF' || echec "$nom : GDAL ne lit pas les mêmes objets"
import sys
from osgeo import ogr
e00, mif, couche = sys.argv[1:4]
ogr.UseExceptions()
ds_e00, ds_mif = ogr.Open(e00), ogr.Open(mif)  # kept: their layers live as long as they do
source = ds_e00.GetLayerByName(couche)
sortie = ds_mif.GetLayer(0)
champ_id = "UserId" if couche == "ARC" else "ValueId"
attendus = [(f.GetField(champ_id), f.GetGeometryRef().ExportToWkt() if f.GetGeometryRef() else None) for f in source]
if couche == "LAB":
    attendus = [(i, g) for i, g in attendus if i != -1]
defn = sortie.GetLayerDefn()
assert defn.GetFieldCount() == 1 and defn.GetFieldDefn(0).GetName().endswith("_ID"), "une colonne _ID"
lus = [(f.GetField(0), f.GetGeometryRef().Clone()) for f in sortie]
assert len(attendus) > 0 and len(lus) == len(attendus), (len(lus), len(attendus))
for k, ((id_e00, wkt), (id_mif, geo)) in enumerate(zip(attendus, lus)):
    assert int(id_mif) == id_e00, (k, id_mif, id_e00)
    g = ogr.CreateGeometryFromWkt(wkt)
    pts_e00 = g.GetPoints() if g.GetGeometryType() != ogr.wkbPoint else [g.GetPoint_2D()]
    pts_mif = geo.GetPoints() if geo.GetGeometryType() != ogr.wkbPoint else [geo.GetPoint_2D()]
    assert len(pts_e00) == len(pts_mif), (k, len(pts_e00), len(pts_mif))
    for a, b in zip(pts_e00, pts_mif):
        for x, y in zip(a[:2], b[:2]):
            assert abs(x - y) <= 1e-6 * max(1.0, abs(x)), (k, a, b)
print("GDAL :", len(lus), "objets", file=sys.stderr)
EOF
done

# The analysis alone says what would be converted; option a is refused.
convertir landli "$tmp/q" '?' --sans-table
printf '%s\n' "Analyse du fichier au format ARC/INFO :  100 %   lignes" "" \
  "Remarque : fichier en coordonnées tablettes" "" \
  "Remarque : pas de table \".AAT\" : le fichier MID ne donnera que le numéro de chaque arc" >"$tmp/q.attendu"
cmp -s "$tmp/q.attendu" "$tmp/q/ecran.txt" && [[ $STATUT == 0 ]] || { echec "? --sans-table"; cat "$tmp/q/ecran.txt"; }
[[ -z $(ls "$tmp/q" | grep -v -e ecran.txt -e landli.e00 -e landli.MIF -e landli.MID) ]] || echec "? : fichiers laissés"
convertir landli "$tmp/a" --sans-table a
[[ $STATUT == 1 ]] && grep -q "pas de conversion en arcs fermés permise" "$tmp/a/ecran.txt" || echec "option a acceptée"
convertir wells "$tmp/pa" a --sans-table
[[ $STATUT == 1 ]] && grep -q "pas de conversion en arcs fermés permise." "$tmp/pa/ecran.txt" || echec "points : option a acceptée"
# Without the option: the refusals as they were.
convertir landli "$tmp/refus" l
[[ $STATUT == 1 ]] && grep -q "il n'y a pas de \"PAL\"" "$tmp/refus/ecran.txt" || echec "sans l'option : lignes converties"
convertir wells "$tmp/refus2"
[[ $STATUT == 1 ]] && grep -q 'le mot inclu ".PAT" est introuvable' "$tmp/refus2/ecran.txt" || echec "sans l'option : points convertis"
# A polygon section without tables stays refused.
cp "$KERDAN_SOURCES/tests/fixtures/analyse/sans_aat_pat.e00" "$tmp/e/sansap.e00"
convertir sansap "$tmp/sansap" --sans-table
[[ $STATUT == 1 ]] && grep -q 'pas de ".AAT" ni de ".PAT"' "$tmp/sansap/ecran.txt" || echec "polygones sans table acceptés"

# A coverage that has its table: the same with the option as without.
for f in gdal-autotest/testpoint.e00 gdal-autotest/testpoly.e00 rarcinfo/derived/wetlands.e00 \
  rarcinfo/derived/valencia_single.e00; do
  nom=$(basename "$f" .e00)
  cp "$KERDAN_CORPUS/$f" "$tmp/e/$nom.e00"
  for option in "" l '?'; do
    convertir "$nom" "$tmp/x1" $option
    s1=$STATUT
    convertir "$nom" "$tmp/x2" $option --sans-table
    [[ $s1 == "$STATUT" ]] || echec "$nom $option : statut changé par --sans-table"
    for fichier in ecran.txt "$nom.MIF" "$nom.MID"; do
      if [[ -e "$tmp/x1/$fichier" ]] && ! cmp -s "$tmp/x1/$fichier" "$tmp/x2/$fichier"; then
        echec "$nom $option : $fichier changé par --sans-table"
      fi
    done
  done
done

if [[ $echecs -gt 0 ]]; then
  echo "$echecs échec(s)"
  exit 1
fi
echo "sans table : tout est bon"
