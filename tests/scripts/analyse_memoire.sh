#!/usr/bin/env bash
# The analysis reads its input in one pass, keeping no section in memory:
# a generated line coverage of about 10 MB and one of about 100 MB are
# analysed ("?") with peak memory within 2 MB of each other.
set -u
: "${KERDAN:?}"
[ -x /usr/bin/time ] || { echo "ÉCHEC: /usr/bin/time missing (package time, scripts/dependances.txt)"; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# A line coverage of n arcs of 10 points each (5 lines of two points), then
# its .AAT with one record per arc, its .BND and its .TIC.
generer() {
  local n=$1 sortie=$2
  awk -v n="$n" 'BEGIN {
    print "EXP  0 /ESSAI/GRAND.E00"
    print "ARC  2"
    p = " 1.0000000E+03 2.0000000E+03 1.0010000E+03 2.0010000E+03"
    for (i = 1; i <= n; i++) {
      printf "%10d%10d%10d%10d%10d%10d%10d\n", i, i, i, i + 1, 0, 0, 10
      print p; print p; print p; print p; print p
    }
    printf "%10d%10d%10d%10d%10d%10d%10d\n", -1, 0, 0, 0, 0, 0, 0
    print "IFO  2"
    printf "%-32sXX%4d%4d%4d%10d\n", "GRAND.AAT", 7, 7, 28, n
    print "FNODE#            4-1   14-1   5-1 50-1  -1  -1-1                   1-"
    print "TNODE#            4-1   54-1   5-1 50-1  -1  -1-1                   2-"
    print "LPOLY#            4-1   94-1   5-1 50-1  -1  -1-1                   3-"
    print "RPOLY#            4-1  134-1   5-1 50-1  -1  -1-1                   4-"
    print "LENGTH            4-1  174-1  12 3 60-1  -1  -1-1                   5-"
    print "GRAND#            4-1  214-1   5-1 50-1  -1  -1-1                   6-"
    print "GRAND-ID          4-1  254-1   5-1 50-1  -1  -1-1                   7-"
    for (i = 1; i <= n; i++) printf "%11d%11d%11d%11d%14.7E%11d%11d\n", i, i + 1, 0, 0, 1.0, i, i
    printf "%-32sXX%4d%4d%4d%10d\n", "GRAND.BND", 4, 4, 16, 1
    print "XMIN              4-1   14-1  12 3 60-1  -1  -1-1                   1-"
    print "YMIN              4-1   54-1  12 3 60-1  -1  -1-1                   2-"
    print "XMAX              4-1   94-1  12 3 60-1  -1  -1-1                   3-"
    print "YMAX              4-1  134-1  12 3 60-1  -1  -1-1                   4-"
    print " 1.0000000E+03 2.0000000E+03 1.0010000E+03 2.0010000E+03"
    printf "%-32sXX%4d%4d%4d%10d\n", "GRAND.TIC", 3, 3, 12, 0
    print "IDTIC             4-1   14-1   5-1 50-1  -1  -1-1                   1-"
    print "XTIC              4-1   54-1  12 3 60-1  -1  -1-1                   2-"
    print "YTIC              4-1   94-1  12 3 60-1  -1  -1-1                   3-"
    print "EOI"
    print "EOS"
  }' >"$sortie"
}

ATTENDU="Analyse du fichier au format ARC/INFO :  100 %   lignes
Attention : la table \"TIC\" est vide

Remarque : fichier en coordonnées tablettes"

mesurer() {  # arcs -> peak resident size in kB
  local n=$1 f="$TMP/grand$1.e00"
  generer "$n" "$f"
  local debut fin
  debut=$(date +%s.%N)
  /usr/bin/time -v -o "$TMP/temps$n" "$KERDAN" "$f" '?' >"$TMP/ecran$n" 2>/dev/null
  local statut=$?
  fin=$(date +%s.%N)
  [ $statut = 0 ] || { echo "status $statut on $n arcs"; cat "$TMP/ecran$n"; exit 1; }
  [ "$(cat "$TMP/ecran$n")" = "$ATTENDU" ] || { echo "screen on $n arcs:"; cat "$TMP/ecran$n"; exit 1; }
  local rss
  rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$TMP/temps$n")
  echo "$n arcs, $(stat -c %s "$f") bytes: peak $rss kB, $(echo "$fin - $debut" | bc 2>/dev/null || echo "?") s" >&2
  rm -f "$f"
  echo "$rss"
}

# 437 bytes per arc (its record and its .AAT row).
PETIT=$(mesurer 24000)
GRAND=$(mesurer 240000)
ECART=$((GRAND - PETIT))
echo "peak memory: ~10 MB input $PETIT kB, ~100 MB input $GRAND kB, difference $ECART kB"
if [ "$ECART" -gt 2048 ] || [ "$ECART" -lt -2048 ]; then
  echo "ÉCHEC: the peak memory grows with the input"
  exit 1
fi
