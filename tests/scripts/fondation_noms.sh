#!/usr/bin/env bash
# The five names of a run, seen from the files left on disk: outputs beside
# the input (the path is the argument up to its last '/'), the base name
# taken whole up to its first dot, the input opened by the name as typed;
# refused extensions and the missing input create nothing; the overwrite
# question is asked for non-empty outputs only, never with option "?".
source "$(dirname "$0")/lib/fondation_commun.bash"
ATTENDU="$RACINE_TESTS/attendu"

# argument | input file to create | files expected after a normal run
while IFS='|' read -r argument entree fichiers; do
  CAS="noms de '$argument'"
  nouveau_cas noms
  mkdir -p "$REP/$(dirname "$entree")"
  cp "$ECHANTILLON" "$REP/$entree"
  executer "$argument"
  attendu_statut 0; sans_erreurs; attendu_fichiers "$fichiers"
done <<'FIN'
d/ROADS.E00|d/ROADS.E00|d/ROADS.E00 d/ROADS.MID d/ROADS.MIF 
ROADS|ROADS|ROADS ROADS.MID ROADS.MIF 
roads.e00|roads.e00|roads.MID roads.MIF roads.e00 
./d/e/roads.e00|d/e/roads.e00|d/e/roads.MID d/e/roads.MIF d/e/roads.e00 
d.x/ROADS|d.x/ROADS|d.x/ROADS d.x/ROADS.MID d.x/ROADS.MIF 
A:ROADS.E00|A:ROADS.E00|A:ROADS.E00 A:ROADS.MID A:ROADS.MIF 
LONGFILENAME.E00|LONGFILENAME.E00|LONGFILENAME.E00 LONGFILENAME.MID LONGFILENAME.MIF 
valencia_single.e00|valencia_single.e00|valencia_single.MID valencia_single.MIF valencia_single.e00 
testpoint.e00|testpoint.e00|testpoint.MID testpoint.MIF testpoint.e00 
a.b.c|a.b.c|a.MID a.MIF a.b.c 
roads.e0|roads.e0|roads.MID roads.MIF roads.e0 
roads.|roads.|roads. roads.MID roads.MIF 
FIN

# Refused names: the processing error, status 1, nothing created or changed.
while IFS='|' read -r argument texte; do
  CAS="nom refusé '$argument'"
  nouveau_cas refus
  printf 'contenu' >"$REP/$argument"
  executer "$argument"
  printf '\nErreur de traitement : %s\n' "$texte" >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs
  attendu_fichiers "$argument "; attendu_contenu "$argument" "contenu"
done <<'FIN'
ROADS.MIF|l'extension du fichier ARC/INFO ne doit pas être .MIF
roads.mid|l'extension du fichier ARC/INFO ne doit pas être .MID
roads.Mif|l'extension du fichier ARC/INFO ne doit pas être .MIF
ROADS.E000|longueur de l'extension du nom du fichier trop longue
a.b.cd|longueur de l'extension du nom du fichier trop longue
roads.mif.e00|longueur de l'extension du nom du fichier trop longue
FIN

CAS="entrée absente"
nouveau_cas absente
executer absent.e00
printf '\nErreur système : ouverture du fichier "absent.e00" impossible\n' >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
for option in a '?' r; do
  executer d/absent.e00 "$option"
  printf '\nErreur système : ouverture du fichier "d/absent.e00" impossible\n' >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
done

# A directory given as the input: it cannot be opened as a file.
CAS="répertoire en entrée"
nouveau_cas repertoire
mkdir "$REP/d.e00"
executer d.e00
printf '\nErreur système : ouverture du fichier "d.e00" impossible\n' >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""

# A name far longer than any message: every text is cut, nothing overflows.
CAS="nom très long"
nouveau_cas long
long=$(printf 'n%.0s' {1..250})
executer "$long.e00"
# The text "ouverture du fichier \"nnn...\"" is cut at 245 bytes, then the
# framed message too: 19 bytes of "\nErreur système : " (è takes 2), 22 of
# the text's head, 204 of the name; the run's display then ends its line.
printf '\nErreur système : ouverture du fichier "%s\n' "${long:0:204}" >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""

# With option "?" no output is created or asked about, even when present.
CAS="option ? sans sortie"
nouveau_cas analyse
cp "$ECHANTILLON" "$REP/roads.e00"
printf 'ancien MIF' >"$REP/roads.MIF"
printf 'ancien MID' >"$REP/roads.MID"
executer roads.e00 '?'
attendu_statut 0; sans_erreurs
attendu_fichiers "roads.MID roads.MIF roads.e00 "
attendu_contenu roads.MIF "ancien MIF"; attendu_contenu roads.MID "ancien MID"
grep -q "existe déjà" "$SORTIE" && echec "a question was asked"

# Existing empty outputs are replaced without a question (with the end of
# input, a question would have answered no).
CAS="sorties vides remplacées"
nouveau_cas vides
cp "$ECHANTILLON" "$REP/roads.e00"
: >"$REP/roads.MIF"
: >"$REP/roads.MID"
executer roads.e00
attendu_statut 0; sans_erreurs
grep -q "existe déjà" "$SORTIE" && echec "a question was asked"
[[ -s "$REP/roads.MIF" && -s "$REP/roads.MID" ]] || echec "outputs not written"

# Yes for the MIF file, then no for the MID file: the MIF file is already
# emptied, the MID file untouched, no work file left, status 1.
CAS="oui puis non"
nouveau_cas oui-non
cp "$ECHANTILLON" "$REP/roads.e00"
printf 'ancien MIF' >"$REP/roads.MIF"
printf 'ancien MID' >"$REP/roads.MID"
printf 'on' >"$RACINE_TESTS/touches"
ENTREE="$RACINE_TESTS/touches" executer roads.e00
printf '"roads.MIF" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : oui\n"roads.MID" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : non\n' >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs
attendu_fichiers "roads.MID roads.MIF roads.e00 "
attendu_vide roads.MIF; attendu_contenu roads.MID "ancien MID"

fin_des_tests
