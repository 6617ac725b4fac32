#!/usr/bin/env python3
"""Writes core/lecture/zones_etat.cpp, the table of the state plane zones on
NAD27 and NAD83, from the EPSG definitions of PROJ's database.

    python3 scripts/zones_etat.py            # rewrites the table
    python3 scripts/zones_etat.py --verifier # fails when the table differs

Needs projinfo (Debian package proj-bin). Each projected CRS of the EPSG
authority named "NAD27 / ..." or "NAD83 / ..." is read twice: its ESRI name
gives the FIPS zone code ("..._StatePlane_..._FIPS_0101"), its PROJJSON the
method and the parameters. A zone is kept on the datum's own geographic CRS
only (EPSG:4267, EPSG:4269; "NAD27 Michigan" and the other datums left out),
in the definition's own unit (US survey feet for NAD27, metres for NAD83; the
variants in other units are the same zone). Two definitions for one code on
one datum stop the script: no zone is chosen among them.
"""
import json
import os
import re
import subprocess
import sys

SORTIE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'core', 'lecture', 'zones_etat.cpp')
DATUMS = {4267: 27, 4269: 83}
UNITES = {'US survey foot': 'true', 'metre': 'false'}
NOM_ESRI = re.compile(r'^PROJCS\["NAD_19(27|83)_StatePlane_(\w+?)_FIPS_(\d{4})"')


def projinfo(*args):
    r = subprocess.run(['projinfo', '-q'] + list(args), capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit('projinfo %s : %s' % (' '.join(args), r.stderr.strip()))
    return r.stdout


def unite(valeur):
    return valeur['name'] if isinstance(valeur, dict) else valeur


def parametres(conversion):
    """The values by EPSG parameter code, angles in degrees."""
    valeurs = {}
    for p in conversion['parameters']:
        u = unite(p['unit'])
        if u not in ('degree', 'unity', 'metre', 'US survey foot'):
            sys.exit('unité %r inattendue dans %s' % (u, conversion['name']))
        valeurs[p['id']['code']] = (p['value'], u)
    return valeurs


# MapInfo's order of each method's parameters (EPSG parameter codes), the
# false easting and northing last.
FORMES = {
    9807: ('ZONE_TRANSVERSE', (8802, 8801, 8805)),            # Transverse Mercator
    9802: ('ZONE_LAMBERT', (8822, 8821, 8823, 8824)),          # Lambert Conic Conformal (2SP)
}
ABSCISSE_ORDONNEE = {9807: (8806, 8807), 9802: (8826, 8827)}


def ligne(code, nom, fips, datum, definition):
    conversion = definition['conversion']
    methode = conversion['method']['id']['code']
    valeurs = parametres(conversion)
    axes = unite(definition['coordinate_system']['axis'][0]['unit'])
    if axes not in UNITES:
        return None
    commentaire = '  // EPSG:%d %s\n' % (code, nom)
    if methode not in FORMES:
        # A zone whose method the CoordSys clause cannot say: kept, so that
        # the remark names it.
        return '    {%d, %d, ZONE_SANS_FORME, {0, 0, 0, 0}, 0, 0, false},' % (int(fips), datum) + commentaire
    genre, ordre = FORMES[methode]
    p = [valeurs[c][0] for c in ordre] + [0] * (4 - len(ordre))
    fe, fn = (valeurs[c] for c in ABSCISSE_ORDONNEE[methode])
    if fe[1] != axes or fn[1] != axes:
        sys.exit('EPSG:%d : fausse origine en %s, axes en %s' % (code, fe[1], axes))
    return '    {%d, %d, %s, {%s}, %r, %r, %s},' % (
        int(fips), datum, genre, ', '.join(repr(float(v)) for v in p), float(fe[0]), float(fn[0]),
        UNITES[axes]) + commentaire


def table():
    zones = {}
    for l in projinfo('--list-crs', 'projected').splitlines():
        m = re.match(r'^EPSG:(\d+) "(NAD(27|83) / .*)"$', l)
        if not m:
            continue
        code, nom = int(m.group(1)), m.group(2)
        esri = NOM_ESRI.match(projinfo('-o', 'WKT1_ESRI', 'EPSG:%d' % code))
        if not esri or esri.group(2).endswith('_Feet') or esri.group(2).endswith('_Feet_Intl'):
            continue
        definition = json.loads(projinfo('-o', 'PROJJSON', 'EPSG:%d' % code))
        base = definition['base_crs'].get('id', {})
        if base.get('authority') != 'EPSG' or base.get('code') not in DATUMS:
            continue
        datum = DATUMS[base['code']]
        if str(datum) != esri.group(1):
            continue
        texte = ligne(code, nom, esri.group(3), datum, definition)
        if texte is None:
            continue
        cle = (int(esri.group(3)), datum)
        if cle in zones:
            sys.exit('zone FIPS %04d sur NAD%d : deux définitions (%s)' % (cle[0], datum, nom))
        zones[cle] = texte
    return ''.join(zones[c] for c in sorted(zones)), len(zones)


def main():
    corps, n = table()
    texte = ('// The state plane zones on NAD27 and NAD83 by FIPS zone code, as the EPSG\n'
             '// definitions give them: MapInfo\'s projection, its parameters in the order\n'
             '// of the CoordSys clause, the false easting and northing in the unit of the\n'
             '// definition. Written by scripts/zones_etat.py from PROJ\'s database; do not\n'
             '// edit by hand.\n'
             '#include "lecture/zones_etat.h"\n\n'
             'const t_zone_etat ZONES_ETAT[] = {\n' + corps + '};\n'
             'const size_t NB_ZONES_ETAT = sizeof ZONES_ETAT / sizeof ZONES_ETAT[0];\n')
    if '--verifier' in sys.argv:
        with open(SORTIE, encoding='utf-8') as f:
            if f.read() != texte:
                sys.exit('la table diffère de ce que donne la base de PROJ')
        print('%d zones : la table est celle de la base de PROJ' % n)
        return
    with open(SORTIE, 'w', encoding='utf-8') as f:
        f.write(texte)
    print('%d zones écrites dans %s' % (n, os.path.normpath(SORTIE)))


if __name__ == '__main__':
    main()
