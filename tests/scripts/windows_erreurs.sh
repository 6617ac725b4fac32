#!/usr/bin/env bash
# kerdwin.exe under Wine on a compressed E00 file: the analysis refuses it
# in a box captioned "Erreur de traitement"; after OK the program ends with
# status 1, no work file remains, and the MIF and MID files created at the
# start stay, empty.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
compresse="$KERDAN_CORPUS/gdal-autotest/compressed.e00"
[[ -f "$compresse" ]] || echec "fichier absent : $compresse"
cp "$compresse" "$ESSAI/"

lancer_kerdwin
ouvrir 'C:\essai\compressed.e00'
attendre_fenetre '^Erreur de traitement$' 30 >/dev/null
# The analysis caption is on the window behind the box.
attendre_lignes 1 15 200
repondre '^Erreur de traitement$'
statut=$(attendre_fin_kerdwin 30)
[[ "$statut" == 1 ]] || echec "statut $statut au lieu de 1"
absente '^Kerdan$' || echec "la fenêtre principale est restée"
! compgen -G "$ESSAI/TMP*" >/dev/null || echec "fichiers de travail restés : $(ls "$ESSAI")"
for sortie in compressed.MIF compressed.MID; do
  [[ -f "$ESSAI/$sortie" ]] || echec "$sortie absent"
  [[ ! -s "$ESSAI/$sortie" ]] || echec "$sortie n'est pas vide"
done
echo "erreurs : bon (${SECONDS} s)"
