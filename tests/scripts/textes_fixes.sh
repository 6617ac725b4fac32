#!/usr/bin/env bash
# The fixed texts are guarded: a copy of the program whose information text,
# or a line of the long options that --help shows, was altered in the binary
# refuses to convert, with status 1 and nothing created; the program itself
# converts.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" "$tmp/"
cd "$tmp"
attendu=$'\nErreur de traitement : les textes du programme ont été altérés'
while IFS='|' read -r avant apres; do
  cp "$KERDAN" kerdan_altere
  python3 - kerdan_altere "$avant" "$apres" <<'P'
import sys
nom, avant, apres = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
octets = open(nom, 'rb').read()
i = octets.find(avant)
assert i >= 0 and len(avant) == len(apres), 'text not found: %r' % avant
open(nom, 'wb').write(octets[:i] + apres + octets[i + len(avant):])
P
  set +e
  ecran=$(./kerdan_altere testpoly.e00 2>&1)
  statut=$?
  set -e
  [ "$statut" = 1 ] || { echo "$avant: status $statut"; exit 1; }
  [ "$ecran" = "$attendu" ] || { printf '%s: screen:\n%s\n' "$avant" "$ecran"; exit 1; }
  [ ! -e testpoly.MIF ] && [ ! -e testpoly.MID ] || { echo "$avant: outputs created"; exit 1; }
done <<'FIN'
Mai 1995|Mai 1996
version du programme.|version du programme!
FIN
"$KERDAN" testpoly.e00 >/dev/null
[ -s testpoly.MIF ] || { echo "the program itself did not convert"; exit 1; }
echo "altered texts refused, program converts"
