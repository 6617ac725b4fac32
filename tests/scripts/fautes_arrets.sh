#!/usr/bin/env bash
# Random user stops (SIGINT, SIGTERM, SIGHUP, SIGQUIT) during conversions of a large
# generated file and during the overwrite question, on a pipe and on a pty:
# see fautes_arrets.py. FAUTES_NB runs (default 40; scripts/fautes_complet.sh
# makes 1000 on a bigger file).
set -u
ici=$(dirname "$0")
source "$ici/fautes_commun.inc"
exec python3 "$ici/fautes_arrets.py" "$KERDAN" "$GENERER" "${FAUTES_NB:-40}" "${FAUTES_PARALLELE:-2}" "${FAUTES_TAILLE:-25x25}"
