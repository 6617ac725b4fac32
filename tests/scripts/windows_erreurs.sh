#!/usr/bin/env bash
# kerdwin.exe under Wine on a compressed E00 file: the analysis refuses it
# in a box captioned "Erreur de traitement"; after OK the program ends with
# status 1, no work file remains, and the folder is as it was: earlier MIF
# and MID files, which the window program replaces without a question, keep
# their bytes, since the outputs are only put in place once complete.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
compresse="$KERDAN_CORPUS/gdal-autotest/compressed.e00"
[[ -f "$compresse" ]] || echec "fichier absent : $compresse"
cp "$compresse" "$ESSAI/"
printf 'ancien MIF\r\n' >"$ESSAI/compressed.MIF"
printf 'ancien MID\r\n' >"$ESSAI/compressed.MID"
avant=$(cd "$ESSAI" && ls -A && md5sum compressed.*)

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
[[ "$(cd "$ESSAI" && ls -A && md5sum compressed.*)" == "$avant" ]] ||
  echec "le dossier a changé : $(cd "$ESSAI" && ls -A && md5sum compressed.*)"
[[ "$(cat "$ESSAI/compressed.MIF")" == $'ancien MIF\r' ]] || echec "compressed.MIF a changé"
echo "erreurs : bon (${SECONDS} s)"
