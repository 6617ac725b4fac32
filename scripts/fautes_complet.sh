#!/usr/bin/env bash
# The fault runs with their full counts (the test suite makes small ones):
#   disk full: FAUTES_NB limits per conversion (default 60), 4 conversions,
#              under a file size limit and, as root, on small tmpfs mounts;
#   random stops: 1000 runs (FAUTES_ARRETS) on a 10 MB generated file,
#              3 at a time (FAUTES_PARALLELE);
#   bad inputs and names: once.
# scripts/fautes_complet.sh [path of kerdan]   (default build/console/kerdan)
set -u
racine=$(cd "$(dirname "$0")/.." && pwd)
export KERDAN=${1:-${KERDAN:-$racine/build/console/kerdan}}
export KERDAN_SOURCES=$racine
[ -x "$KERDAN" ] || { echo "pas de programme $KERDAN (make build)" >&2; exit 2; }
statut=0
echo "== disque plein"
FAUTES_NB=${FAUTES_NB:-60} bash "$racine/tests/scripts/fautes_disque_plein.sh" || statut=1
echo "== arrêts"
FAUTES_NB=${FAUTES_ARRETS:-1000} FAUTES_PARALLELE=${FAUTES_PARALLELE:-3} FAUTES_TAILLE=${FAUTES_TAILLE:-60x40} \
  bash "$racine/tests/scripts/fautes_arrets.sh" || statut=1
echo "== entrées et noms"
bash "$racine/tests/scripts/fautes_entrees.sh" || statut=1
exit $statut
