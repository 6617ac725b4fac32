#!/usr/bin/env bash
# Runs the tests of one build tree with a log that fits 80 columns:
#   bash scripts/ctest_court.sh TREE LABEL SUMMARY [ctest options...]
# Each finished test is one line "n/total status time name" (ctest's own
# lines are padded to the longest name); the start lines are left out; the
# output of a failing test and ctest's closing lines pass unchanged. The
# tree's summary line "LABEL: N passed, N failed, N skipped", preceded by
# the names of the skipped and failed tests (one a line, indented), is
# written to SUMMARY for the caller to print at the end. Exits with ctest's status, and 1 when no test
# ran at all.
set -uo pipefail
arbre=$1 etiquette=$2 resume=$3
shift 3
(cd "$arbre" && ctest --output-on-failure "$@") 2>&1 | awk -v etiquette="$etiquette" -v resume="$resume" '
/^ *Start +[0-9]+: / { next }
match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
  rang = $1
  nom = substr($0, RLENGTH + 1)
  sub(/ .*/, "", nom)
  temps = $NF == "sec" ? $(NF - 1) : 0
  etat = substr($0, RLENGTH + length(nom) + 1)
  sub(/^ \.* */, "", etat)   # the padding
  sub(/^\*+/, "", etat)
  sub(/[ :].*/, "", etat)     # the first word: Passed, Failed, Skipped, Not (Run), Timeout...
  if (etat == "Not") etat = "NotRun"
  printf "%7s %-7s%6.1f s %s\n", rang, etat, temps, nom
  if (etat == "Passed") reussis++
  else if (etat == "Skipped") { ignores++; liste_ignores = liste_ignores "\n  " nom }
  else { echecs++; liste_echecs = liste_echecs "\n  " nom }
  next
}
{ print }
END {
  total = reussis + echecs + ignores
  if (ignores) printf "%s, skipped:%s\n", etiquette, liste_ignores > resume
  else printf "" > resume
  if (echecs) printf "%s, failed:%s\n", etiquette, liste_echecs > resume
  if (total == 0) printf "%s: no test ran\n", etiquette > resume
  printf "%s: %d passed, %d failed, %d skipped\n", etiquette, reussis, echecs, ignores > resume
  exit total == 0 ? 1 : 0
}'
statuts=("${PIPESTATUS[@]}")
((statuts[0] == 0 && statuts[1] == 0))
