#!/usr/bin/env bash
# The state plane table (core/lecture/zones_etat.cpp) is what its script
# writes from the EPSG definitions of PROJ's database: regenerated and
# compared, byte for byte (projinfo, Debian package proj-bin).
set -euo pipefail
: "${KERDAN_SOURCES:?}"
command -v projinfo >/dev/null || { echo "ÉCHEC : projinfo absent (paquet proj-bin, scripts/dependances.txt)"; exit 1; }
python3 "$KERDAN_SOURCES/scripts/zones_etat.py" --verifier
