#!/usr/bin/env bash
# Several conversions at once in one folder, as xargs -P, GNU parallel or two
# windows start them: each run's work files are its own, so every output is
# byte for byte the one that the run gives alone, every time.
#  - A work-file name taken after the run chose it (while the run waits at
#    the overwrite question, another run creates it): the run goes on with
#    the next number and never empties the other's file.
#  - Rounds of 3 and 4 runs started together, on real files and on
#    generated coverages large enough that the runs overlap.
# PARALLELES_TOURS: rounds of each size for each input (default 10; 3 in
# the sanitizer build, with 2 MB generated coverages in place of 10 MB).
source "$(dirname "$0")/lib/fondation_commun.bash"
: "${KERDAN_CORPUS:?KERDAN_CORPUS must name the real E00 files}"
: "${KERDAN_BUILD:?KERDAN_BUILD must name the build tree}"
GENERER="$KERDAN_BUILD/tools/generer_e00"
[[ -x "$GENERER" ]] || { echo "generer_e00 absent: $GENERER"; exit 1; }
TOURS=${PARALLELES_TOURS:-10}
MO=10
# The sanitizer build runs slower: its runs overlap with smaller inputs.
if [[ "${KERDAN_SANITIZE:-OFF}" == ON ]]; then TOURS=${PARALLELES_TOURS:-3}; MO=2; fi
QUESTION='"roads.MIF" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : '
AUTRE="à une autre conversion"

# Waits (bounded) until the command succeeds.
attendre() {
  local n
  for ((n = 0; n < 6000; n++)); do
    "$@" && return 0
    sleep 0.01
  done
  return 1
}
travail_present() { compgen -G "$REP/TMP*" >/dev/null; }
question_posee() { grep -q "existe déjà" "$RACINE_TESTS/sortie.a" 2>/dev/null; }

# The outputs of roads.e00 converted alone after a yes.
nouveau_cas seul
cp "$ECHANTILLON" "$REP/roads.e00"
printf 'ancien MIF' >"$REP/roads.MIF"
printf 'o' >"$RACINE_TESTS/touches"
ENTREE="$RACINE_TESTS/touches" executer roads.e00
for x in MIF MID; do cp "$REP/roads.$x" "$RACINE_TESTS/seul.$x"; done
cp "$SORTIE" "$RACINE_TESTS/seul.ecran"

# Starts roads.e00 in $REP with its keys on a named pipe, held open by the
# shell (descriptor 3) until the test answers.
lancer_a_la_question() {
  cp "$ECHANTILLON" "$REP/roads.e00"
  printf 'ancien MIF' >"$REP/roads.MIF"
  rm -f "$RACINE_TESTS/touches.fifo"
  mkfifo "$RACINE_TESTS/touches.fifo"
  (cd "$REP" && exec "$KERDAN" roads.e00 <"$RACINE_TESTS/touches.fifo" >"$RACINE_TESTS/sortie.a" 2>&1) &
  PID_A=$!
  exec 3>"$RACINE_TESTS/touches.fifo"
  attendre question_posee || echec "the question never came"
}
repondre_oui() {
  printf 'o' >&3
  exec 3>&-
  wait "$PID_A"
  STATUT=$?
  SORTIE="$RACINE_TESTS/sortie.a"
  attendu_statut 0
  attendu_sortie "$RACINE_TESTS/seul.ecran"
  for x in MIF MID; do cmp -s "$REP/roads.$x" "$RACINE_TESTS/seul.$x" || echec "roads.$x differs from the run alone"; done
}

CAS="nom de travail pris pendant la question"
nouveau_cas pris
lancer_a_la_question
printf '%s' "$AUTRE" >"$REP/TMP1.\$\$\$"
repondre_oui
attendu_contenu 'TMP1.$$$' "$AUTRE"
attendu_fichiers 'TMP1.$$$ roads.MID roads.MIF roads.e00 '

# A real second run in the folder while the first waits at its question:
# the second takes the names the first had chosen; the first, answered
# while the second works, takes others.
CAS="deuxième conversion pendant la question"
nouveau_cas deux
"$GENERER" polygones "$MO" "$RACINE_TESTS/grand.e00" >/dev/null 2>&1
mkdir "$RACINE_TESTS/grand-seul"
cp "$RACINE_TESTS/grand.e00" "$RACINE_TESTS/grand-seul/"
(cd "$RACINE_TESTS/grand-seul" && "$KERDAN" grand.e00 </dev/null >ecran)
lancer_a_la_question
cp "$RACINE_TESTS/grand.e00" "$REP/grand.e00"
(cd "$REP" && exec "$KERDAN" grand.e00 </dev/null >"$RACINE_TESTS/sortie.b" 2>&1) &
PID_B=$!
attendre travail_present || echec "the second run made no work file"
repondre_oui
wait "$PID_B"
STATUT=$?
attendu_statut 0
cmp -s "$RACINE_TESTS/sortie.b" "$RACINE_TESTS/grand-seul/ecran" || echec "screen of the second run"
for x in MIF MID; do
  cmp -s "$REP/grand.$x" "$RACINE_TESTS/grand-seul/grand.$x" || echec "grand.$x differs from the run alone"
done
attendu_fichiers "grand.MID grand.MIF grand.e00 roads.MID roads.MIF roads.e00 "

# ---- Rounds of runs started together.
"$GENERER" lignes "$MO" "$RACINE_TESTS/lignes.e00" >/dev/null 2>&1
"$GENERER" points 4 "$RACINE_TESTS/points.e00" >/dev/null 2>&1
sources=("$KERDAN_CORPUS/rarcinfo/derived/valencia_single.e00" "$KERDAN_CORPUS/rarcinfo/derived/wetlands.e00"
  "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" "$KERDAN_CORPUS/gdal-autotest/testpoint.e00"
  "$RACINE_TESTS/grand.e00" "$RACINE_TESTS/lignes.e00" "$RACINE_TESTS/points.e00")
executions=0
for source in "${sources[@]}"; do
  [[ -s "$source" ]] || { echec "input absent: $source"; continue; }
  for taille in 3 4; do
    # Each name converted alone first, in a folder of its own.
    nouveau_cas "seuls"
    for ((i = 0; i < taille; i++)); do
      cp "$source" "$REP/c$i.e00"
      (cd "$REP" && "$KERDAN" "c$i.e00" </dev/null >"ecran$i" 2>&1; echo $? >"statut$i")
    done
    SEULS=$REP
    for ((tour = 1; tour <= TOURS; tour++)); do
      CAS="$(basename "$source"), $taille à la fois, tour $tour"
      nouveau_cas ensemble
      for ((i = 0; i < taille; i++)); do cp "$source" "$REP/c$i.e00"; done
      (
        cd "$REP" || exit 1
        for ((i = 0; i < taille; i++)); do
          "$KERDAN" "c$i.e00" </dev/null >"ecran$i" 2>&1 &
          pids[i]=$!
        done
        for ((i = 0; i < taille; i++)); do
          wait "${pids[i]}"
          echo $? >"statut$i"
        done
      )
      for ((i = 0; i < taille; i++)); do
        executions=$((executions + 1))
        for f in "c$i.MIF" "c$i.MID" "ecran$i" "statut$i"; do
          [[ -s "$SEULS/$f" ]] || { echec "$f empty or absent in the run alone"; continue; }
          cmp -s "$REP/$f" "$SEULS/$f" || echec "$f differs from the run alone"
        done
      done
      ! travail_present || echec "work files left: $(ls "$REP")"
    done
  done
done
echo "$executions conversions lancées par 3 ou 4 à la fois"

fin_des_tests
