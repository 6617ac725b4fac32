# Shared by the fondation_*.sh tests: a scratch directory per case, one run
# of $KERDAN with its standard output, status and error output kept, and
# byte-for-byte comparisons that count failures.
set -u
: "${KERDAN:?KERDAN must name the kerdan program}"
ICI_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ICI_LIB
SOURCES=${KERDAN_SOURCES:-$(cd "$ICI_LIB/../../.." && pwd)}
ECHANTILLON="$SOURCES/samples/testpoly.e00"
RACINE_TESTS=$(mktemp -d "${TMPDIR:-/tmp}/kerdan-fondation.XXXXXX")
trap 'rm -rf "$RACINE_TESTS"' EXIT
ECHECS=0
export LC_ALL=C.UTF-8

# A fresh empty directory; its name in $REP.
nouveau_cas() {
  REP="$RACINE_TESTS/$1"
  rm -rf "$REP"
  mkdir -p "$REP"
}

# Runs kerdan in $REP with the given arguments; standard input from $ENTREE
# (default: the end of input at once). Sets $STATUT, $SORTIE, $ERREURS.
executer() {
  local entree=${ENTREE:-/dev/null}
  SORTIE="$RACINE_TESTS/sortie"
  ERREURS="$RACINE_TESTS/erreurs"
  (cd "$REP" && "$KERDAN" "$@" <"$entree" >"$SORTIE" 2>"$ERREURS")
  STATUT=$?
}

echec() {
  echo "ÉCHEC [$CAS] $*"
  ECHECS=$((ECHECS + 1))
}

# attendu_statut N
attendu_statut() {
  [[ "$STATUT" == "$1" ]] || echec "status $STATUT, expected $1"
}

# attendu_sortie FILE: the standard output is exactly FILE's bytes. An
# expected text that is empty or absent is a fault of the test, never a pass.
attendu_sortie() {
  if [[ ! -s "$1" ]]; then
    echec "expected output $1 empty or absent"
  elif ! cmp -s "$1" "$SORTIE"; then
    echec "standard output differs"
    diff <(od -c "$1") <(od -c "$SORTIE") | head -20
  fi
}

# No error output at all (a sanitizer report would land there).
sans_erreurs() {
  [[ ! -s "$ERREURS" ]] || { echec "error output:"; head -20 "$ERREURS"; }
}

# attendu_fichiers "sorted list": the files now in $REP (recursively).
attendu_fichiers() {
  local obtenu
  obtenu=$(cd "$REP" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  [[ "$obtenu" == "$1" ]] || echec "files: '$obtenu', expected '$1'"
}

# attendu_contenu FILE BYTES: FILE of $REP exists and holds exactly BYTES
# (not empty: an empty file is checked with attendu_vide).
attendu_contenu() {
  [[ -n "$2" ]] || { echec "attendu_contenu $1 with no bytes: use attendu_vide"; return; }
  [[ -f "$REP/$1" ]] || { echec "$1 absent"; return; }
  local obtenu
  obtenu=$(od -An -c "$REP/$1" 2>/dev/null | tr -s ' \n' ' ')
  local voulu
  voulu=$(printf '%s' "$2" | od -An -c | tr -s ' \n' ' ')
  [[ "$obtenu" == "$voulu" ]] || echec "content of $1 differs"
}

# attendu_vide FILE: FILE of $REP exists and is empty.
attendu_vide() {
  [[ -f "$REP/$1" && ! -s "$REP/$1" ]] || echec "$1 absent or not empty"
}

fin_des_tests() {
  if ((ECHECS > 0)); then
    echo "$ECHECS échec(s)"
    exit 1
  fi
  echo "tout est bon"
  exit 0
}

# The usage text, written out from the rules.
texte_usage() {
  cat <<'FIN'
Usage :

KERDAN ?               : informations sur KERDAN.
KERDAN nomfich[.E00]   : conversion du fichier au format ARC/INFO :
                         nomfich.E00 (non compressé) en fichiers au
                         format MAPINFO : nomfich.MIF et nomfich.MID.
KERDAN nomfich[.E00] ? : information sur le type du fichier ARC/INFO.
KERDAN nomfich[.E00] a : force un fichier de polygones (ou de lignes et
                         polygones) à être converti en fichier d'arcs
                         fermés.
KERDAN nomfich[.E00] l : force un fichier de lignes et polygones à être
                         converti en fichier de lignes.
KERDAN nomfich[.E00] r : réduit à 1 point les polygones contenant plus de
                         4092 points et les lignes en contenant plus de 8126
                         car MAPINFO 2.0 ne peut les afficher. Cette option
                         peut être combinée avec l'option "a" ou "l".
FIN
}

# What --help and -h show: the usage text, then the long options.
texte_aide() {
  texte_usage
  cat <<'FIN'

Options longues, placées n'importe où parmi les paramètres (avec "?",
l'analyse dit aussi ce qu'elles feraient) :
--projection           : écrit dans nomfich.MIF la projection de la section
                         PRJ (GEOGRAPHIC, UTM, TRANSVERSE, LAMBERT, ALBERS) ;
                         sinon, la ligne habituelle et une remarque.
--double               : convertit aussi les fichiers exportés en double
                         précision (ARC 3, LAB 3, PAL 3...) ; les
                         coordonnées sont recopiées telles quelles.
--compresse            : lit aussi les fichiers exportés compressés
                         (EXP 1, compression partielle ou complète).
--sans-table           : convertit aussi les couvertures de lignes sans
                         ".AAT" et de points sans ".PAT" : une seule
                         colonne, le numéro de chaque arc ou point.
KERDAN --help          : ce mode d'emploi (aussi KERDAN -h).
KERDAN --version       : version du programme.
FIN
}

# The information text: the fixed lines, then the project's own author and
# contact lines indented by 32, 29, 33, 31 and 36 spaces.
texte_informations() {
  printf '%s\n' \
    "Nom         : Kerdan Dos" \
    "Auteur      : l'équipe du projet Kerdan" \
    "Version     : 1.01" \
    "Date        : Mai 1995" \
    "Description : Programme de conversion de fichiers au format ARC/INFO" \
    "              en fichiers au format MAPINFO :" \
    "              nomfich.E00 (non compressé) -> nomfich.MIF + nomfich.MID" \
    "" \
    "              "
  printf '%*s%s\n' 32 "" "Projet Kerdan" 29 "" "Contact : voir le fichier README" \
    33 "" "du projet, rubrique Contact" 31 "" "Logiciel libre de conversion" 36 "" "SIG"
}
