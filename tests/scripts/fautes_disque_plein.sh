#!/usr/bin/env bash
# Disk full, for real, two ways: under a file size limit (ulimit -f, SIGXFSZ
# ignored, so that the write that crosses the limit fails part way: EFBIG),
# and, where a file system can be mounted (root), with the input on a small
# tmpfs that really fills up (ENOSPC). Limits from 0 up to the smallest one
# that lets the run through, for a polygon, a closed-arc, a line and a point
# conversion. Each run below it must end with status 1 and "Plus assez de
# place sur disque." or the write system error, leave no work file, keep
# every file written within the limit and leave everything else (the input,
# the other directories) as it was; the run at that limit must give the same
# outputs as a run without limit.
# FAUTES_NB: limits tried per conversion, from 0 up to the smallest that
# lets the run through (default 12; scripts/fautes_complet.sh uses more).
set -u
source "$(dirname "$0")/fautes_commun.inc"
nb=${FAUTES_NB:-12}
nouveau_bac
cd "$bac/courant"

runs=0; pleins=0; systeme=0; complets=0
declare -A par_mode
# The status of one run under the limit, nothing checked (for the bisection).
statut_sous() {  # mode limit input option input_size
  local r
  rm -f "${3%.e00}.MIF" "${3%.e00}.MID"
  if [ "$1" = ulimit ]; then
    bash -c 'trap "" XFSZ; ulimit -f "$1"; shift; exec "$@"' _ "$2" "$KERDAN" "$3" $4 < /dev/null > /dev/null 2>&1
    r=$?
  else
    rm -f "$3"
    mount -t tmpfs -o size=$(( $5 + $2 * 1024 + 4096 )) tmpfs "$bac/entree"
    cp "$bac/source.e00" "$3"
    "$KERDAN" "$3" $4 < /dev/null > /dev/null 2>&1
    r=$?
    umount "$bac/entree"
    cp "$bac/source.e00" "$3"
  fi
  rm -f "${3%.e00}.MIF" "${3%.e00}.MID"
  echo $r
}

essayer() {  # mode genre n k option; mode: ulimit or tmpfs
  local mode=$1; shift
  local genre=$1 option=$4 e="$bac/entree/$1.e00"
  "$GENERER" grille "$1" "$2" "$3" "$bac/source.e00"
  cp "$bac/source.e00" "$e"
  local somme; somme=$(md5sum < "$e")
  rm -f "$bac/entree/$genre.MIF" "$bac/entree/$genre.MID"
  "$KERDAN" "$e" $option < /dev/null > /dev/null 2>&1 || { echouer "$genre $option: conversion de référence"; return; }
  cp "$bac/entree/$genre.MIF" "$bac/ref.MIF" && cp "$bac/entree/$genre.MID" "$bac/ref.MID" ||
    { echouer "$genre $option: sorties de référence absentes"; return; }
  local plus_grand; plus_grand=$(stat -c %s "$bac/ref.MIF" "$bac/ref.MID" | sort -n | tail -1)
  # Work files may be bigger than the outputs: twice the input bounds them.
  local blocs; blocs=$(stat -c %s "$e"); blocs=$(( (blocs > plus_grand ? blocs : plus_grand) * 2 / 1024 + 2 ))
  local taille_entree; taille_entree=$(stat -c %s "$e")
  local avant; avant=$(instantane)
  # The smallest limit that lets the run through (bisection), then limits
  # evenly spread below it, so that nearly every run fails somewhere else.
  local bas=0 haut=$blocs milieu
  if [ "$(statut_sous "$mode" "$haut" "$e" "$option" "$taille_entree")" != 0 ]; then
    echouer "$mode $genre $option: pas de fin normale même à $haut Kio"; return
  fi
  while [ $((haut - bas)) -gt 1 ]; do
    milieu=$(( (bas + haut) / 2 ))
    if [ "$(statut_sous "$mode" "$milieu" "$e" "$option" "$taille_entree")" = 0 ]; then haut=$milieu; else bas=$milieu; fi
  done
  local limites="" i precedente=-1 l
  for ((i = 0; i < nb - 1; i++)); do
    l=$(( haut * i / (nb - 1) ))
    [ "$l" != "$precedente" ] && limites="$limites $l"
    precedente=$l
  done
  limites="$limites $haut"
  for lim in $limites; do
    rm -f "$bac/entree/$genre.MIF" "$bac/entree/$genre.MID"
    local ecran statut
    if [ "$mode" = ulimit ]; then
      ecran=$(bash -c 'trap "" XFSZ; ulimit -f "$1"; shift; exec "$@"' _ "$lim" "$KERDAN" "$e" $option < /dev/null 2>&1)
      statut=$?
    else
      # The input and room for lim KiB more, on a file system of its own.
      rm -f "$e"
      mount -t tmpfs -o size=$(( taille_entree + lim * 1024 + 4096 )) tmpfs "$bac/entree" || { echouer "mount"; return; }
      cp "$bac/source.e00" "$e"
      ecran=$("$KERDAN" "$e" $option < /dev/null 2>&1)
      statut=$?
    fi
    runs=$((runs + 1))
    local quoi="$mode $genre $option limite ${lim} Kio"
    if [ "$statut" = 0 ]; then
      complets=$((complets + 1)); par_mode[$mode.complet]=$(( ${par_mode[$mode.complet]:-0} + 1 ))
      identiques "$bac/entree/$genre.MIF" "$bac/ref.MIF" && identiques "$bac/entree/$genre.MID" "$bac/ref.MID" \
        || echouer "$quoi: fin normale mais sorties différentes"
      [ "$mode" = tmpfs ] || [ $(( lim * 1024 )) -ge "$plus_grand" ] || echouer "$quoi: fin normale sous la limite"
      [ "$lim" = "$haut" ] || echouer "$quoi: fin normale sous la plus petite limite suffisante ($haut Kio)"
    elif [ "$statut" = 1 ]; then
      if grep -qF "Erreur de traitement : $DISQUE_PLEIN" <<< "$ecran"; then
        pleins=$((pleins + 1)); par_mode[$mode.plein]=$(( ${par_mode[$mode.plein]:-0} + 1 ))
      elif grep -qzE $'\nErreur système : écriture de ("[^"]*" sur fichier|fin de fichier) impossible\n' <<< "$ecran"; then
        systeme=$((systeme + 1)); par_mode[$mode.systeme]=$(( ${par_mode[$mode.systeme]:-0} + 1 ))
      else
        echouer "$quoi: statut 1 sans le texte attendu: $(tail -3 <<< "$ecran")"
      fi
    else
      echouer "$quoi: statut $statut: $(tail -3 <<< "$ecran")"
    fi
    [ -z "$(travail_restant "$bac/entree")$(travail_restant "$bac/courant")" ] || echouer "$quoi: fichier de travail laissé"
    if [ "$mode" = ulimit ]; then
      for f in "$bac/entree/$genre.MIF" "$bac/entree/$genre.MID"; do
        [ ! -e "$f" ] || [ "$(stat -c %s "$f")" -le $(( lim * 1024 )) ] || echouer "$quoi: $f dépasse la limite"
      done
    fi
    [ "$statut" = 0 ] || [ "$(stat -c %s "$bac/entree/$genre.MIF" 2>/dev/null || echo 0)" -le "$plus_grand" ] || echouer "$quoi: MIF plus long que complet"
    [ "$(md5sum < "$e")" = "$somme" ] || echouer "$quoi: entrée modifiée"
    [ "$(instantane)" = "$avant" ] || echouer "$quoi: fichier touché hors du répertoire de l'entrée"
    [ -z "$(ls -A "$bac/entree" | grep -vxF -e "$genre.e00" -e "$genre.MIF" -e "$genre.MID")" ] \
      || echouer "$quoi: fichier en trop: $(ls -A "$bac/entree")"
    if [ "$mode" = tmpfs ]; then
      rm -f "$bac/entree/$genre.MIF" "$bac/entree/$genre.MID"
      umount "$bac/entree"
      cp "$bac/source.e00" "$e"
    fi
  done
  rm -f "$e" "$bac/entree/$genre.MIF" "$bac/entree/$genre.MID" "$bac/ref.MIF" "$bac/ref.MID" "$bac/source.e00"
}

for m in ulimit tmpfs; do
  if [ "$m" = tmpfs ]; then
    mkdir -p "$bac/essai_montage"
    if ! mount -t tmpfs -o size=64k tmpfs "$bac/essai_montage" 2>/dev/null; then
      echo "disque plein sur tmpfs: pas de montage possible ici (il faut être root), partie sautée"
      break
    fi
    umount "$bac/essai_montage"; rmdir "$bac/essai_montage"
    trap 'umount "$bac/entree" 2>/dev/null; rm -rf "$bac"' EXIT
  fi
  essayer $m mixte 12 30 ""
  essayer $m mixte 12 30 a
  essayer $m lignes 12 30 l
  essayer $m points 40 2 ""
  echo "$m: \"$DISQUE_PLEIN\" ${par_mode[$m.plein]:-0}, erreur système d'écriture ${par_mode[$m.systeme]:-0}, fin normale ${par_mode[$m.complet]:-0}"
done

echo "disque plein: $runs exécutions: $pleins \"$DISQUE_PLEIN\", $systeme erreurs système d'écriture, $complets fins normales (à la plus petite limite suffisante), $echecs échecs"
[ "$echecs" = 0 ]
