#!/usr/bin/env bash
# Random user stops during conversions of a large compressed file (FULL,
# read with --compresse), while its text is decoded ahead on other threads:
# see fautes_arrets.py. FAUTES_NB runs (default 24).
set -u
ici=$(dirname "$0")
source "$ici/fautes_commun.inc"
command -v e00conv >/dev/null || { echo "ÉCHEC: e00conv absent (paquet e00compr)" >&2; exit 1; }
exec python3 "$ici/fautes_arrets.py" "$KERDAN" "$GENERER" "${FAUTES_NB:-24}" "${FAUTES_PARALLELE:-2}" "${FAUTES_TAILLE:-70x70}" compresse
