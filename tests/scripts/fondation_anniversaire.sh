#!/usr/bin/env bash
# The birthday: on the 25th of February by the UTC date (whatever the local
# time zone says), three greeting lines with a pause of 3 seconds after each,
# then an empty line; the farewell after the end of a finished run, never
# after a clean exit. The clock is set with faketime, sped up ten times so
# that the 9 seconds of the greeting take about one.
source "$(dirname "$0")/lib/fondation_commun.bash"
ATTENDU="$RACINE_TESTS/attendu"
source "$(dirname "$0")/../support/horloge_factice.sh"
if [[ "${KERDAN_SANITIZE:-OFF}" == ON ]]; then
  # libfaketime is preloaded ahead of the sanitizer's runtime.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fi

SALUT=$'Aujourd\'hui, c\'est mon anniversaire ...\n... alors je fais ce que je veux !\n( le stagiaire fou a encore frappé )\n\n'
ERREUR=$'\nErreur système : ouverture du fichier "absent.e00" impossible\n'
ADIEU=$'\nA l\'année prochaine.\n'

# executer_le DATE ZONE ARGS...: the run at that local time of that zone.
executer_le() {
  local date=$1 zone=$2
  shift 2
  local debut fin
  # The time is read in this shell (a clock faked around the whole suite
  # starts again in each new process), and the run gets its own faked clock
  # only, whatever the suite runs under.
  debut=${EPOCHREALTIME/[.,]/}
  (cd "$REP" && TZ="$zone" horloge_factice "@$date x10" "$KERDAN" "$@" \
    </dev/null >"$RACINE_TESTS/sortie" 2>"$RACINE_TESTS/erreurs")
  STATUT=$?
  fin=${EPOCHREALTIME/[.,]/}
  DUREE_MS=$(((fin - debut) / 1000))
  SORTIE="$RACINE_TESTS/sortie"
  ERREURS="$RACINE_TESTS/erreurs"
}

# Dates at which the greeting is due, and dates at which it is not. The
# zones are POSIX rules (no time-zone database needed): XXX-14 is 14 hours
# ahead of UTC, XXX+10 10 hours behind.
while IFS='|' read -r date zone du; do
  CAS="$date ($zone)"
  nouveau_cas date
  executer_le "$date" "$zone" absent.e00
  if [[ "$du" == oui ]]; then
    printf '%s%s' "$SALUT" "$ERREUR" >"$ATTENDU"
    ((DUREE_MS >= 850)) || echec "the greeting took $DUREE_MS ms of 900"
  else
    printf '%s' "$ERREUR" >"$ATTENDU"
  fi
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_fichiers ""
done <<'FIN'
2024-02-25 12:00:00|UTC|oui
2025-02-25 00:00:01|UTC|oui
1999-02-25 23:59:00|UTC|oui
2024-02-24 23:59:00|UTC|non
2024-02-26 00:00:01|UTC|non
2024-03-25 12:00:00|UTC|non
2024-02-05 12:00:00|UTC|non
2024-02-25 10:00:00|XXX-14|non
2024-02-24 20:00:00|XXX+10|oui
FIN

# A finished run on the day: greeting first, farewell last.
CAS="conversion le 25 février"
nouveau_cas conversion
cp "$ECHANTILLON" "$REP/roads.e00"
executer_le "2024-02-25 12:00:00" UTC roads.e00
attendu_statut 0; sans_erreurs
taille_salut=$(printf '%s' "$SALUT" | wc -c)
printf '%s' "$SALUT" >"$ATTENDU"
cmp -s -n "$taille_salut" "$ATTENDU" "$SORTIE" || echec "the output does not begin with the greeting"
printf '%s' "$ADIEU" >"$ATTENDU"
[[ "$(tail -c "$(printf '%s' "$ADIEU" | wc -c)" "$SORTIE")" == "$(cat "$ATTENDU")" ]] || echec "the output does not end with the farewell"
[[ $(grep -c "A l'année prochaine." "$SORTIE") == 1 ]] || echec "farewell not once"

# The same run on another day: neither.
CAS="conversion un autre jour"
nouveau_cas autre-jour
cp "$ECHANTILLON" "$REP/roads.e00"
executer_le "2024-02-24 12:00:00" UTC roads.e00
attendu_statut 0; sans_erreurs
grep -q "anniversaire\|prochaine" "$SORTIE" && echec "greeting or farewell on another day"

# A clean exit after the greeting (the overwrite refused): no farewell.
CAS="sortie propre le 25 février"
nouveau_cas refus
cp "$ECHANTILLON" "$REP/roads.e00"
printf 'ancien' >"$REP/roads.MIF"
executer_le "2024-02-25 12:00:00" UTC roads.e00
printf '%s"roads.MIF" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : non\n' "$SALUT" >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs

fin_des_tests
