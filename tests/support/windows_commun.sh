# Shared by tests/scripts/windows_*.sh: a private Wine prefix and a private
# Xvfb display for each test, started here and stopped by the trap on every
# way out; kerdwin.exe in a 1024x768 Wine virtual desktop, driven with
# xdotool, looked at with ImageMagick screenshots.
# Every wait polls with a time limit.
set -euo pipefail

: "${KERDAN_SOURCES:?}"
: "${KERDAN:?}"
KERDWIN="$KERDAN_SOURCES/build-windows/windows/kerdwin.exe"
KERDAN_EXE="$KERDAN_SOURCES/build-windows/console/kerdan.exe"
KERDAN_CORPUS=${KERDAN_CORPUS:-$KERDAN_SOURCES/tests/corpus}
FIXTURES="$KERDAN_SOURCES/tests/fixtures"
IMAGE_LIGNES="$KERDAN_SOURCES/tests/support/image_lignes.py"
LARGEUR_BUREAU=1024
HAUTEUR_BUREAU=768

echec() {
  echo "ÉCHEC : $*" >&2
  exit 1
}

# The Windows programs do not depend on the sanitizer build: their tests run
# once, in the release build.
if [[ "${KERDAN_SANITIZE:-OFF}" == "ON" ]]; then
  echo "ignoré : les programmes Windows ne dépendent pas de la construction aux sanitizers ; leurs tests Wine tournent une fois, dans la construction normale"
  exit 77
fi
for outil in wine wineserver wineboot Xvfb xdotool import convert python3; do
  command -v "$outil" >/dev/null || echec "outil manquant : $outil (scripts/installer-dependances.sh)"
done
[[ -f "$KERDWIN" && -f "$KERDAN_EXE" ]] || echec "kerdwin.exe ou kerdan.exe absent : bash scripts/windows.sh build"

TRAVAIL=$(mktemp -d /tmp/kerdan-wine.XXXXXX)
export WINEPREFIX="$TRAVAIL/prefixe"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
PID_XVFB=""
PID_KERDWIN=""

nettoyer() {
  local statut=$?
  set +e
  if [[ -n "$PID_KERDWIN" ]] && kill -0 "$PID_KERDWIN" 2>/dev/null; then kill "$PID_KERDWIN" 2>/dev/null; fi
  # The prefix is this test's own: its wineserver and programs are ours.
  if [[ -d "$WINEPREFIX" ]]; then wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; fi
  if [[ -n "$PID_XVFB" ]]; then
    kill "$PID_XVFB" 2>/dev/null
    wait "$PID_XVFB" 2>/dev/null
  fi
  wait 2>/dev/null
  rm -rf "$TRAVAIL"
  exit $statut
}
trap nettoyer EXIT
trap 'exit 1' INT TERM

# Polls a command until it succeeds; fails after the limit (seconds).
attendre() {
  local limite=$1 message=$2
  shift 2
  local fin=$((SECONDS + limite))
  until "$@"; do
    ((SECONDS < fin)) || echec "délai dépassé ($limite s) : $message"
    sleep 0.2
  done
}

# A display of its own: Xvfb picks a free number and tells it.
demarrer_affichage() {
  Xvfb -displayfd 3 -screen 0 "${LARGEUR_BUREAU}x${HAUTEUR_BUREAU}x24" -nolisten tcp -noreset \
    3>"$TRAVAIL/affichage" >"$TRAVAIL/xvfb.log" 2>&1 &
  PID_XVFB=$!
  attendre 20 "Xvfb" test -s "$TRAVAIL/affichage"
  export DISPLAY=":$(head -n1 "$TRAVAIL/affichage")"
}

# A fresh prefix with the virtual desktop and a grey menu bar (the
# screenshots find the client area's top at the bar's lower edge).
preparer_wine() {
  wineboot -i >"$TRAVAIL/wineboot.log" 2>&1 || echec "wineboot"
  cat >"$TRAVAIL/reglages.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="kerdan"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"kerdan"="${LARGEUR_BUREAU}x${HAUTEUR_BUREAU}"

[HKEY_CURRENT_USER\\Control Panel\\Colors]
"Menu"="192 192 192"
"MenuBar"="192 192 192"
REG
  wine regedit /S "$TRAVAIL/reglages.reg" >/dev/null 2>&1 || echec "regedit"
  # The system colours are read when the session starts: a new one.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  mkdir -p "$WINEPREFIX/drive_c/essai"
  ESSAI="$WINEPREFIX/drive_c/essai"
}

preparer() {
  demarrer_affichage
  preparer_wine
}

fenetre() { xdotool search --name "$1" 2>/dev/null | head -n1; }
presente() { [[ -n "$(fenetre "$1")" ]]; }
absente() { [[ -z "$(fenetre "$1")" ]]; }

# Waits for a window by its caption (regular expression); prints its id.
attendre_fenetre() {
  local motif=$1 limite=${2:-30}
  attendre "$limite" "fenêtre « $motif »" presente "$motif"
  fenetre "$motif"
}

attendre_absence() { attendre "${2:-30}" "disparition de « $1 »" absente "$1"; }

lancer_kerdwin() {
  (
    set +e
    cd "$ESSAI"
    wine "$KERDWIN" "$@" >"$TRAVAIL/kerdwin.log" 2>&1
    echo $? >"$TRAVAIL/statut_kerdwin"
  ) &
  PID_KERDWIN=$!
  rm -f "$TRAVAIL/statut_kerdwin"
  FENETRE=$(attendre_fenetre '^Kerdan$' 60)
}

# The exit status of kerdwin.exe once it has ended.
attendre_fin_kerdwin() {
  attendre "${1:-30}" "fin de kerdwin.exe" test -s "$TRAVAIL/statut_kerdwin"
  wait "$PID_KERDWIN" 2>/dev/null || true
  PID_KERDWIN=""
  cat "$TRAVAIL/statut_kerdwin"
}

activer() { xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true; }

# Keys to the main window: the menu is opened as a person would, Alt and the
# underlined letter, then the item's letter. A menu that did not open in
# time is closed and the keys are sent again.
menu() {
  local touches=$1 attendu=$2 essai
  for essai in 1 2 3 4; do
    activer "$FENETRE"
    # shellcheck disable=SC2086
    xdotool key --delay 150 $touches
    local fin=$((SECONDS + 5))
    while ((SECONDS < fin)); do
      presente "$attendu" && return 0
      sleep 0.2
    done
    xdotool key Escape Escape
  done
  echec "le menu n'ouvre pas « $attendu »"
}

# "&Fichiers" then "&Ouvrir", the path typed in the file dialog, Enter.
ouvrir() {
  local chemin=$1
  menu "alt+f o" '^(Open|Ouvrir)$'
  local dialogue
  dialogue=$(fenetre '^(Open|Ouvrir)$')
  activer "$dialogue"
  xdotool type --delay 15 "$chemin"
  xdotool key Return
  attendre_absence '^(Open|Ouvrir)$' 15
}

# "&Fichiers" then "&Quitter"; prints the exit status.
quitter() {
  local essai
  for essai in 1 2 3 4; do
    activer "$FENETRE"
    xdotool key --delay 150 alt+f q
    local fin=$((SECONDS + 5))
    while ((SECONDS < fin)); do
      if [[ -s "$TRAVAIL/statut_kerdwin" ]]; then
        attendre_fin_kerdwin
        return 0
      fi
      sleep 0.2
    done
    xdotool key Escape Escape
  done
  echec "« &Quitter » ne termine pas le programme"
}

# Answers the box of that caption with a key (Return: OK). The box is
# raised and its caption clicked first, so that it has the keyboard even
# when the main window was activated meanwhile.
repondre() {
  local titre=$1 touche=${2:-Return} boite essai x y l h
  boite=$(attendre_fenetre "$titre" 30)
  for essai in 1 2 3; do
    read -r x y l h < <(rectangle "$boite")
    xdotool windowraise "$boite" >/dev/null 2>&1 || true
    xdotool mousemove $((x + l / 2)) $((y + 10)) click 1 sleep 0.2
    xdotool key "$touche"
    local fin=$((SECONDS + 5))
    while ((SECONDS < fin)); do
      absente "$titre" && return 0
      sleep 0.2
    done
    boite=$(fenetre "$titre")
    [[ -n "$boite" ]] || return 0
  done
  echec "la boîte « $titre » ne se ferme pas"
}

# tests/support/sonde_windows.cpp built for Windows (its path in $SONDE),
# with sonde_menu.dll beside it.
construire_sonde() {
  command -v x86_64-w64-mingw32-g++ >/dev/null || echec "outil manquant : x86_64-w64-mingw32-g++"
  SONDE="$TRAVAIL/sonde_windows.exe"
  x86_64-w64-mingw32-g++ -std=c++17 -O1 -static -o "$SONDE" "$KERDAN_SOURCES/tests/support/sonde_windows.cpp" \
    -lgdi32 -luser32 || echec "construction de sonde_windows.exe"
  x86_64-w64-mingw32-g++ -std=c++17 -O1 -shared -static -o "$TRAVAIL/sonde_menu.dll" \
    "$KERDAN_SOURCES/tests/support/sonde_menu.cpp" -luser32 || echec "construction de sonde_menu.dll"
}

# sonde_windows.exe with its arguments (run in the test's prefix).
sonde() { wine "$SONDE" "$@" 2>>"$TRAVAIL/sonde.err"; }

# The screen as PNG.
capture() { import -display "$DISPLAY" -window root "$1"; }

# Checks the window's text lines on a screenshot (number of lines expected).
# A third argument limits the check to the top rows of the client area.
verifier_lignes() {
  convert "$1" ppm:- | python3 "$IMAGE_LIGNES" "$2" ${3:+"$3"}
}

# Waits until the window shows exactly that many lines.
attendre_lignes() {
  local nombre=$1 image="$TRAVAIL/ecran.png" fin=$((SECONDS + ${2:-30})) rangs=${3:-}
  while :; do
    capture "$image"
    if verifier_lignes "$image" "$nombre" $rangs >"$TRAVAIL/lignes.txt" 2>&1; then return 0; fi
    if ((SECONDS >= fin)); then
      cat "$TRAVAIL/lignes.txt" >&2
      echec "la fenêtre ne montre pas $nombre lignes"
    fi
    sleep 0.3
  done
}

# The Linux console program's outputs for the same input, in a directory of
# their own.
sorties_linux() {
  local source=$1 repertoire=$2
  mkdir -p "$repertoire"
  cp "$source" "$repertoire/"
  (cd "$repertoire" && "$KERDAN" "$(basename "$source")" >/dev/null) || echec "kerdan Linux sur $source"
}

# Both files exist, are not empty and hold the same bytes (two missing or
# empty outputs are never "the same").
identiques() {
  [[ -s "$1" && -s "$2" ]] && cmp "$1" "$2" >/dev/null 2>&1
}

# "x y largeur hauteur" of a window on the screen (the Windows window
# rectangle: in the virtual desktop each window is an X window of its size).
rectangle() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {l = $2} /Height:/ {h = $2} END {print x, y, l, h}'
}

# The screenshot kept for the documentation: no date chunks, so the same
# picture gives the same bytes.
image_stable() { convert "$1" -strip -define png:exclude-chunks=date,time "$2"; }
