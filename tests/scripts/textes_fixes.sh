#!/usr/bin/env bash
# The fixed texts are guarded: a copy of the program whose information text
# was altered in the binary refuses to convert, with status 1 and nothing
# created; the program itself converts.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" "$tmp/"
cp "$KERDAN" "$tmp/kerdan_altere"
python3 - "$tmp/kerdan_altere" <<'P'
import sys
nom = sys.argv[1]
octets = open(nom, 'rb').read()
i = octets.find(b'Mai 1995')
assert i >= 0, 'date text not found'
open(nom, 'wb').write(octets[:i] + b'Mai 1996' + octets[i + 8:])
P
cd "$tmp"
set +e
ecran=$(./kerdan_altere testpoly.e00 2>&1)
statut=$?
set -e
attendu=$'\nErreur de traitement : les textes du programme ont été altérés'
[ "$statut" = 1 ] || { echo "status $statut"; exit 1; }
[ "$ecran" = "$attendu" ] || { printf 'screen:\n%s\n' "$ecran"; exit 1; }
[ ! -e testpoly.MIF ] && [ ! -e testpoly.MID ] || { echo "outputs created"; exit 1; }
"$KERDAN" testpoly.e00 >/dev/null
[ -s testpoly.MIF ] || { echo "the program itself did not convert"; exit 1; }
echo "altered text refused, program converts"
