#!/usr/bin/env bash
# kerdwin.exe under Wine, its Options menu and its command line:
#  - the menu bar and every item with its radio and check marks, read inside
#    the program through its own menu handle (tests/support/sonde_menu.cpp);
#  - each choice converts byte for byte as kerdan.exe does with the same
#    arguments: closed arcs and lines on a mixed coverage, the reduction on
#    a generated ring of 4400 points, the projection of a PRJ section, a
#    double-precision export with long rings (dropped on the window), whose
#    MIF GDAL opens with the polygons it reads from the E00, a compressed
#    export and a line coverage without its table;
#  - "Analyser seulement" draws the analysis lines (with the projection's
#    line, and without the tablet remark, when that option is chosen) and
#    writes no file;
#  - running saves nothing; a changed item saves every choice for the user
#    (HKEY_CURRENT_USER\Software\Kerdan\Kerdan Windows), and a restart shows
#    them; a saved value of the wrong type or out of range is ignored with
#    its default, without a box;
#  - files named on the command line (a name outside the ANSI code page
#    among them) are converted at start, with the
#    options named there (shown in the menu, not saved) or, when it names
#    none, with the saved choices; two option codes there are refused.
# Saves docs/kerdwin-options.png, the Options menu open.
source "$KERDAN_SOURCES/tests/support/windows_commun.sh"
preparer
construire_sonde
GENERER="$KERDAN_SOURCES/build/tools/generer_e00"
[[ -x "$GENERER" ]] || echec "generer_e00 absent : $GENERER"
CLE='HKCU\Software\Kerdan\Kerdan Windows'

# The inputs, one name a case (the outputs are named after the input).
copier() {
  [[ -f "$1" ]] || echec "fichier absent : $1"
  local nom
  for nom in "${@:2}"; do cp "$1" "$ESSAI/$nom.e00"; done
}
copier "$KERDAN_CORPUS/rarcinfo/derived/valencia_single.e00" valencia_a valencia_l valencia_cl
copier "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" testpoly testpoly_p testpoly_cl Ωmega_cl Omega_cl
copier "$KERDAN_CORPUS/arce00/cis_20170911.e00" cis_d
copier "$KERDAN_CORPUS/rarcinfo/derived/wetlands_full.e00" wetlands_c
copier "$KERDAN_CORPUS/gdal-autotest/test.e00" routes_s
"$GENERER" grille mixte 1 1100 "$TRAVAIL/grille.e00" || echec "generer_e00 grille"
copier "$TRAVAIL/grille.e00" grille_r grille_cl

# kerdan.exe's outputs for the same name and arguments, in a folder of
# their own.
CONSOLE="$TRAVAIL/console"
mkdir -p "$CONSOLE"
reference() {
  local nom=$1
  shift
  cp "$ESSAI/$nom.e00" "$CONSOLE/"
  (cd "$CONSOLE" && wine "$KERDAN_EXE" "$nom.e00" "$@" >"$nom.ecran" 2>&1 </dev/null) ||
    echec "kerdan.exe $nom.e00 $* : statut $?"
}

# Waits until kerdwin.exe has written the outputs of kerdan.exe, answering
# the run's remarks and warnings; an error box fails.
memes_sorties() {
  identiques "$ESSAI/$1.MIF" "$CONSOLE/$1.MIF" && identiques "$ESSAI/$1.MID" "$CONSOLE/$1.MID"
}
# Each box is answered once where it stands (runs one after the other may
# show several boxes of one caption in a row).
convertie() {
  local nom=$1 fin=$((SECONDS + 90)) boite x y l h
  until memes_sorties "$nom" && absente '^(Remarque|Avertissement)$'; do
    absente '^Erreur' || echec "boîte d'erreur pendant la conversion de $nom"
    ((SECONDS < fin)) || echec "$nom.MIF et $nom.MID ne sont pas ceux de kerdan.exe"
    boite=$(fenetre '^(Remarque|Avertissement)$' || true)
    # (a box may close between the look and the answer)
    if [[ -n "$boite" ]] && read -r x y l h < <(rectangle "$boite" 2>/dev/null); then
      xdotool windowraise "$boite" >/dev/null 2>&1 || true
      xdotool mousemove $((x + l / 2)) $((y + 10)) click 1 sleep 0.2 key Return
      sleep 0.5
    fi
    sleep 0.3
  done
}
# Once the last run is over (a next one may already hold its own).
sans_fichier_de_travail() {
  ! compgen -G "$ESSAI/TMP*" >/dev/null || echec "fichiers de travail restés : $(ls "$ESSAI")"
}

# The menu as the program holds it, in UTF-8.
lire_menu() {
  sonde menu >"$TRAVAIL/menu.cp1252" || echec "menu illisible (sonde : $?)"
  iconv -f CP1252 -t UTF-8 "$TRAVAIL/menu.cp1252" | tr -d '\r'
}
# The whole menu with that conversion item (301, 302 or 303) and those
# checked items (304, 311 to 314).
menu_attendu() {
  local radio=$1 coches=" ${*:2} "
  marque() {
    if [[ $1 == "$radio" ]]; then echo coche,radio; elif [[ $coches == *" $1 "* ]]; then echo coche; else echo -; fi
  }
  printf '%s\n' 'menu|&Fichiers' '101|-|&Ouvrir' '103|-|&Analyser seulement' separateur '102|-|&Quitter' \
    'menu|&Options' "301|$(marque 301)|Selon le &type du fichier" \
    "302|$(marque 302)|Polygones en &arcs fermés (a)" "303|$(marque 303)|En &lignes (l)" \
    "304|$(marque 304)|&Réduire pour MapInfo 2.0 (r)" separateur \
    "311|$(marque 311)|&Projection de la section PRJ (--projection)" \
    "312|$(marque 312)|&Double précision (--double)" \
    "313|$(marque 313)|Fichiers &compressés (--compresse)" \
    "314|$(marque 314)|Couvertures &sans table (--sans-table)" \
    'menu|&?' "201|-|&A Propos d'Kerdan Windows..."
}
verifier_menu() {
  local attendu
  attendu=$(menu_attendu "$@")
  local fin=$((SECONDS + 15))
  until [[ "$(lire_menu)" == "$attendu" ]]; do
    if ((SECONDS >= fin)); then
      diff <(echo "$attendu") <(lire_menu) >&2 || true
      echec "menu : attendu $*"
    fi
    sleep 0.3
  done
}
# An item of the Options menu by its letter, until the menu shows the marks.
choisir() {
  local lettre=$1 essai attendu
  shift
  attendu=$(menu_attendu "$@")
  for essai in 1 2 3 4; do
    [[ "$(lire_menu)" == "$attendu" ]] && return 0
    activer "$FENETRE"
    xdotool key --delay 150 alt+o "$lettre"
    local fin=$((SECONDS + 5))
    while ((SECONDS < fin)); do
      [[ "$(lire_menu)" == "$attendu" ]] && return 0
      sleep 0.3
    done
    xdotool key Escape Escape
  done
  echec "l'option « $lettre » ne donne pas le menu attendu ($*)"
}
# The saved values, one "name value" a line (sorted); empty without the key.
enregistres() {
  { wine reg query "$CLE" 2>/dev/null || true; } | tr -d '\r' |
    awk 'NF == 3 && $2 ~ /^REG_/ {print $1, $2, $3}' | LC_ALL=C sort
}
# The saved values of a whole set of choices: the conversion (0, 1, 2), then
# 0 or 1 for the reduction, the projection, double precision, compressed
# files and coverages without a table.
valeurs() {
  printf '%s\n' "Compresse REG_DWORD 0x$5" "Conversion REG_DWORD 0x$1" "Double REG_DWORD 0x$4" \
    "Projection REG_DWORD 0x$3" "Reduction REG_DWORD 0x$2" "SansTable REG_DWORD 0x$6"
}
# wine's reg, tried again when it answers a failure: on a loaded machine one
# call in a few hundred answered one though the value was written (the values
# read back afterwards judge the effect); what it said the last time is shown
# when every try failed.
reg_wine() {
  local n
  for n in 1 2 3; do
    wine reg "$@" >"$TRAVAIL/reg.txt" 2>&1 && return 0
    sleep 1
  done
  cat "$TRAVAIL/reg.txt"
  return 1
}
verifier_enregistres() {
  local lu
  lu=$(enregistres)
  [[ "$lu" == "$1" ]] || echec "réglages enregistrés : « $lu » au lieu de « $1 »"
}
analyser() {
  menu "alt+f a" '^(Open|Ouvrir)$'
  activer "$(fenetre '^(Open|Ouvrir)$')"
  xdotool type --delay 15 "$1"
  xdotool key Return
  attendre_absence '^(Open|Ouvrir)$' 15
}

# ---- 1. Nothing saved, no argument: the written defaults; running saves
# nothing. The analysis alone: caption, "100 %", type; the tablet remark.
lancer_kerdwin
verifier_menu 301
analyser 'C:\essai\testpoly.e00'
repondre '^Remarque$'
attendre_lignes 3 15
[[ ! -e "$ESSAI/testpoly.MIF" && ! -e "$ESSAI/testpoly.MID" ]] || echec "l'analyse seule a écrit des fichiers"
verifier_enregistres ""

# ---- 2. Each choice through the menu, each way in.
choisir a 302
verifier_enregistres "$(valeurs 1 0 0 0 0 0)"
reference valencia_a a
ouvrir 'C:\essai\valencia_a.e00'
convertie valencia_a
sans_fichier_de_travail

choisir l 303
reference valencia_l l
ouvrir 'C:\essai\valencia_l.e00'
convertie valencia_l
sans_fichier_de_travail

choisir t 301
choisir r 301 304
reference grille_r r
ouvrir 'C:\essai\grille_r.e00'
convertie grille_r
sans_fichier_de_travail
# The ring was reduced: without "r" the MIF differs.
mkdir -p "$TRAVAIL/sans_r"
cp "$ESSAI/grille_r.e00" "$TRAVAIL/sans_r/"
(cd "$TRAVAIL/sans_r" && "$KERDAN" grille_r.e00 >/dev/null) || echec "kerdan Linux sur grille_r.e00"
[[ -s "$TRAVAIL/sans_r/grille_r.MIF" ]] && ! cmp -s "$TRAVAIL/sans_r/grille_r.MIF" "$ESSAI/grille_r.MIF" ||
  echec "l'option r n'a rien changé à grille_r.MIF"

choisir p 301 304 311
reference testpoly_p r --projection
ouvrir 'C:\essai\testpoly_p.e00'
convertie testpoly_p
sans_fichier_de_travail
grep -q '^CoordSys Earth Projection 8, 62, "m", -105' "$ESSAI/testpoly_p.MIF" || echec "testpoly_p.MIF sans la projection"
# The analysis alone with the projection: its line, and no tablet remark
# (the coordinates have their system).
analyser 'C:\essai\testpoly.e00'
attendre_lignes 4 15
absente '^(Remarque|Avertissement|Erreur.*)$' || echec "une boîte pendant l'analyse avec la projection"

choisir d 301 304 311 312
# The menu open, kept for the documentation as docs/kerdwin-options.png.
activer "$FENETRE"
xdotool key --delay 150 alt+o
sleep 1
capture "$TRAVAIL/options.png"
xdotool key Escape Escape
image_stable "$TRAVAIL/options.png" "$KERDAN_SOURCES/docs/kerdwin-options.png"
reference cis_d r --projection --double
sonde deposer 'C:\essai\cis_d.e00' || echec "WM_DROPFILES non posté"
convertie cis_d
sans_fichier_de_travail
# GDAL opens the window's MIF with the polygons it reads from the E00 and
# the system of its PRJ section.
command -v ogrinfo >/dev/null || echec "outil manquant : ogrinfo (gdal-bin)"
compte() { ogrinfo -ro -so -al "$@" 2>/dev/null | sed -n 's/^Feature Count: //p'; }
polygones_e00=$(compte "$ESSAI/cis_d.e00" PAL)
polygones_mif=$(compte "$ESSAI/cis_d.MIF")
[[ -n "$polygones_e00" && "$polygones_e00" == "$polygones_mif" ]] ||
  echec "GDAL : « $polygones_mif » polygones dans cis_d.MIF, « $polygones_e00 » dans l'E00"
ogrinfo -ro -so -al "$ESSAI/cis_d.MIF" 2>/dev/null | grep -q '^PROJCRS' || echec "GDAL : cis_d.MIF sans système projeté"

choisir c 301 304 311 312 313
reference wetlands_c r --projection --double --compresse
ouvrir 'C:\essai\wetlands_c.e00'
convertie wetlands_c
sans_fichier_de_travail
choisir s 301 304 311 312 313 314
reference routes_s r --projection --double --compresse --sans-table
ouvrir 'C:\essai\routes_s.e00'
convertie routes_s
sans_fichier_de_travail
statut=$(quitter)
[[ "$statut" == 0 ]] || echec "« &Quitter » : statut $statut"
verifier_enregistres "$(valeurs 0 1 1 1 1 1)"

# ---- 3. A restart shows the saved choices.
lancer_kerdwin
verifier_menu 301 304 311 312 313 314
quitter >/dev/null

# ---- 4. Values that cannot be read: their defaults, no box; the one
# readable value holds.
reg_wine add "$CLE" /v Conversion /t REG_SZ /d l /f || echec "reg add"
reg_wine add "$CLE" /v Reduction /t REG_DWORD /d 1 /f || echec "reg add"
reg_wine add "$CLE" /v Projection /t REG_DWORD /d 2 /f || echec "reg add"
reg_wine add "$CLE" /v Double /t REG_BINARY /d 01000000 /f || echec "reg add"
reg_wine add "$CLE" /v Compresse /t REG_DWORD /d 4294967295 /f || echec "reg add"
reg_wine delete "$CLE" /v SansTable /f || echec "reg delete"
illisibles="$(printf '%s\n' 'Compresse REG_DWORD 0xffffffff' 'Conversion REG_SZ l' 'Double REG_BINARY 01000000' \
  'Projection REG_DWORD 0x2' 'Reduction REG_DWORD 0x1')"
verifier_enregistres "$illisibles"
lancer_kerdwin
verifier_menu 301 304
absente '^(Erreur.*|Remarque|Avertissement)$' || echec "une boîte pour un réglage illisible"
quitter >/dev/null

# ---- 5. Files and options from the command line: converted at start with
# those options alone, shown in the menu, not saved until an item changes.
reference testpoly_cl a --projection
reference valencia_cl a --projection
reference Ωmega_cl a --projection
lancer_kerdwin a 'C:\essai\testpoly_cl.e00' --projection 'C:\essai\valencia_cl.e00' 'C:\essai\Ωmega_cl.e00'
convertie testpoly_cl
convertie valencia_cl
# A name outside the ANSI code page is that file, never its look-alike.
convertie Ωmega_cl
sans_fichier_de_travail
[[ ! -e "$ESSAI/Omega_cl.MIF" ]] || echec "Ωmega_cl.e00 a converti Omega_cl.e00"
verifier_menu 302 311
verifier_enregistres "$illisibles"
choisir r 302 304 311
verifier_enregistres "$(valeurs 1 1 1 0 0 0)"
quitter >/dev/null

# Without an option there, the saved choices.
reference grille_cl ar --projection
lancer_kerdwin 'C:\essai\grille_cl.e00'
convertie grille_cl
sans_fichier_de_travail
verifier_menu 302 304 311
quitter >/dev/null

# Two option codes: refused with the processing-error box, nothing converted.
cp "$ESSAI/grille_cl.e00" "$ESSAI/deux_codes.e00"
(
  set +e
  cd "$ESSAI"
  wine "$KERDWIN" a 'C:\essai\deux_codes.e00' l >"$TRAVAIL/kerdwin.log" 2>&1
  echo $? >"$TRAVAIL/statut_kerdwin"
) &
PID_KERDWIN=$!
rm -f "$TRAVAIL/statut_kerdwin"
repondre '^Erreur de traitement$'
statut=$(attendre_fin_kerdwin 30)
[[ "$statut" == 1 ]] || echec "deux options : statut $statut au lieu de 1"
[[ ! -e "$ESSAI/deux_codes.MIF" ]] || echec "deux options : fichier converti"
echo "options : bon (${SECONDS} s)"
