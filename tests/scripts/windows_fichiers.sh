#!/usr/bin/env bash
# The Windows programs under Wine keep the user's files as the Linux program
# does:
#  - kerdan.exe refuses an output that is the input or the other output
#    (symbolic or hard link: the file identity of the system), asks every
#    question before it empties anything, and leaves the folder as it was
#    after a no or an output that cannot be opened; its texts are those of
#    the Linux program in the console's code page;
#  - kerdan.exe creates its work files exclusively: a name taken while it
#    waits at the question is skipped; runs started together in one folder
#    give the outputs of runs alone;
#  - kerdwin.exe converts while kerdan.exe waits in the same folder with the
#    same work-file names chosen: both give the outputs of runs alone; and it
#    refuses an output linked to its input with the processing-error box,
#    then ends with status 1, the input untouched.
# WINDOWS_TOURS: rounds of three kerdan.exe at once (default 4).
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
TOURS=${WINDOWS_TOURS:-4}
ECHANTILLON="$KERDAN_SOURCES/samples/testpoly.e00"
GENERER="$KERDAN_SOURCES/build/tools/generer_e00"
[[ -x "$GENERER" ]] || echec "generer_e00 absent : $GENERER"

etat_du_dossier() {
  (cd "$1" && find . -mindepth 1 -printf '%p %y %l %n\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}
vider_essai() { find "$ESSAI" -mindepth 1 -delete; }

# ---- kerdan.exe: links, questions and outputs that cannot be opened, each
# set up the same way for the Linux program and for kerdan.exe.
# name | option | keys | set-up
while IFS='|' read -r nom option touches preparation; do
  vider_essai
  linux="$TRAVAIL/linux-cas"
  rm -rf "$linux"; mkdir "$linux"
  for rep in "$linux" "$ESSAI"; do
    cp "$ECHANTILLON" "$rep/roads.e00"
    (cd "$rep" && eval "$preparation")
  done
  avant=$(etat_du_dossier "$ESSAI")
  printf "$touches" >"$TRAVAIL/touches"
  set +e
  # shellcheck disable=SC2086
  (cd "$linux" && "$KERDAN" roads.e00 $option <"$TRAVAIL/touches" >"$TRAVAIL/linux.ecran" 2>&1)
  statut_linux=$?
  # shellcheck disable=SC2086
  (cd "$ESSAI" && wine "$KERDAN_EXE" roads.e00 $option <"$TRAVAIL/touches" >"$TRAVAIL/exe.ecran" 2>/dev/null)
  statut=$?
  set -e
  [[ $statut == 1 && $statut_linux == 1 ]] || echec "$nom : statuts $statut (kerdan.exe) et $statut_linux (Linux)"
  iconv -f UTF-8 -t CP850 "$TRAVAIL/linux.ecran" >"$TRAVAIL/attendu"
  [[ -s "$TRAVAIL/attendu" ]] || echec "$nom : pas de texte"
  identiques "$TRAVAIL/exe.ecran" "$TRAVAIL/attendu" || {
    diff <(od -c "$TRAVAIL/attendu") <(od -c "$TRAVAIL/exe.ecran") | head -10 >&2
    echec "$nom : texte de kerdan.exe"
  }
  [[ "$(etat_du_dossier "$ESSAI")" == "$avant" ]] || echec "$nom : le dossier a changé"
done <<'FIN'
MIF lien symbolique vers l'entrée||oo|ln -s roads.e00 roads.MIF
MIF lien physique vers l'entrée|a|oo|ln roads.e00 roads.MIF
MID lien physique vers l'entrée||oo|printf 'ancien MIF' >roads.MIF; ln roads.e00 roads.MID
MID lien physique vers le MIF||oo|printf 'ancien MIF' >roads.MIF; ln roads.MIF roads.MID
oui puis non||on|printf 'ancien MIF' >roads.MIF; printf 'ancien MID' >roads.MID
MID pris par un répertoire||o|printf 'ancien MIF' >roads.MIF; mkdir roads.MID
MIF absent, MID répertoire|||mkdir roads.MID
FIN

# ---- kerdan.exe: a work-file name taken while it waits at the question.
vider_essai
mkdir "$TRAVAIL/seul"
cp "$ECHANTILLON" "$TRAVAIL/seul/roads.e00"
printf 'ancien MIF' >"$TRAVAIL/seul/roads.MIF"
(cd "$TRAVAIL/seul" && printf 'o' | "$KERDAN" roads.e00 >ecran) || echec "kerdan Linux sur roads.e00"
iconv -f UTF-8 -t CP850 "$TRAVAIL/seul/ecran" >"$TRAVAIL/seul/ecran.850"
A_MOI="à une autre conversion"
mkfifo "$TRAVAIL/touches.fifo"
# kerdan.exe at its question in $ESSAI, its keys on a named pipe (fd 3).
lancer_a_la_question() {
  cp "$ECHANTILLON" "$ESSAI/roads.e00"
  printf 'ancien MIF' >"$ESSAI/roads.MIF"
  (cd "$ESSAI" && exec wine "$KERDAN_EXE" roads.e00 <"$TRAVAIL/touches.fifo" >"$TRAVAIL/a.ecran" 2>/dev/null) &
  PID_A=$!
  exec 3>"$TRAVAIL/touches.fifo"
  attendre 60 "la question de kerdan.exe" grep -q "roads.MIF" "$TRAVAIL/a.ecran"
}
repondre_oui() {
  printf 'o' >&3
  exec 3>&-
  finir_a "$1"
}
finir_a() {
  local s=0
  wait "$PID_A" || s=$?
  [[ $s == 0 ]] || echec "$1 : kerdan.exe, statut $s"
  identiques "$TRAVAIL/a.ecran" "$TRAVAIL/seul/ecran.850" || echec "$1 : texte de kerdan.exe"
  for ext in MIF MID; do
    identiques "$ESSAI/roads.$ext" "$TRAVAIL/seul/roads.$ext" || echec "$1 : roads.$ext diffère d'une conversion seule"
  done
}
lancer_a_la_question
printf '%s' "$A_MOI" >"$ESSAI/TMP1.\$\$\$"
repondre_oui "nom pris pendant la question"
[[ "$(cat "$ESSAI/TMP1.\$\$\$")" == "$A_MOI" ]] || echec "le TMP1.\$\$\$ d'une autre conversion a changé"
[[ "$(cd "$ESSAI" && ls | tr '\n' ' ')" == 'TMP1.$$$ roads.MID roads.MIF roads.e00 ' ]] ||
  echec "fichiers : $(ls "$ESSAI")"

# ---- kerdan.exe: rounds of three runs at once in one folder.
"$GENERER" polygones 12 "$TRAVAIL/grand.e00" >/dev/null 2>&1
"$GENERER" lignes 6 "$TRAVAIL/lignes.e00" >/dev/null 2>&1
executions=0
for source in "$TRAVAIL/grand.e00" "$TRAVAIL/lignes.e00" "$KERDAN_CORPUS/rarcinfo/derived/wetlands.e00"; do
  [[ -s "$source" ]] || echec "fichier absent : $source"
  rm -rf "$TRAVAIL/seuls"; mkdir "$TRAVAIL/seuls"
  for i in 0 1 2; do
    cp "$source" "$TRAVAIL/seuls/c$i.e00"
    (cd "$TRAVAIL/seuls" && "$KERDAN" "c$i.e00" </dev/null >/dev/null) || echec "kerdan Linux sur $source"
  done
  for ((tour = 1; tour <= TOURS; tour++)); do
    vider_essai
    for i in 0 1 2; do cp "$source" "$ESSAI/c$i.e00"; done
    pids=()
    for i in 0 1 2; do
      (cd "$ESSAI" && exec wine "$KERDAN_EXE" "c$i.e00" </dev/null >"$TRAVAIL/ecran_c$i.txt" 2>&1) &
      pids+=($!)
    done
    for i in 0 1 2; do
      s=0
      wait "${pids[i]}" || s=$?
      [[ $s == 0 ]] || echec "$(basename "$source"), tour $tour : c$i, statut $s ; ce qu'il a dit : $(tail -c 400 "$TRAVAIL/ecran_c$i.txt")"
      for ext in MIF MID; do
        identiques "$ESSAI/c$i.$ext" "$TRAVAIL/seuls/c$i.$ext" ||
          echec "$(basename "$source"), tour $tour : c$i.$ext diffère d'une conversion seule"
      done
      executions=$((executions + 1))
    done
    ! compgen -G "$ESSAI/TMP*" >/dev/null || echec "fichiers de travail restés : $(ls "$ESSAI")"
  done
done

# ---- kerdwin.exe beside kerdan.exe waiting at its question: kerdwin takes
# the work-file names that kerdan.exe had chosen; kerdan.exe, answered as
# soon as they exist (while kerdwin works), takes others.
vider_essai
"$GENERER" polygones 40 "$TRAVAIL/grand.e00" >/dev/null 2>&1
cp "$TRAVAIL/grand.e00" "$ESSAI/grand.e00"
rm -rf "$TRAVAIL/linux"
sorties_linux "$TRAVAIL/grand.e00" "$TRAVAIL/linux"
lancer_kerdwin
lancer_a_la_question
(
  for ((n = 0; n < 60000; n++)); do
    if compgen -G "$ESSAI/TMP*" >/dev/null; then
      touch "$TRAVAIL/travail_vu"
      break
    fi
    sleep 0.002
  done
  printf 'o' >&3
) &
GUETTEUR=$!
exec 3>&-
ouvrir 'C:\essai\grand.e00'
wait "$GUETTEUR"
[[ -e "$TRAVAIL/travail_vu" ]] || echec "kerdwin.exe n'a pas créé de fichier de travail"
finir_a "kerdan.exe à côté de kerdwin.exe"
memes_sorties_grand() {
  identiques "$ESSAI/grand.MIF" "$TRAVAIL/linux/grand.MIF" && identiques "$ESSAI/grand.MID" "$TRAVAIL/linux/grand.MID"
}
# The generated values hold commas: the warning comes at the end of the run.
repondre '^Avertissement$'
attendre 120 "les sorties de grand.e00 par kerdwin.exe" memes_sorties_grand
absente '^(Remarque|Avertissement|Erreur.*)$' || echec "une boîte inattendue"
! compgen -G "$ESSAI/TMP*" >/dev/null || echec "fichiers de travail restés : $(ls "$ESSAI")"

# ---- kerdwin.exe: a MIF linked to the input is refused, the input stays.
vider_essai
cp "$ECHANTILLON" "$ESSAI/roads.e00"
ln "$ESSAI/roads.e00" "$ESSAI/roads.MIF"
avant=$(etat_du_dossier "$ESSAI")
ouvrir 'C:\essai\roads.e00'
repondre '^Erreur de traitement$'
statut=$(attendre_fin_kerdwin 60)
[[ "$statut" == 1 ]] || echec "kerdwin.exe, MIF lien vers l'entrée : statut $statut au lieu de 1"
[[ "$(etat_du_dossier "$ESSAI")" == "$avant" ]] || echec "kerdwin.exe, MIF lien vers l'entrée : le dossier a changé"

echo "fichiers : bon, $executions conversions de kerdan.exe par trois à la fois (${SECONDS} s)"
