#!/usr/bin/env bash
# Nothing is emptied unless the run goes on: every overwrite question comes
# first, then every output is opened, and only then are they emptied. A no,
# an output that cannot be opened, or an output that is the input (or the
# other output) through a link, leaves every file of the folder exactly as it
# was, with the texts of the refusal and status 1.
source "$(dirname "$0")/lib/fondation_commun.bash"
ATTENDU="$RACINE_TESTS/attendu"
q() { printf '"%s" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : %s\n' "$1" "$2"; }
ouverture() { printf '\nErreur système : ouverture du fichier "%s" impossible\n' "$1"; }
confondu() { printf '\nErreur de traitement : le fichier "%s" est le fichier %s lui-même\n' "$1" "$2"; }

# Every name of the folder with its kind, link target and bytes.
etat_du_dossier() {
  (cd "$REP" && find . -mindepth 1 -printf '%p %y %l %n\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}

# name | option | keys | set-up (run in the folder, beside roads.e00) | expected text
while IFS='|' read -r nom option touches preparation texte; do
  CAS="$nom${option:+, option $option}"
  nouveau_cas sorties
  cp "$ECHANTILLON" "$REP/roads.e00"
  (cd "$REP" && eval "$preparation")
  avant=$(etat_du_dossier)
  printf "$touches" >"$RACINE_TESTS/touches"
  # shellcheck disable=SC2086
  ENTREE="$RACINE_TESTS/touches" executer roads.e00 $option
  eval "$texte" >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs
  [[ "$(etat_du_dossier)" == "$avant" ]] || { echec "the folder changed:"; diff <(echo "$avant") <(etat_du_dossier) | head; }
done <<'FIN'
oui puis non||on|printf 'ancien MIF' >roads.MIF; printf 'ancien MID' >roads.MID|q roads.MIF oui; q roads.MID non
oui puis non|a|on|printf 'ancien MIF' >roads.MIF; printf 'ancien MID' >roads.MID|q roads.MIF oui; q roads.MID non
non au MIF|r|no|printf 'ancien MIF' >roads.MIF; printf 'ancien MID' >roads.MID|q roads.MIF non
MID vide, non au MIF||n|printf 'ancien MIF' >roads.MIF; : >roads.MID|q roads.MIF non
MID pris par un répertoire||o|printf 'ancien MIF' >roads.MIF; mkdir roads.MID|q roads.MIF oui; ouverture roads.MID
MIF absent, MID répertoire|||mkdir roads.MID|ouverture roads.MID
MIF absent, MID répertoire|a||mkdir roads.MID|ouverture roads.MID
MIF répertoire, MID absent|||mkdir roads.MIF|ouverture roads.MIF
MID lien vers un dossier absent||o|printf 'ancien MIF' >roads.MIF; ln -s absent/roads.MID roads.MID|q roads.MIF oui; ouverture roads.MID
MIF lien symbolique vers l'entrée||oo|ln -s roads.e00 roads.MIF|confondu roads.MIF ARC/INFO
MIF lien physique vers l'entrée|a|oo|ln roads.e00 roads.MIF|confondu roads.MIF ARC/INFO
MID lien symbolique vers l'entrée||oo|printf 'ancien MIF' >roads.MIF; ln -s roads.e00 roads.MID|confondu roads.MID ARC/INFO
MID lien physique vers l'entrée|r|oo|ln roads.e00 roads.MID|confondu roads.MID ARC/INFO
MIF lien par un autre chemin||oo|mkdir d; ln -s ../roads.e00 d/x; ln -s d/x roads.MIF|confondu roads.MIF ARC/INFO
MID lien physique vers le MIF||oo|printf 'ancien MIF' >roads.MIF; ln roads.MIF roads.MID|confondu roads.MID '"roads.MIF"'
MID lien symbolique vers le MIF|a|oo|printf 'ancien MIF' >roads.MIF; ln -s roads.MIF roads.MID|confondu roads.MID '"roads.MIF"'
MIF et MID liens vers un même fichier||oo|printf 'autre' >autre; ln -s autre roads.MIF; ln autre roads.MID|confondu roads.MID '"roads.MIF"'
FIN

# The same refusal when the input is named through a folder: the names are
# those of the messages, the link is seen whatever its form.
CAS="entrée dans un dossier, MIF lien vers elle"
nouveau_cas dossier
mkdir "$REP/d"
cp "$ECHANTILLON" "$REP/d/roads.e00"
ln "$REP/d/roads.e00" "$REP/d/roads.MIF"
avant=$(etat_du_dossier)
printf 'oo' >"$RACINE_TESTS/touches"
ENTREE="$RACINE_TESTS/touches" executer d/roads.e00
confondu d/roads.MIF ARC/INFO >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs
[[ "$(etat_du_dossier)" == "$avant" ]] || echec "the folder changed"

# A yes to both questions: both replaced, the run converts as without them.
CAS="oui et oui"
nouveau_cas reference
cp "$ECHANTILLON" "$REP/roads.e00"
executer roads.e00
cp "$REP/roads.MIF" "$RACINE_TESTS/ref.MIF"; cp "$REP/roads.MID" "$RACINE_TESTS/ref.MID"
cp "$SORTIE" "$RACINE_TESTS/ref.ecran"
nouveau_cas oui-oui
cp "$ECHANTILLON" "$REP/roads.e00"
printf 'ancien MIF' >"$REP/roads.MIF"; printf 'ancien MID' >"$REP/roads.MID"
printf 'oo' >"$RACINE_TESTS/touches"
ENTREE="$RACINE_TESTS/touches" executer roads.e00
{ q roads.MIF oui; q roads.MID oui; cat "$RACINE_TESTS/ref.ecran"; } >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 0; sans_erreurs
cmp -s "$REP/roads.MIF" "$RACINE_TESTS/ref.MIF" && cmp -s "$REP/roads.MID" "$RACINE_TESTS/ref.MID" ||
  echec "outputs differ from a run without questions"
attendu_fichiers "roads.MID roads.MIF roads.e00 "

fin_des_tests
