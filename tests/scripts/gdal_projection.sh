#!/usr/bin/env bash
# --projection as a user meets it, on coverages of tests/corpus whose PRJ
# section is kept, replaced or added (one case a row of the table below:
# every projection, datum and unit of the table, a south UTM, FEET units, a
# section continued over two lines, CR LF line ends, polygon, line and point
# coverages, and sections that keep the written line). For each case:
#   - the conversion with the option ends with status 0; its MIF differs from
#     the one without the option in its CoordSys line alone (the expected
#     clause, then the bounds as the written line spells them when the
#     coordinates are planar), its MID not at all, its console text only by
#     the remark on NonEarth coordinates, which it no longer makes; the
#     bounds enclose every coordinate of the MIF;
#   - when the section cannot be said, the MIF is the one without the
#     option, byte for byte, and the console text has one remark more;
#   - with "?", the analysis has one line more (the CoordSys line the
#     conversion would write) or the same remark;
#   - GDAL reads from our MIF the same coordinate reference system (IsSame)
#     as it reads from the E00 itself, or from cis_20170911.e00 for the
#     section copied out of it. GDAL reads a minus sign before zero degrees
#     ("-0 30 0.0") as a plus: that case is compared with GDAL's reading of
#     the same section written in decimal degrees. GDAL reads the datums it
#     does not know as WGS84: those are compared with the EPSG definition.
#     GDAL has no name in common for the polar stereographic projection of
#     the E00 and MapInfo's stereographic at the pole: those are compared by
#     the points that both project, to the millimetre.
set -euo pipefail

source "$(dirname "$0")/lib/python_gdal.bash"
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:=$KERDAN_SOURCES/tests/corpus}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$py" - "$KERDAN" "$KERDAN_CORPUS" "$KERDAN_SOURCES/tests/fixtures" "$tmp" <<'EOF'
import os, re, subprocess, sys
from decimal import Decimal
from osgeo import ogr, osr
ogr.UseExceptions()
kerdan, corpus, fixtures, tmp = sys.argv[1:5]

def lire(nom):
    with open(nom, 'rb') as f:
        return f.read()

BASES = {
    'polygones': corpus + '/gdal-autotest/testpoly.e00',
    'lignes': fixtures + '/lignes/deux_arcs.e00',
    'km': fixtures + '/lignes/km.e00',
    'wetlands': corpus + '/rarcinfo/derived/wetlands.e00',
    'points': corpus + '/gdal-autotest/testpoint.e00',
    'degres': fixtures + '/lignes/degres_negatifs.e00',
}
CIS = corpus + '/arce00/cis_20170911.e00'
for nom in list(BASES.values()) + [CIS]:
    if not os.path.isfile(nom):
        sys.exit('ÉCHEC : fichier absent : ' + nom)

def section_de(nom):
    m = re.search(rb'\nPRJ  [23]\n(.*?\n)EOP\n', lire(nom), re.S)
    if not m:
        sys.exit('ÉCHEC : pas de section PRJ dans ' + nom)
    return m.group(1)

def section(lignes):
    return ''.join(l + '\n~\n' for l in lignes).encode()

def avec_section(base, corps):
    """The base coverage with its PRJ section replaced, or one added before
    the INFO part; corps AUCUNE takes the section out."""
    texte = lire(BASES[base])
    texte = re.sub(rb'\nPRJ  [23]\n.*?\nEOP\n', b'\n', texte, flags=re.S)
    if corps is not AUCUNE:
        i = texte.index(b'\nIFO  2\n')
        texte = texte[:i + 1] + b'PRJ  2\n' + corps + b'EOP\n' + texte[i + 1:]
    return texte

UTM = lambda zone, datum, unites, *autres: section(
    ['Projection    UTM', 'Zone          %d' % zone, 'Datum         ' + datum, 'Zunits        NO',
     'Units         ' + unites, 'Xshift        0.0000000000'] + list(autres) + ['Parameters'])
def PARAMS(projection, datum, unites, valeurs):
    return section(['Projection    ' + projection, 'Datum         ' + datum, 'Units         ' + unites,
                    'Parameters'] + valeurs)
CONIQUE = [' 33  0  0.000 /* 1st standard parallel', ' 45  0  0.000 /* 2nd standard parallel',
           '-96  0  0.000 /* central meridian', ' 39  0  0.000 /* latitude of projection\'s origin',
           '500000.00000 /* false easting (meters)', '-100000.00000 /* false northing (meters)']
TRANSVERSE = ['0.9999 /* scale factor at central meridian', '-2 30  0.000 /* longitude of central meridian',
              ' 49  0  0.000 /* latitude of origin', '400000.0 /* false easting (meters)',
              '-100000.0 /* false northing (meters)']
MOINS_ZERO = [TRANSVERSE[0], '-0 30  0.000 /* longitude of central meridian'] + TRANSVERSE[2:]
MOINS_ZERO_DECIMAL = [TRANSVERSE[0], '-0.5 /* longitude of central meridian'] + TRANSVERSE[2:]
LONGUE = section(['Projection    LAMBERT', 'Datum         NAD83', 'Units         METERS', 'Parameters']) + \
    b' 33  0  0.000 /* 1st standard parallel, with a comment that runs past the eight\n' + \
    b'~ieth column of the line\n~\n' + section(CONIQUE[1:])

ZONE_FIPS = lambda code, datum, unites: section(
    ['Projection    STATEPLANE', 'Fipszone      ' + code, 'Datum         ' + datum, 'Zunits        NO',
     'Units         ' + unites, 'Xshift        0.0000000000', 'Yshift        0.0000000000', 'Parameters'])

PS = 3937.0 / 1200.0
def g(v): return '%.15g' % v
NON = None
AUCUNE = object()
# name, base, section (None: the base's own; AUCUNE: none at all; a function:
# the base's text changed by it), expected
# clause or remark reason, what GDAL compares with (the case's own E00, the
# cis file, another section, or nothing), CR LF line ends.
CAS = [
    ('testpoly', 'polygones', None, '8, 62, "m", -105, 0, 0.9996, 500000, 0', 'e00', False),
    ('testpoly CR LF', 'polygones', None, '8, 62, "m", -105, 0, 0.9996, 500000, 0', 'e00', True),
    ('lignes, section de test.e00', 'lignes', section_de(corpus + '/gdal-autotest/test.e00'),
     '8, 62, "m", -105, 0, 0.9996, 500000, 0', 'e00', False),
    ('lignes en km', 'km', UTM(13, 'NAD27', 'METERS'), '8, 62, "m", -105, 0, 0.9996, 500000, 0', 'e00', False),
    ('section de cis', 'polygones', section_de(CIS), '3, 62, "m", -100, 40, 49, 77, 0, 0', 'cis', False),
    ('points UTM NAD83', 'points', UTM(18, 'NAD83', 'METERS'), '8, 74, "m", -75, 0, 0.9996, 500000, 0', 'e00', False),
    ('UTM sud WGS84', 'polygones', UTM(33, 'WGS84', 'METERS', 'Yshift        -10000000.0000'),
     '8, 104, "m", 15, 0, 0.9996, 500000, 10000000', 'e00', False),
    ('UTM pieds', 'polygones', UTM(13, 'NAD83', 'FEET'),
     '8, 74, "survey ft", -105, 0, 0.9996, %s, 0' % g(500000 * PS), 'e00', False),
    ('UTM sud pieds', 'lignes', UTM(21, 'WGS84', 'FEET', 'Yshift        -10000000'),
     '8, 104, "survey ft", -57, 0, 0.9996, %s, %s' % (g(500000 * PS), g(10000000 * PS)), 'e00', False),
    ('UTM WGS72', 'polygones', UTM(31, 'WGS72', 'METERS'), '8, 103, "m", 3, 0, 0.9996, 500000, 0', 'e00', False),
    ('UTM EUR', 'polygones', UTM(32, 'EUR', 'METERS'), '8, 28, "m", 9, 0, 0.9996, 500000, 0', 'e00', False),
    ('UTM ED50', 'points', UTM(30, 'ED50', 'METERS'), '8, 28, "m", -3, 0, 0.9996, 500000, 0', 'e00', False),
    ('TRANSVERSE', 'polygones', PARAMS('TRANSVERSE', 'NAD83', 'METERS', TRANSVERSE),
     '8, 74, "m", -2.5, 49, 0.9999, 400000, -100000', 'e00', False),
    ('TRANSVERSE -0 30', 'polygones', PARAMS('TRANSVERSE', 'WGS84', 'METERS', MOINS_ZERO),
     '8, 104, "m", -0.5, 49, 0.9999, 400000, -100000', PARAMS('TRANSVERSE', 'WGS84', 'METERS', MOINS_ZERO_DECIMAL),
     False),
    ('LAMBERT pieds', 'lignes', PARAMS('LAMBERT', 'NAD83', 'FEET', CONIQUE),
     '3, 74, "survey ft", -96, 39, 33, 45, %s, %s' % (g(500000 * PS), g(-100000 * PS)), 'e00', False),
    ('ALBERS', 'wetlands', PARAMS('ALBERS', 'NAD27', 'METERS', CONIQUE),
     '9, 62, "m", -96, 39, 33, 45, 500000, -100000', 'e00', False),
    ('ligne continuee', 'polygones', LONGUE, '3, 74, "m", -96, 39, 33, 45, 500000, -100000', 'e00', False),
    ('GEOGRAPHIC WGS84', 'degres', PARAMS('GEOGRAPHIC', 'WGS84', 'DD', []), '1, 104', 'e00', False),
    ('GEOGRAPHIC NAD27', 'degres', PARAMS('GEOGRAPHIC', 'NAD27', 'DD', []), '1, 62', 'e00', False),
    ('LAMBERT en limites de degres', 'degres', PARAMS('LAMBERT', 'NAD83', 'METERS', CONIQUE),
     '3, 74, "m", -96, 39, 33, 45, 500000, -100000', 'e00', False),
    ('UTM sud, decalage positif', 'polygones', UTM(33, 'WGS84', 'METERS', 'Yshift        10000000.0000'),
     '8, 104, "m", 15, 0, 0.9996, 500000, 10000000', 'e00', False),
    ('UTM sans zone', 'polygones', PARAMS('UTM', 'NAD27', 'METERS', ['-104 30  0.000 /* longitude in the zone',
                                                                      ' 40  0  0.000 /* latitude']),
     '8, 62, "m", -105, 0, 0.9996, 500000, 0', 'e00', False),
    ('UTM sans zone, au sud', 'lignes', PARAMS('UTM', 'WGS84', 'FEET', ['15.5', '-33.9']),
     '8, 104, "survey ft", 15, 0, 0.9996, %s, %s' % (g(500000 * PS), g(10000000 * PS)), 'e00', False),
    ('GEOGRAPHIC DEGREES', 'degres', PARAMS('GEOGRAPHIC', 'NAD83', 'DEGREES', []), '1, 74', 'e00', False),
    ('GEOGRAPHIC AGD66', 'degres', PARAMS('GEOGRAPHIC', 'AGD66', 'DD', []), '1, 12', 'EPSG:4202', False),
    ('GEOGRAPHIC AGD84', 'degres', PARAMS('GEOGRAPHIC', 'AGD84', 'DD', []), '1, 13', 'EPSG:4203', False),
    ('GEOGRAPHIC ED79', 'degres', PARAMS('GEOGRAPHIC', 'ED79', 'DD', []), '1, 29', 'EPSG:4668', False),
    ('GEOGRAPHIC OSGB36', 'degres', PARAMS('GEOGRAPHIC', 'OSGB36', 'DD', []), '1, 79', 'EPSG:4277', False),
    ('GEOGRAPHIC TOKYO', 'degres', PARAMS('GEOGRAPHIC', 'TOKYO', 'DD', []), '1, 97', 'EPSG:4301', False),
    ('GEOGRAPHIC SAD69', 'degres', PARAMS('GEOGRAPHIC', 'SAD69', 'DD', []), '1, 92', 'EPSG:4618', False),
    ('POLAR nord', 'polygones', PARAMS('POLAR', 'WGS84', 'METERS', ['-100 0 0.0 /* central meridian',
                                                                   ' 90 0 0.0 /* latitude of true scale',
                                                                   '1000.0', '-2000.0']),
     '20, 104, "m", -100, 90, 1, 1000, -2000', 'points projetés', False),
    ('POLAR sud en pieds', 'lignes', PARAMS('POLAR', 'WGS84', 'FEET', ['45', '-90', '0.0', '0.0']),
     '20, 104, "survey ft", 45, -90, 1, 0, 0', 'points projetés', False),
    ('STATEPLANE NAD83 pieds', 'polygones', ZONE_FIPS('3301', 'NAD83', 'FEET'),
     '3, 74, "survey ft", -100.5, 47, 48.7333333333333, 47.4333333333333, 1968500, 0', 'e00', False),
    ('STATEPLANE NAD27 metres', 'points', ZONE_FIPS('0101', 'NAD27', 'METERS'),
     '8, 62, "m", -85.8333333333333, 30.5, 0.99996, 152400.30480061, 0', 'e00', False),
    ('STATEPLANE NAD27 pieds', 'lignes',
     section(['Projection    STATEPLANE', 'Fipszone      0407', 'Datum         NAD27',
              'Zunits        NO', 'Units         FEET', 'Spheroid      CLARKE1866', 'Xshift        0.0000000000',
              'Yshift        0.0000000000', 'Parameters']),
     '3, 62, "survey ft", -118.333333333333, 34.1333333333333, 34.4166666666667, 33.8666666666667, '
     '4186692.58, 4160926.74', 'e00', False),
    # The sections that keep the written line.
    ('sans section', 'points', None, 'pas de section "PRJ"', NON, False),
    ('sans section (testpoly)', 'polygones', AUCUNE, 'pas de section "PRJ"', NON, False),
    ('section vide', 'points', b'', 'projection absente', NON, False),
    ('datum inconnu', 'polygones', UTM(13, 'NAD27X', 'METERS'), 'datum "NAD27X" inconnu', NON, False),
    ('sans datum', 'polygones', section(['Projection    UTM', 'Zone          13', 'Units         METERS',
                                         'Spheroid      CLARKE1866', 'Parameters']), 'datum absent', NON, False),
    ('STATEPLANE Zone seule', 'polygones', section(['Projection    STATEPLANE', 'Zone          3301',
                                                   'Datum         NAD83', 'Units         FEET', 'Parameters']),
     'zone "3301" : seul le code FIPS (Fipszone) est repris', NON, False),
    ('STATEPLANE Zone et Fipszone', 'polygones', section(['Projection    STATEPLANE', 'Zone          3326',
                                                         'Fipszone      0407', 'Datum         NAD27',
                                                         'Units         FEET', 'Parameters']),
     'zone "3326" : seul le code FIPS (Fipszone) est repris', NON, False),
    ('STATEPLANE oblique', 'polygones', ZONE_FIPS('5001', 'NAD83', 'METERS'),
     'zone FIPS "5001" oblique, sans forme MapInfo sur le datum "NAD83"', NON, False),
    ('STATEPLANE zone inconnue', 'polygones', ZONE_FIPS('0199', 'NAD27', 'FEET'),
     'zone FIPS "0199" inconnue sur le datum "NAD27"', NON, False),
    ('POLAR hors du pole', 'polygones', PARAMS('POLAR', 'WGS84', 'METERS', ['-100 0 0.0', '71 0 0.0', '0.0', '0.0']),
     'latitude d\'échelle vraie "71 0 0.0" hors des pôles', NON, False),
    ('UTM sans zone, limite de zones', 'polygones', PARAMS('UTM', 'NAD27', 'METERS', ['-102 0 0.0', '40 0 0.0']),
     'point "-102 0 0.0" "40 0 0.0" hors d\'une zone UTM', NON, False),
    ('UTM, autre decalage', 'polygones', UTM(13, 'NAD27', 'METERS', 'Yshift        5000000.0'),
     'décalage "5000000.0" non nul', NON, False),
    ('fausse origine infinie en pieds', 'polygones', PARAMS('TRANSVERSE', 'NAD83', 'FEET', TRANSVERSE[:3] + [
        '1.7e308 /* false easting', '-1.7e308 /* false northing']), 'valeur hors limites', NON, False),
    ('datum HPGN', 'polygones', UTM(13, 'HPGN', 'METERS'), 'datum "HPGN" inconnu', NON, False),
    ('decalage', 'polygones', UTM(13, 'NAD27', 'METERS', 'Yshift        250.0'), 'décalage "250.0" non nul', NON,
     False),
    ('parametre manquant', 'polygones', PARAMS('ALBERS', 'NAD27', 'METERS', CONIQUE[:5]),
     '5 paramètres au lieu de 6', NON, False),
    ('GEOGRAPHIC planaire', 'polygones', PARAMS('GEOGRAPHIC', 'WGS84', 'DD', []),
     'limites de la couverture hors des degrés', NON, False),
    ('colonne 81', 'polygones', section(['Projection    UTM', 'Zone          13', 'Datum         NAD27',
                                         'Units         METERS' + ' ' * 70 + 'x', 'Parameters']),
     'section "PRJ" illisible', NON, False),
    ('sans EOP', 'polygones', lambda texte: texte.replace(b'\nEOP\n', b'\n'), 'section "PRJ" illisible', NON,
     False),
]

echecs = []
def echec(cas, texte):
    echecs.append('%s : %s' % (cas, texte))

def executer(rep, *args):
    r = subprocess.run([kerdan] + list(args), cwd=rep, stdin=subprocess.DEVNULL, capture_output=True)
    return r.returncode, r.stdout, r.stderr

def srs(nom):
    d = ogr.Open(nom)
    s = d.GetLayer(0).GetSpatialRef()
    return s.Clone() if s is not None else None

TABLETTES = 'Remarque : fichier en coordonnées tablettes\n'.encode()
def sans_tablettes(cas, ecran, planaire):
    """The screen of the run without the option as the run with the clause
    shows it: without the NonEarth remark, which a planar coverage makes."""
    if ecran.count(TABLETTES) != (1 if planaire else 0):
        echec(cas, 'remarque des coordonnées tablettes %d fois sans l\'option' % ecran.count(TABLETTES))
    return ecran.replace(b'\n' + TABLETTES, b'', 1)

def bornes_englobantes(cas, mif):
    """Every coordinate of the MIF's objects lies within the bounds of its
    CoordSys line (compared as the decimals written)."""
    lignes = mif.decode('latin-1').split('\r\n')
    m = re.search(r'bounds \(\s*([^,]+),\s*([^)]+)\) \(\s*([^,]+),\s*([^)]+)\)', lignes[2])
    if not m:
        return
    x0, y0, x1, y1 = (Decimal(v.strip()) for v in m.groups())
    points = 0
    for l in lignes[lignes.index('Data') + 1:]:
        mots = l.split()
        if mots[:1] == ['Point']:
            mots = mots[1:3]
        if len(mots) != 2 or not all(re.match(r'^-?[0-9.]+E[-+][0-9]+$', v) for v in mots):
            continue
        x, y = Decimal(mots[0]), Decimal(mots[1])
        points += 1
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            echec(cas, 'point %s %s hors des limites %s' % (mots[0], mots[1], m.group(0)))
            return
    if points == 0:
        echec(cas, 'aucun point dans le MIF')

def meme_projection(cas, lu, reference, oracle):
    """GDAL's reading of our MIF against the reference: the same CRS
    (IsSame), the EPSG definition, or the same projected points."""
    if lu is None or reference is None:
        echec(cas, 'GDAL ne lit pas de système de coordonnées')
        return
    if oracle.startswith('EPSG:'):
        epsg = osr.SpatialReference()
        epsg.ImportFromEPSG(int(oracle[5:]))
        epsg.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
        bon = lu.IsSame(epsg, ['CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS'])
        reference = epsg
    elif oracle == 'points projetés':
        geo = lu.CloneGeogCS()
        for s in (lu, reference, geo):
            s.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
        vers_mif, vers_e00 = osr.CoordinateTransformation(geo, lu), osr.CoordinateTransformation(geo, reference)
        pole = 1 if '90,' in lu.ExportToProj4() or 'lat_0=90' in lu.ExportToProj4() else -1
        bon = lu.IsSameGeogCS(reference) and all(
            max(abs(a - b) for a, b in zip(vers_mif.TransformPoint(lon, lat * pole)[:2],
                                           vers_e00.TransformPoint(lon, lat * pole)[:2])) < 1e-3
            for lon, lat in ((-100, 80), (10, 60), (170, 85), (-45, 89.9)))
    else:
        bon = lu.IsSame(reference)
    if not bon:
        echec(cas, 'GDAL : %s dans le MIF, %s attendu' % (lu.ExportToProj4(), reference.ExportToProj4()))

def une_fois_de_plus(cas, quoi, avec, sans, texte):
    if avec.count(texte) != 1 or avec.replace(texte, b'', 1) != sans:
        echec(cas, '%s : %r attendu une fois de plus\n%s\n--- sans l\'option ---\n%s' %
              (quoi, texte, avec.decode(errors='replace'), sans.decode(errors='replace')))

for n, (cas, base, corps, attendu, oracle, crlf) in enumerate(CAS):
    if callable(corps):
        texte = corps(lire(BASES[base]))
    else:
        texte = avec_section(base, corps) if corps is not None else lire(BASES[base])
    if crlf:
        texte = texte.replace(b'\n', b'\r\n')
    rep = os.path.join(tmp, str(n))
    for sous in ('sans', 'avec', 'question', 'question_sans'):
        os.makedirs(os.path.join(rep, sous))
        with open(os.path.join(rep, sous, 'c.e00'), 'wb') as f:
            f.write(texte)
    s0 = executer(os.path.join(rep, 'sans'), 'c.e00')
    s1 = executer(os.path.join(rep, 'avec'), '--projection', 'c.e00')
    q0 = executer(os.path.join(rep, 'question_sans'), 'c.e00', '?')
    q1 = executer(os.path.join(rep, 'question'), 'c.e00', '?', '--projection')
    if s0[0] != 0 or s1[0] != 0 or q0[0] != 0 or q1[0] != 0 or s1[2] or q1[2]:
        echec(cas, 'statuts %d %d %d %d, erreurs %r %r' % (s0[0], s1[0], q0[0], q1[0], s1[2], q1[2]))
        continue
    mif0 = lire(os.path.join(rep, 'sans', 'c.MIF'))
    mif1 = lire(os.path.join(rep, 'avec', 'c.MIF'))
    if not mif0 or lire(os.path.join(rep, 'sans', 'c.MID')) != lire(os.path.join(rep, 'avec', 'c.MID')):
        echec(cas, 'MID différent, ou MIF vide')
    remarque = ('\nRemarque : projection non reprise dans le fichier MIF : %s\n' % attendu).encode()
    if oracle is None:
        if mif1 != mif0:
            echec(cas, 'le MIF diffère du MIF sans l\'option')
        # GDAL reads no Earth system from it, no clause in part.
        lu = srs(os.path.join(rep, 'avec', 'c.MIF'))
        if lu is not None and (lu.IsProjected() or lu.IsGeographic()) != ('bounds' not in mif0.split(b'\r\n')[2].decode()):
            echec(cas, 'GDAL lit %s dans le MIF' % lu.ExportToProj4())
        une_fois_de_plus(cas, 'écran', s1[1], s0[1], remarque)
        une_fois_de_plus(cas, 'écran de "?"', q1[1], q0[1], remarque)
        continue
    lignes0, lignes1 = mif0.split(b'\r\n'), mif1.split(b'\r\n')
    ecrite = lignes0[2].decode()
    bornes = ecrite[ecrite.index('bounds'):] if 'bounds' in ecrite else ''
    ligne = 'CoordSys Earth Projection ' + attendu + (' ' + bornes if bornes else '')
    if lignes1[2].decode() != ligne:
        echec(cas, 'CoordSys : %r au lieu de %r' % (lignes1[2], ligne))
    if lignes1[:2] + lignes1[3:] != lignes0[:2] + lignes0[3:]:
        echec(cas, 'une autre ligne du MIF que CoordSys a changé')
    if s1[1] != sans_tablettes(cas, s0[1], bool(bornes)):
        echec(cas, 'écran différent de celui sans l\'option:\n' + s1[1].decode(errors='replace'))
    une_fois_de_plus(cas, 'écran de "?"', q1[1], sans_tablettes(cas, q0[1], bool(bornes)),
                     ('   -> projection : CoordSys Earth Projection %s\n' % attendu).encode())
    bornes_englobantes(cas, mif1)
    if oracle == 'cis':
        reference = CIS
    elif oracle in ('e00', 'points projetés') or str(oracle).startswith('EPSG:'):
        reference = os.path.join(rep, 'sans', 'c.e00')
    else:
        reference = os.path.join(rep, 'oracle.e00')
        with open(reference, 'wb') as f:
            f.write(avec_section(base, oracle))
    meme_projection(cas, srs(os.path.join(rep, 'avec', 'c.MIF')), srs(reference), oracle if isinstance(oracle, str) else '')

# The line of the worked example, as it stands.
exemple = lire(os.path.join(tmp, '0', 'avec', 'c.MIF')).split(b'\r\n')[2]
if exemple != (b'CoordSys Earth Projection 8, 62, "m", -105, 0, 0.9996, 500000, 0 bounds '
               b'( 3.4009988E+05, 4.1000000E+06) ( 3.4090012E+05, 4.1003995E+06)'):
    echec('testpoly', 'ligne de l\'exemple : %r' % exemple)
# The double-precision ice chart itself, with --double: the clause of its
# own section before its bounds, every other line of the MIF and the MID as
# under --double alone, and GDAL's reading of the E00.
rep = os.path.join(tmp, 'cis')
for sous in ('sans', 'avec'):
    os.makedirs(os.path.join(rep, sous))
    with open(os.path.join(rep, sous, 'cis.e00'), 'wb') as f:
        f.write(lire(CIS))
s0 = executer(os.path.join(rep, 'sans'), '--double', 'cis.e00')
s1 = executer(os.path.join(rep, 'avec'), 'cis.e00', '--projection', '--double')
mif0, mif1 = (lire(os.path.join(rep, sous, 'cis.MIF')) for sous in ('sans', 'avec'))
if s0[0] != 0 or s1[0] != 0 or not mif0 or s1[1] != sans_tablettes('cis', s0[1], True):
    echec('cis', 'statuts %d %d, ou MIF vide, ou écrans différents' % (s0[0], s1[0]))
else:
    lignes0, lignes1 = mif0.split(b'\r\n'), mif1.split(b'\r\n')
    bornes = lignes0[2][lignes0[2].index(b'bounds'):]
    if lignes1[2] != b'CoordSys Earth Projection 3, 62, "m", -100, 40, 49, 77, 0, 0 ' + bornes:
        echec('cis', 'CoordSys : %r' % lignes1[2])
    if lignes1[:2] + lignes1[3:] != lignes0[:2] + lignes0[3:]:
        echec('cis', 'une autre ligne du MIF que CoordSys a changé')
    if lire(os.path.join(rep, 'sans', 'cis.MID')) != lire(os.path.join(rep, 'avec', 'cis.MID')):
        echec('cis', 'MID différent')
    bornes_englobantes('cis', mif1)
    lu, attendu_gdal = srs(os.path.join(rep, 'avec', 'cis.MIF')), srs(CIS)
    if lu is None or attendu_gdal is None or not lu.IsSame(attendu_gdal):
        echec('cis', 'GDAL : %s dans le MIF, %s dans le E00' % (lu and lu.ExportToProj4(),
                                                              attendu_gdal and attendu_gdal.ExportToProj4()))

for e in echecs:
    print('ÉCHEC [%s]' % e)
if echecs:
    sys.exit(1)
print('%d cas et cis : bons' % len(CAS))
EOF
