#!/usr/bin/env bash
# Every zone of the state plane table (core/lecture/zones_etat.cpp), on its
# datum, in metres and in feet: a PRJ section "Projection STATEPLANE" with
# its "Fipszone" put into the polygon coverage testpoly.e00 and converted
# with --projection. For a zone the clause can say, the MIF differs from the
# one without the option in its CoordSys line alone, and GDAL reads from it
# the same coordinate reference system (IsSame) as from the E00 itself
# (where GDAL reads one: it knows no Louisiana Offshore zone) and as the
# zone's EPSG definition put in the section's unit; for
# an oblique zone, the MIF is the one without the option, byte for byte, and
# the console has the remark that names the zone.
set -euo pipefail

source "$(dirname "$0")/lib/python_gdal.bash"
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$py" - "$KERDAN" "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" "$KERDAN_SOURCES/core/lecture/zones_etat.cpp" "$tmp" <<'PY'
import os, re, subprocess, sys
from osgeo import ogr, osr
ogr.UseExceptions()
kerdan, base, table, tmp = sys.argv[1:5]
for nom in (base, table):
    if not os.path.isfile(nom):
        sys.exit('ÉCHEC : fichier absent : ' + nom)
with open(base, 'rb') as f:
    e00 = re.sub(rb'\nPRJ  [23]\n.*?\nEOP\n', b'\n', f.read(), flags=re.S)
with open(table, encoding='utf-8') as f:
    zones = re.findall(r'^    \{(\d+), (27|83), (ZONE_\w+),.*// EPSG:(\d+) ', f.read(), re.M)
genres = {z[2] for z in zones}
if len(zones) < 200 or {z[1] for z in zones} != {'27', '83'} or not {'ZONE_TRANSVERSE', 'ZONE_LAMBERT'} <= genres:
    sys.exit('ÉCHEC : table des zones vide ou incomplète (%d zones lues)' % len(zones))

def executer(*args):
    r = subprocess.run([kerdan] + list(args), cwd=tmp, stdin=subprocess.DEVNULL, capture_output=True)
    return r.returncode, r.stdout, r.stderr

def srs(nom):
    d = ogr.Open(nom)
    s = d.GetLayer(0).GetSpatialRef()
    return s.Clone() if s is not None else None

def lire(nom):
    with open(os.path.join(tmp, nom), 'rb') as f:
        return f.read()

def ecrire_e00(corps):
    i = e00.index(b'\nIFO  2\n')
    with open(os.path.join(tmp, 'z.e00'), 'wb') as f:
        f.write(e00[:i + 1] + b'PRJ  2\n' + corps + b'EOP\n' + e00[i + 1:])
    for sortie in ('z.MIF', 'z.MID'):
        if os.path.exists(os.path.join(tmp, sortie)):
            os.remove(os.path.join(tmp, sortie))

ecrire_e00(b'')
statut, ecran0, _ = executer('z.e00')
mif0 = lire('z.MIF')
if statut != 0 or not mif0:
    sys.exit('ÉCHEC : conversion sans l\'option')
lignes0 = mif0.split(b'\r\n')

def definition_epsg(code, unites):
    """The EPSG definition of the zone, in the section's unit."""
    s = osr.SpatialReference()
    s.ImportFromEPSG(int(code))
    if unites == 'FEET':
        s.SetLinearUnitsAndUpdateParameters('US survey foot', 1200.0 / 3937.0)
    else:
        s.SetLinearUnitsAndUpdateParameters('metre', 1.0)
    return s

echecs, prises, refusees, sans_gdal = [], 0, 0, []
for code, datum, genre, epsg in zones:
    for unites in ('METERS', 'FEET'):
        cas = 'zone FIPS %04d NAD%s %s' % (int(code), datum, unites)
        lignes = ['Projection    STATEPLANE', 'Fipszone      %04d' % int(code), 'Datum         NAD' + datum,
                  'Zunits        NO', 'Units         ' + unites, 'Xshift        0.0000000000',
                  'Yshift        0.0000000000', 'Parameters']
        ecrire_e00(''.join(l + '\n~\n' for l in lignes).encode())
        statut, ecran, erreurs = executer('--projection', 'z.e00')
        mif = lire('z.MIF')
        if statut != 0 or erreurs:
            echecs.append('%s : statut %d %r' % (cas, statut, erreurs))
            continue
        if genre == 'ZONE_SANS_FORME':
            refusees += 1
            remarque = ('zone FIPS "%04d" oblique, sans forme MapInfo sur le datum "NAD%s"' % (int(code), datum))
            if mif != mif0 or remarque.encode() not in ecran:
                echecs.append('%s : MIF changé ou remarque absente\n%s' % (cas, ecran.decode(errors='replace')))
            continue
        prises += 1
        lignes1 = mif.split(b'\r\n')
        if lignes1[:2] + lignes1[3:] != lignes0[:2] + lignes0[3:] or not lignes1[2].startswith(
                b'CoordSys Earth Projection ') or not lignes1[2].endswith(lignes0[2][lignes0[2].index(b' bounds'):]):
            echecs.append('%s : ligne CoordSys %r, ou une autre ligne changée' % (cas, lignes1[2]))
            continue
        lu, attendu = (srs(os.path.join(tmp, nom)) for nom in ('z.MIF', 'z.e00'))
        if attendu is not None and not attendu.IsProjected():
            attendu = None  # GDAL makes no projection of the section
        if attendu is None:
            sans_gdal.append(cas)
        if lu is None or (attendu is not None and not lu.IsSame(attendu)):
            echecs.append('%s : GDAL lit %s dans le MIF, %s dans le E00' % (
                cas, lu and lu.ExportToProj4(), attendu and attendu.ExportToProj4()))
            continue
        reference = definition_epsg(epsg, unites)
        if not lu.IsSame(reference, ['CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS']):
            echecs.append('%s : GDAL lit %s dans le MIF, EPSG:%s dit %s' % (
                cas, lu.ExportToProj4(), epsg, reference.ExportToProj4()))
for e in echecs:
    print('ÉCHEC [%s]' % e)
if echecs:
    sys.exit(1)
print('%d zones : %d sections reprises, %d refusées (obliques) ; la définition EPSG sur chacune, et GDAL sauf %s' %
      (len(zones), prises, refusees, ', '.join(sans_gdal) or 'aucune'))
PY
