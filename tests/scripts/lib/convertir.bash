# convertir_sous NOM FICHIER DOSSIER ARGS...: FICHIER copied as NOM into a
# fresh DOSSIER and converted there by $KERDAN with ARGS, no standard input;
# its screen with the percentages as N, its status and the files left go
# into DOSSIER.txt (the screen as it stands stays in DOSSIER/ecran.txt).
convertir_sous() {
  local nom=$1 fichier=$2 dossier=$3
  shift 3
  rm -rf "$dossier"
  mkdir -p "$dossier"
  cp "$fichier" "$dossier/$nom"
  local statut=0
  (cd "$dossier" && "$KERDAN" "$nom" "$@" </dev/null >ecran.txt 2>&1) || statut=$?
  {
    echo "statut $statut"
    sed -E 's/ *[0-9]+ %/ N %/g' "$dossier/ecran.txt"
    (cd "$dossier" && ls | grep -v ecran.txt)
  } >"$dossier.txt"
}
