#!/usr/bin/env bash
# Bad inputs, odd names and the overwrite question, each run in a sandbox:
# the whole screen is compared with the text the rules give (open failures,
# the question), the input must stay as it was, nothing outside the input's
# directory may change, no work file may stay, and an existing output may
# change only after a yes. Cases that need an unprivileged user run as
# "nobody" (setpriv); without setpriv they are skipped with a note.
set -u
source "$(dirname "$0")/fautes_commun.inc"
nouveau_bac
# Scratch files of the test itself, away from the watched tree.
notes=$(mktemp -d "${TMPDIR:-/tmp}/kerdan-notes-XXXXXX")
trap 'rm -rf "$bac" "$notes"' EXIT
E="$bac/entree"
cd "$bac/courant"
"$GENERER" grille mixte 3 3 "$notes/modele.e00"
cas=0
sans_privilege=()
if command -v setpriv > /dev/null && [ "$(id -u)" = 0 ] && id nobody > /dev/null 2>&1; then
  # Without the faked clock: its shared memory belongs to root, and these
  # runs only look at what another user may open.
  sans_privilege=(env -u LD_PRELOAD -u FAKETIME -u FAKETIME_SHARED setpriv --reuid=nobody --regid=nogroup
    --clear-groups)
  chmod 755 "$bac" "$E" "$bac/courant"
fi

# verifier NAME EXPECTED_STATUS EXPECTED_SCREEN(or "") [stdin] -- the program on "$E/NAME" (or NAME
# when it starts with / or ~), with the checks of every case.
lancer() {  # qui statut_attendu ecran_attendu entree_clavier argument...
  # The expected screen ends with a "." that is not part of it (so that
  # command substitution keeps its last line end).
  local qui=$1 statut_attendu=$2 attendu=${3%.} clavier=$4; shift 4
  local avant; avant=$(instantane)
  local sommes; sommes=$(cd "$E" && find . -maxdepth 1 -type f ! -name '*.MIF' ! -name '*.MID' -print0 | sort -z | xargs -0 -r md5sum)
  local prefixe=()
  [ "$qui" = nobody ] && prefixe=("${sans_privilege[@]}")
  printf '%s' "$clavier" | timeout 20 "${prefixe[@]}" "$KERDAN" "$@" > "$notes/ecran" 2>&1
  local statut=$?
  cas=$((cas + 1))
  local quoi="cas $cas ($(printf '%q ' "$@" | cut -c1-80))"
  [ "$statut" = "$statut_attendu" ] || echouer "$quoi: statut $statut, attendu $statut_attendu: $(tail -c 300 "$notes/ecran")"
  if [ -n "$attendu" ]; then
    printf '%s' "$attendu" | cmp -s - "$notes/ecran" || echouer "$quoi: écran $(od -c "$notes/ecran" | head -5) ; attendu $(printf '%s' "$attendu" | od -c | head -5)"
  fi
  [ "$(instantane)" = "$avant" ] || echouer "$quoi: fichier touché hors du répertoire de l'entrée"
  [ "$(cd "$E" && find . -maxdepth 1 -type f ! -name '*.MIF' ! -name '*.MID' -print0 | sort -z | xargs -0 -r md5sum)" = "$sommes" ] \
    || echouer "$quoi: un fichier du répertoire de l'entrée a changé"
  [ -z "$(travail_restant "$E")$(travail_restant "$bac/courant")" ] || echouer "$quoi: fichier de travail laissé"
  # The long-name cases keep their input in a subdirectory.
  [ -z "$(find "$E" -name 'TMP*.$$$' ! -path "$E/pris/TMP1.\$\$\$" | head -1)" ] || echouer "$quoi: fichier de travail laissé (sous-répertoire)"
}
ouverture() { printf '\nErreur système : ouverture du fichier "%s" impossible\n.' "$1"; }

# ---- Inputs that are not readable regular files.
mkdir "$E/rep.e00"
lancer root 1 "$(ouverture "$E/rep.e00")" "" "$E/rep.e00"
mkfifo "$E/tube.e00"
lancer root 1 "$(ouverture "$E/tube.e00")" "" "$E/tube.e00"
# A named pipe that has a writer: still no regular file, and no wait.
(exec 3<> "$E/tube.e00"; sleep 3) &
sleep 0.2
lancer root 1 "$(ouverture "$E/tube.e00")" "" "$E/tube.e00"
wait
lancer root 1 "$(ouverture /dev/null)" "" /dev/null
lancer root 1 "$(ouverture "$E/absent.e00")" "" "$E/absent.e00"
lancer root 1 "$(ouverture "$E/absent/x.e00")" "" "$E/absent/x.e00"
ln -s "$E/rep.e00" "$E/lien_rep.e00"
lancer root 1 "$(ouverture "$E/lien_rep.e00")" "" "$E/lien_rep.e00"
: > "$E/vide.e00"
lancer root 1 "" "" "$E/vide.e00"
grep -qF 'Erreur de traitement : le mot "EXP" est introuvable dans le fichier ARC/INFO' "$notes/ecran" || echouer "vide: $(cat "$notes/ecran")"
rm -f "$E"/vide.MI?
if [ ${#sans_privilege[@]} -gt 0 ]; then
  cp "$notes/modele.e00" "$E/secret.e00"; chmod 600 "$E/secret.e00"
  lancer nobody 1 "$(ouverture "$E/secret.e00")" "" "$E/secret.e00"
  # The input readable, its directory not writable: the MIF cannot be made.
  mkdir "$E/lecture_seule"; cp "$notes/modele.e00" "$E/lecture_seule/ls.e00"; chmod 555 "$E/lecture_seule"
  lancer nobody 1 "$(ouverture "$E/lecture_seule/ls.MIF")" "" "$E/lecture_seule/ls.e00"
  [ "$(ls "$E/lecture_seule")" = ls.e00 ] || echouer "lecture seule: $(ls "$E/lecture_seule")"
  chmod 755 "$E/lecture_seule"
else
  echo "note: pas de setpriv ou pas root: fichier illisible et répertoire en lecture seule non essayés"
fi
# An output name taken by a directory: refused at the open, the directory kept.
mkdir -p "$E/sortie_rep"; cp "$notes/modele.e00" "$E/sortie_rep/s.e00"; mkdir "$E/sortie_rep/s.MIF"; touch "$E/sortie_rep/s.MIF/dedans"
lancer root 1 "$(ouverture "$E/sortie_rep/s.MIF")" "" "$E/sortie_rep/s.e00"
[ -e "$E/sortie_rep/s.MIF/dedans" ] || echouer "répertoire de sortie vidé"
# A work-file name already taken beside the input is left alone.
mkdir -p "$E/pris"; cp "$notes/modele.e00" "$E/pris/p.e00"; echo "à moi" > "$E/pris/TMP1.\$\$\$"
(cd "$E/pris" && lancer root 0 "" "" p.e00)
[ "$(cat "$E/pris/TMP1.\$\$\$")" = "à moi" ] || echouer "TMP1.\$\$\$ de l'utilisateur changé"
[ "$(ls "$E/pris" | sort | tr '\n' ' ')" = "TMP1.\$\$\$ p.MID p.MIF p.e00 " ] || echouer "pris: $(ls "$E/pris")"

# ---- An input that goes away or shrinks while it is converted. Removed or
# replaced: the open file stays readable, so the run ends normally with the
# same outputs (or, before the open, with the open failure or the refusal of
# the replacement). Emptied in place: the run ends on the missing data
# (status 1 and a processing error) unless it had already read it all. Never a crash, never a work file.
"$GENERER" grille mixte 40 30 "$notes/grand.e00"
mkdir "$E/part"
cp "$notes/grand.e00" "$E/part/g.e00"
debut=$(date +%s.%N)
(cd "$bac/courant" && "$KERDAN" "$E/part/g.e00" < /dev/null > /dev/null 2>&1) || echouer "grand: conversion de référence"
duree=$(awk -v d="$debut" -v f="$(date +%s.%N)" 'BEGIN { print f - d }')
mv "$E/part/g.MIF" "$notes/g.MIF"; mv "$E/part/g.MID" "$notes/g.MID"
disparitions=""
for action in effacer remplacer vider; do
  # Spread over the time of a whole conversion.
  for delai in $(awk -v t="$duree" 'BEGIN { for (i = 0; i < 10; i++) printf "%.4f ", t * i / 10 }'); do
    cp "$notes/grand.e00" "$E/part/g.e00"
    rm -f "$E/part/g.MIF" "$E/part/g.MID"
    avant=$(instantane)
    "$KERDAN" "$E/part/g.e00" < /dev/null > "$notes/ecran" 2>&1 &
    pid=$!
    sleep "$delai"
    case $action in
      effacer) rm -f "$E/part/g.e00" ;;
      remplacer) printf 'EXP  0 /AUTRE\nEOS\n' > "$notes/autre.e00"; mv "$notes/autre.e00" "$E/part/g.e00" ;;
      vider) : > "$E/part/g.e00" ;;
    esac
    wait $pid
    statut=$?
    cas=$((cas + 1))
    quoi="cas $cas (entrée $action après $delai s)"
    if [ "$statut" = 0 ]; then
      identiques "$E/part/g.MIF" "$notes/g.MIF" && identiques "$E/part/g.MID" "$notes/g.MID" || echouer "$quoi: statut 0, sorties différentes"
      disparitions="$disparitions $action:0"
    elif [ "$statut" = 1 ]; then
      if grep -qF "Erreur système : ouverture du fichier \"$E/part/g.e00\" impossible" "$notes/ecran"; then
        disparitions="$disparitions $action:ouverture"
      elif [ "$action" != effacer ] && grep -qF "Erreur de traitement : " "$notes/ecran"; then
        # Emptied, or replaced before the open: what is read is refused.
        disparitions="$disparitions $action:$(grep -aoE 'Erreur de traitement : [^"]{0,40}' "$notes/ecran" | head -1 | tr ' ' _)"
      else
        echouer "$quoi: statut 1: $(tail -c 200 "$notes/ecran")"
      fi
    else
      echouer "$quoi: statut $statut: $(tail -c 200 "$notes/ecran")"
    fi
    [ -z "$(travail_restant "$E/part")$(travail_restant "$bac/courant")" ] || echouer "$quoi: fichier de travail laissé"
    [ "$(instantane)" = "$avant" ] || echouer "$quoi: fichier touché hors du répertoire de l'entrée"
  done
done
rm -rf "$E/part"
echo "entrée qui disparaît:$(tr ' ' '\n' <<< "${disparitions# }" | sort | uniq -c | awk '{printf " %s×%s", $1, $2}')"

# ---- A screen that cannot be written: a full device, standard streams
# closed (the outputs must never receive the screen's text).
cp "$notes/modele.e00" "$E/ecran.e00"
for redirection in plein ferme; do
  rm -f "$E/ecran.MIF" "$E/ecran.MID"
  avant=$(instantane)
  if [ $redirection = plein ]; then
    "$KERDAN" "$E/ecran.e00" < /dev/null > /dev/full 2>&1
  else
    "$KERDAN" "$E/ecran.e00" <&- >&- 2>&-
  fi
  statut=$?
  cas=$((cas + 1))
  [ "$statut" = 1 ] || echouer "écran $redirection: statut $statut"
  [ -z "$(travail_restant "$E")$(travail_restant "$bac/courant")" ] || echouer "écran $redirection: fichier de travail laissé"
  [ "$(instantane)" = "$avant" ] || echouer "écran $redirection: fichier touché hors du répertoire de l'entrée"
  for f in "$E/ecran.MIF" "$E/ecran.MID"; do
    [ ! -e "$f" ] || ! grep -qa 'Analyse du fichier' "$f" || echouer "écran $redirection: l'écran écrit dans $f"
  done
done
cmp -s "$E/ecran.e00" "$notes/modele.e00" || echouer "écran: entrée modifiée"
rm -f "$E"/ecran.*

# ---- The overwrite question: an existing output changes only after a yes.
cp "$notes/modele.e00" "$E/q.e00"
lancer root 0 "" "" "$E/q.e00"
cp "$E/q.MIF" "$notes/q.MIF.ref" && cp "$E/q.MID" "$notes/q.MID.ref" || echouer "question: sorties de référence absentes"
question() { printf '"%s" existe déjà. Voulez-vous l'\''effacer (o/n) ? : %s\n.' "$E/q.MIF" "$1"; }
for clavier in "n" "N" "xyz0n" ""; do
  printf 'ancien MIF\r\n' > "$E/q.MIF"; printf 'ancien MID\r\n' > "$E/q.MID"
  lancer root 1 "$(question non)" "$clavier" "$E/q.e00"
  [ "$(cat "$E/q.MIF")" = $'ancien MIF\r' ] && [ "$(cat "$E/q.MID")" = $'ancien MID\r' ] || echouer "touche(s) '$clavier': sortie existante changée"
done
printf 'ancien MIF\r\n' > "$E/q.MIF"; : > "$E/q.MID"
lancer root 0 "" "o" "$E/q.e00"
identiques "$E/q.MIF" "$notes/q.MIF.ref" && identiques "$E/q.MID" "$notes/q.MID.ref" || echouer "oui: sorties non refaites"
head -c 66 "$notes/ecran" | cmp -s - <(question oui | head -c 66) || echouer "oui: question absente: $(head -2 "$notes/ecran")"

# ---- Names: spaces, quotes, % signs, non-ASCII bytes, a line end, a dash.
for nom in 'a b.e00' "l'eau \"x\".e00" '%s%n%d%%.e00' 'été.e00' $'\xff\xfe.e00' $'ligne\nnouvelle.e00' '-x.e00' '%s%s%s%s%s%s%s%s%n'; do
  cp -- "$notes/modele.e00" "$E/$nom"
  lancer root 0 "" "" "$E/$nom"
  base=${nom%%.*}
  identiques "$E/$base.MIF" "$notes/q.MIF.ref" || echouer "$(printf %q "$nom"): MIF absente ou différente"
  grep -qaF "Création du  fichier  " "$notes/ecran" || echouer "$(printf %q "$nom"): écran $(head -c 200 "$notes/ecran")"
  rm -f -- "$E/$nom" "$E/$base.MIF" "$E/$base.MID"
  # The same name, absent: the message holds it as it is, never as a format.
  lancer root 1 "$(ouverture "$E/$nom")" "" "$E/$nom"
done
# An option text with % signs is shown, upper-cased, never read as a format.
lancer root 1 '"%S%N%X%P" paramètre inconnu
.' "" "$E/q.e00" '%s%n%x%p'

# ---- Very long names: over 245 characters, and a few thousand.
long() { printf "%${1}s" "" | tr ' ' "$2"; }
absent=$(long 3000 B).e00
lancer root 1 "" "" "$E/$absent"
attendu=$(ouverture "$E/$absent" | head -c 245; printf .)
# Cut at 245 bytes: no "impossible", and the end of the program's line.
printf '%s\n' "${attendu%.}" | cmp -s - "$notes/ecran" || echouer "nom de 3000: $(wc -c < "$notes/ecran") octets: $(tail -c 80 "$notes/ecran")"
absent=$(long 100000 C)
lancer root 1 "" "" "$E/$absent"
[ "$(wc -c < "$notes/ecran")" = 246 ] || echouer "nom de 100000: $(wc -c < "$notes/ecran") octets"
# A cut that would fall inside a character: the whole character goes.
absent=$(long 20 D)$(long 200 . | sed 's/\./é/g')
lancer root 1 "" "" "$E/$absent"
iconv -f UTF-8 -t UTF-8 "$notes/ecran" > /dev/null 2>&1 || echouer "coupure au milieu d'un caractère: $(tail -c 12 "$notes/ecran" | od -c | head -2)"
[ "$(wc -c < "$notes/ecran")" -le 246 ] || echouer "nom accentué: $(wc -c < "$notes/ecran") octets"
# Existing files under long paths (200-character names, 2800-character path).
chemin=$E
for i in $(seq 1 14); do chemin="$chemin/$(long 199 R)"; done
mkdir -p "$chemin"
f=$(long 200 N)
cp "$notes/modele.e00" "$chemin/$f.e00"
lancer root 0 "" "" "$chemin/$f.e00"
identiques "$chemin/$f.MIF" "$notes/q.MIF.ref" || echouer "chemin long: MIF absente ou différente"
(cd "$chemin" && lancer root 0 "" "" "$f.e00" 2>/dev/null) < /dev/null
rm -f "$chemin/$f.MIF" "$chemin/$f.MID"
printf 'x\r\n' > "$chemin/$f.MIF"
lancer root 1 "" "" "$chemin/$f.e00"
q=$(printf '"%s" existe déjà. Voulez-vous l'\''effacer (o/n) ? : ' "$chemin/$f.MIF" | head -c 245)
printf '%snon\n' "$q" | cmp -s - "$notes/ecran" || echouer "question coupée: $(head -c 60 "$notes/ecran")...$(tail -c 60 "$notes/ecran")"

echo "entrées et noms: $cas exécutions, $echecs échecs"
[ "$echecs" = 0 ]
