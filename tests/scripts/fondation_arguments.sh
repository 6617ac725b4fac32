#!/usr/bin/env bash
# The command line: usage, information, the two complaints, and the option
# table seen from outside (an accepted option starts the run, which then
# stops at the missing input; a refused one writes its complaint).
source "$(dirname "$0")/lib/fondation_commun.bash"
ATTENDU="$RACINE_TESTS/attendu"

CAS="sans argument"
nouveau_cas sans
executer
texte_usage >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 0; sans_erreurs; attendu_fichiers ""

CAS="? seul"
nouveau_cas information
executer '?'
texte_informations >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 0; sans_erreurs; attendu_fichiers ""

# The usual help and version spellings, alone: the usage text followed by
# the long options, or the program's name and the package's version (from
# the project's CMake file). The long options are taken out first, wherever
# they stand.
version=$(sed -n 's/^project(kerdan VERSION \([0-9.]*\).*/\1/p' "$SOURCES/CMakeLists.txt")
[[ -n $version ]] || echec "pas de version dans CMakeLists.txt"
while IFS='|' read -r argument texte; do
  CAS="$argument seul"
  nouveau_cas aide
  # shellcheck disable=SC2086
  executer $argument
  case $texte in
    aide) texte_aide ;;
    usage) texte_usage ;;
    *) printf 'kerdan %s\n' "$version" ;;
  esac >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 0; sans_erreurs; attendu_fichiers ""
done <<'FIN'
--help|aide
-h|aide
--version|version
--projection --help|aide
-h --double|aide
--projection|usage
--double --projection|usage
--projection --version --double|version
--compresse --help --sans-table|aide
--sans-table|usage
--compresse --version|version
FIN

# Any other spelling, or with an option after it, stays a file name.
for args in "--HELP" "-H" "--Version" "-v" "--aide" "--help a" "--version r" "-h l" "--Projection" "-double"; do
  CAS="'$args' : nom de fichier"
  nouveau_cas nom-tiret
  # shellcheck disable=SC2086
  executer $args
  printf '\nErreur système : ouverture du fichier "%s" impossible\n' "${args%% *}" >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
done

CAS="trois arguments et plus"
for args in "a b c" "ROADS.E00 a r" "a b c d e" "--projection a b --double c"; do
  nouveau_cas trop
  # shellcheck disable=SC2086
  executer $args
  { printf 'Trop de paramètres !\n'; texte_usage; } >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
done

# Second arguments that are no option: the complaint, upper-cased, on a
# line of its own; nothing opened or created, status 1 (nothing converted).
while IFS='|' read -r parametre affiche; do
  CAS="paramètre inconnu '$parametre'"
  nouveau_cas inconnu
  cp "$ECHANTILLON" "$REP/roads.e00"
  executer roads.e00 "$parametre"
  printf '"%s" paramètre inconnu\n' "$affiche" >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers "roads.e00 "
done <<'FIN'
x|X
aa|AA
rr|RR
al|AL
la|LA
-a|-A
/a|/A
ar?|AR?
??|??
arl|ARL
a r|A R
|
é|é
FIN

# Accepted options: the run starts, so a missing input is reported.
for parametre in '?' a A l L r R ar AR ra Ra rA lr LR rl rL; do
  CAS="option acceptée '$parametre'"
  nouveau_cas acceptee
  executer absent.e00 "$parametre"
  printf '\nErreur système : ouverture du fichier "absent.e00" impossible\n' >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
done

# With the long options anywhere, the same.
for args in "--projection absent.e00 a" "absent.e00 --double r" "absent.e00 r --projection --double"; do
  CAS="options longues '$args'"
  nouveau_cas longues
  # shellcheck disable=SC2086
  executer $args
  printf '\nErreur système : ouverture du fichier "absent.e00" impossible\n' >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
done

# "?" as a file name with an option: the name is the first argument.
CAS="? comme nom de fichier"
nouveau_cas nom-point-d-interrogation
executer '?' '?'
printf '\nErreur système : ouverture du fichier "?" impossible\n' >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs

# At a real terminal the complaint ends its line too, so that the shell's
# prompt starts on a line of its own.
CAS="paramètre inconnu sur un terminal"
nouveau_cas terminal
python3 - "$KERDAN" "$REP" <<'FIN' || echec "terminal run"
import os, sys
sys.path.insert(0, os.environ["ICI_LIB"])
from pty_kerdan import Terminal
t = Terminal([sys.argv[1], "roads.e00", "x"], sys.argv[2])
rc = t.finir()
attendu = '"X" paramètre inconnu\r\n'.encode()
if rc != 1 or t.ecran != attendu:
    print("status", rc, "screen", repr(t.ecran))
    sys.exit(1)
FIN

fin_des_tests
