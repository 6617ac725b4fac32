#!/usr/bin/env bash
# "kerdan FILE ?" from outside: the screen through a pipe (no control
# sequence, each line as it finally stands), the files the run opens (the
# input only), and the screen of a real terminal (tmux), which must read the
# same once the values have been put in place.
set -u
: "${KERDAN:?}" "${KERDAN_CORPUS:?}"
TMP=$(mktemp -d)
SOCKET="kerdan-analyse-$$"
nettoyer() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -rf "$TMP"
}
trap nettoyer EXIT
ECHECS=0
echec() { echo "ÉCHEC: $*"; ECHECS=$((ECHECS + 1)); }

LEGENDE='Analyse du fichier au format ARC/INFO :'
TABLETTES=$'\nRemarque : fichier en coordonnées tablettes\n'
COMPRESSE="$LEGENDE    0 %"$'\nErreur de traitement : fichier ARC/INFO compressé. Impossible de continuer\n'
DOUBLE="$LEGENDE    0 %"$'\nErreur de traitement : fichier ARC/INFO en triple précision. Impossible de continuer.\nSous ARC/INFO, faites "precison single" avant de l\'exporter.\n'
LECTURE=$'\nAttention : lecture de 82 caractères impossible\n'
GRILLE="$LEGENDE    0 %$LECTURE"$'\nErreur de traitement : le mot "LAB" est introuvable dans le fichier ARC/INFO\n'

# file | status | expected screen
declare -a FICHIERS STATUTS ECRANS
cas() { FICHIERS+=("$1"); STATUTS+=("$2"); ECRANS+=("$3"); }
cas gdal-autotest/testpoly.e00 0 "$LEGENDE  100 %   polygones"$'\n'"$TABLETTES"
cas rarcinfo/derived/wetlands.e00 0 "$LEGENDE  100 %   polygones"$'\n'"$TABLETTES"
cas rarcinfo/derived/valencia_single.e00 0 "$LEGENDE  100 %   lignes et polygones"$'\n'"$TABLETTES"
cas gdal-autotest/testpoint.e00 0 "$LEGENDE  100 %   points"$'\n'"$TABLETTES"
cas gdal-autotest/test.e00 1 "$LEGENDE  100 %   "$'\nErreur de traitement : fichier de type impossible à déterminer :\n   il n\'y a pas de "PAL".\n'
cas gdal-autotest/compressed.e00 1 "$COMPRESSE"
cas gdal-autotest/derived/testpoly_partial.e00 1 "$COMPRESSE"
cas gdal-autotest/fake_e00grid_compressed.e00 1 "$COMPRESSE"
cas rarcinfo/derived/wetlands_full.e00 1 "$COMPRESSE"
cas rarcinfo/valencia.e00 1 "$DOUBLE"
cas arce00/cis_20170911.e00 1 "$DOUBLE"
cas gdal-autotest/fake_e00grid.e00 1 "$GRILLE"
cas gdal-autotest/derived/fake_e00grid_compressed.e00 1 "$GRILLE"
cas gdal-autotest/derived/compressed.e00 1 "$LEGENDE  100 %$LECTURE"$'\nErreur de traitement : fin de fichier atteinte\n'

# --- Through a pipe, in a directory that holds only the input.
command -v strace >/dev/null || { echo "ÉCHEC: strace missing (scripts/dependances.txt)"; exit 1; }
STRACE=0
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then STRACE=1; fi
for i in "${!FICHIERS[@]}"; do
  f=${FICHIERS[$i]}
  [ -f "$KERDAN_CORPUS/$f" ] || { echo "ÉCHEC: corpus file missing: $KERDAN_CORPUS/$f"; exit 1; }
  rep="$TMP/pipe$i"; mkdir -p "$rep"
  base=$(basename "$f")
  cp "$KERDAN_CORPUS/$f" "$rep/$base" || { echec "$f: copy failed"; continue; }
  printf '%s' "${ECRANS[$i]}" >"$rep.attendu"
  (cd "$rep" && timeout 60 "$KERDAN" "$base" '?' >"$rep.ecran" 2>"$rep.erreurs"; echo $? >"$rep.statut")
  [ "$(cat "$rep.statut")" = "${STATUTS[$i]}" ] || echec "$f: status $(cat "$rep.statut"), expected ${STATUTS[$i]}"
  cmp -s "$rep.ecran" "$rep.attendu" || { echec "$f: screen differs"; diff <(cat -A "$rep.attendu") <(cat -A "$rep.ecran"); }
  [ -s "$rep.erreurs" ] && [ "${KERDAN_SANITIZE:-OFF}" != ON ] && echec "$f: wrote on stderr: $(head -3 "$rep.erreurs")"
  grep -q $'\x1b' "$rep.ecran" && echec "$f: control sequence in a pipe"
  [ "$(ls -A "$rep")" = "$base" ] || echec "$f: other files appeared: $(ls -A "$rep" | tr '\n' ' ')"
  if [ $STRACE = 1 ]; then
    # Every file the run opens, less the system's own (libraries, locale,
    # time zone, the sanitizer's /proc reads).
    # The leak check cannot run under ptrace: it is left to the other runs.
    (cd "$rep" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" strace -f -qq -e trace=open,openat,openat2,creat -o "$rep.trace" "$KERDAN" "$base" '?' >/dev/null 2>&1)
    ouverts=$(grep -o '"[^"]*"' "$rep.trace" | tr -d '"' | grep -Ev '^(/etc/|/lib|/usr/|/proc/|/sys/|/dev/)' | sort -u | tr '\n' ' ')
    [ "$ouverts" = "$base " ] || echec "$f: opened: $ouverts"
  fi
done
[ $STRACE = 1 ] || echo "strace cannot trace here (ptrace refused): the opened files were checked by the directory only"

# --- A real terminal: tmux, then the screen as the user sees it.
command -v tmux >/dev/null || { echo "ÉCHEC: tmux missing (scripts/dependances.txt)"; exit 1; }
ecran_terminal() {  # directory file -> captured screen, up to the end mark
  local rep=$1 base=$2 sortie=$3
  tmux -L "$SOCKET" kill-session -t analyse 2>/dev/null
  # The server of the session just killed may still be going away: a new
  # session that meets it ("server exited unexpectedly") is asked again.
  local essai
  for essai in 1 2 3 4 5; do
    tmux -L "$SOCKET" -f /dev/null new-session -d -s analyse -x 100 -y 40 \
      "cd '$rep' && clear && '$KERDAN' '$base' '?'; echo \"FIN \$?\"; sleep 60" && break
    sleep 0.5
  done
  for _ in $(seq 1 200); do
    tmux -L "$SOCKET" capture-pane -p -t analyse >"$sortie" 2>/dev/null
    grep -q '^FIN [0-9]' "$sortie" && break
    sleep 0.1
  done
  # Trailing blank lines of the pane are no part of the run.
  sed -i -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$sortie"
}
for i in 0 3 4 5 13; do
  f=${FICHIERS[$i]}
  base=$(basename "$f")
  rep="$TMP/pipe$i"
  ecran_terminal "$rep" "$base" "$rep.tmux"
  # The pane shows each row without its trailing blanks; the run's status
  # follows on the row where the cursor was left.
  { printf '%s' "${ECRANS[$i]}" | sed 's/ *$//'; echo "FIN ${STATUTS[$i]}"; } >"$rep.tmux.attendu"
  cmp -s "$rep.tmux" "$rep.tmux.attendu" || { echec "$f: terminal screen differs"; diff "$rep.tmux.attendu" "$rep.tmux"; }
done

[ $ECHECS = 0 ] || { echo "$ECHECS failure(s)"; exit 1; }
echo "analysis screens: ${#FICHIERS[@]} files through a pipe, 5 on a terminal"
