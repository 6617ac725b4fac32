#!/usr/bin/env bash
# Installation and packages, from a Release build of its own (the sanitizer
# build is not what ships):
#  - the Debian package: its fields, its files, Depends limited to the C/C++
#    runtime, lintian without an error, the copyright file in Debian's
#    machine-readable format with the licence of LICENSE, changelog.Debian.gz
#    of the package's version; unpacked in a scratch root, its kerdan
#    converts a real coverage exactly like the kerdan under test;
#  - the manual page renders without a warning and quotes the program's
#    messages as the program writes them;
#  - `install` with DESTDIR and PREFIX puts the four files where they belong;
#  - the Windows archive, named with the version, holds both programs with
#    their version resources, the French guide and the licence as code page
#    1252 text with CR LF, no Markdown; both programs start under Wine.
# The version everywhere is the one of project(kerdan VERSION ...).
set -uo pipefail
: "${KERDAN:?}" "${KERDAN_SOURCES:?}" "${KERDAN_CORPUS:?}"
src=$KERDAN_SOURCES
tmp=$(mktemp -d)
trap 'WINEPREFIX=$tmp/wine wineserver -k >/dev/null 2>&1; rm -rf "$tmp"' EXIT
echecs=0
echec() { echo "ÉCHEC : $*"; echecs=$((echecs + 1)); }
ok() { echo "ok : $*"; }
export LC_ALL=C.UTF-8

version=$(sed -n 's/^project(kerdan VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[[ -n $version ]] || { echo "pas de version dans CMakeLists.txt"; exit 1; }

# --- Own Release build, without the tests -----------------------------------
b=$tmp/construction
if ! cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERDAN_TESTS=OFF >"$tmp/cmake.log" 2>&1 ||
   ! cmake --build "$b" >>"$tmp/cmake.log" 2>&1; then
  cat "$tmp/cmake.log"; echo "ÉCHEC : construction Release"; exit 1
fi

# --- Debian package ------------------------------------------------------------
if ! KERDAN_CONSTRUCTION=$b KERDAN_SORTIE=$tmp/paquet bash "$src/scripts/paquets.sh" deb >"$tmp/deb.log" 2>&1; then
  cat "$tmp/deb.log"; echo "ÉCHEC : scripts/paquets.sh deb"; exit 1
fi
deb=$(ls "$tmp/paquet"/kerdan_"$version"-*_"$arch".deb 2>/dev/null)
[[ -f $deb ]] || { ls -l "$tmp/paquet"; echo "ÉCHEC : pas de kerdan_${version}-<révision>_${arch}.deb"; exit 1; }
revision=${deb##*/kerdan_"$version"-}
revision=${revision%%_*}
[[ ! -e $tmp/paquet/_CPack_Packages ]] || echec "_CPack_Packages laissé à côté du paquet"

champ() { dpkg-deb -f "$deb" "$1"; }
for attendu in "Package=kerdan" "Version=$version-$revision" "Architecture=$arch" "Section=science" \
               "Maintainer=Équipe Kerdan <kerdan@example.org>"; do
  nom=${attendu%%=*} valeur=${attendu#*=}
  [[ $(champ "$nom") == "$valeur" ]] && ok "$nom: $valeur" || echec "$nom: '$(champ "$nom")' au lieu de '$valeur'"
done
[[ -n $(champ Description) ]] || echec "Description vide"

# Depends: what dpkg-shlibdeps found in the binary; only the C/C++ runtime.
depends=$(champ Depends)
echo "Depends: $depends"
[[ $depends == *libc6* ]] || echec "Depends sans libc6 : les dépendances n'ont pas été calculées"
IFS=',|' read -ra elements <<<"$depends"
for element in "${elements[@]}"; do
  paquet=$(sed 's/(.*//; s/[[:space:]]//g' <<<"$element")
  case "$paquet" in
  libc6 | libgcc-s1 | libstdc++6) ;;
  *) echec "dépendance inattendue : $paquet" ;;
  esac
done

# Exactly the four files, at their Debian places.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$tmp/contenu"
printf '%s\n' ./usr/bin/kerdan ./usr/share/doc/kerdan/LICENSE ./usr/share/doc/kerdan/README.md \
  ./usr/share/doc/kerdan/copyright ./usr/share/doc/kerdan/changelog.Debian.gz \
  ./usr/share/man/man1/kerdan.1.gz | sort >"$tmp/contenu.attendu"
diff "$tmp/contenu.attendu" "$tmp/contenu" && ok "contenu du paquet" || echec "contenu du paquet"

r=$tmp/racine
dpkg -x "$deb" "$r"
installe=$r/usr/bin/kerdan
cmp -s "$r/usr/share/doc/kerdan/LICENSE" "$src/LICENSE" || echec "LICENSE installé différent"
cmp -s "$r/usr/share/doc/kerdan/README.md" "$src/README.md" || echec "README.md installé différent"
cmp -s <(gzip -dc "$r/usr/share/man/man1/kerdan.1.gz") "$src/packaging/kerdan.1" || echec "kerdan.1.gz installé différent"
file -b "$installe" | grep -q ', stripped' || echec "kerdan installé non strippé : $(file -b "$installe")"

# lintian: no error. The one warning kept: initial-upload-closes-no-bugs (the
# package is not uploaded to Debian, so there is no request-for-packaging
# bug for its first changelog entry to close).
command -v lintian >/dev/null || { echo "ÉCHEC : lintian absent (scripts/dependances.txt)"; exit 1; }
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>"$tmp/lintian.err"
etat_lintian=$?
cat "$tmp/lintian.txt"
erreurs_lintian=$(grep '^E: ' "$tmp/lintian.txt")
nouveaux=$(grep '^W: ' "$tmp/lintian.txt" | grep -v ': initial-upload-closes-no-bugs')
autres=$(grep -v 'root privileges' "$tmp/lintian.err")
if [[ -n $erreurs_lintian || -n $nouveaux || -n $autres ]] || ((etat_lintian > 1)); then
  echec "lintian (état $etat_lintian) : ${erreurs_lintian}${nouveaux}${autres}"
else
  ok "lintian sans erreur"
fi

# copyright: the machine-readable format, one stanza for all the files, the
# licence paragraph being LICENSE's text (its copyright line in Copyright).
droits=$r/usr/share/doc/kerdan/copyright
[[ $(head -1 "$droits") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  echec "copyright : ligne Format"
grep -qx 'Files: \*' "$droits" || echec "copyright : pas de Files: *"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")" "$droits" || echec "copyright : ligne Copyright"
grep -qx 'License: Expat' "$droits" || echec "copyright : License: Expat"
sed -n '/^Permission/,$p' "$src/LICENSE" >"$tmp/licence.attendue"
sed -n '/^License: Expat$/,$p' "$droits" | sed '1d; s/^ //; s/^\.$//' >"$tmp/licence.paquet"
[[ -s $tmp/licence.attendue ]] && cmp -s "$tmp/licence.attendue" "$tmp/licence.paquet" &&
  ok "copyright : texte de LICENSE" || echec "copyright : texte de la licence différent de LICENSE"
# changelog.Debian.gz: compressed at the maximum without a time stamp, its
# entry of the package's version and maintainer.
journal=$r/usr/share/doc/kerdan/changelog.Debian.gz
gzip -t "$journal" || echec "changelog.Debian.gz illisible"
gzip -dc "$journal" >"$tmp/changelog.Debian"
[[ $(dpkg-parsechangelog -l "$tmp/changelog.Debian" -S Version) == "$version-$revision" ]] &&
  ok "changelog.Debian : $version-$revision" || echec "changelog.Debian : version"
[[ $(dpkg-parsechangelog -l "$tmp/changelog.Debian" -S Maintainer) == "$(champ Maintainer)" ]] ||
  echec "changelog.Debian : mainteneur"
# The page's footer carries the project's version.
gzip -dc "$r/usr/share/man/man1/kerdan.1.gz" | grep -q "^\.TH KERDAN 1 [0-9]* \"Kerdan $version\"" ||
  echec "page de manuel : pas la version $version"
# --version of the installed program.
[[ $("$installe" --version) == "kerdan $version" ]] && ok "kerdan --version" || echec "kerdan --version : $("$installe" --version)"

# The installed kerdan converts like the kerdan under test. The coverage has
# three polygons besides the universe polygon (PAL: 4 records).
convertir() { # directory program args...
  local d=$1 p=$2; shift 2
  mkdir -p "$d" && cp "$KERDAN_CORPUS/gdal-autotest/testpoly.e00" "$d/" && chmod u+w "$d/testpoly.e00" ||
    { echec "copie de testpoly.e00 impossible"; return 1; }
  (cd "$d" && "$p" "$@" </dev/null >ecran.txt 2>erreurs.txt; echo $? >etat)
}
convertir "$tmp/par_paquet" "$installe" testpoly.e00
convertir "$tmp/par_kerdan" "$KERDAN" testpoly.e00
for f in etat ecran.txt testpoly.MIF testpoly.MID; do
  [[ -s $tmp/par_paquet/$f && -s $tmp/par_kerdan/$f ]] && cmp -s "$tmp/par_paquet/$f" "$tmp/par_kerdan/$f" && ok "paquet = \$KERDAN : $f" || echec "paquet ≠ \$KERDAN : $f"
done
[[ $(cat "$tmp/par_paquet/etat") == 0 ]] || echec "état $(cat "$tmp/par_paquet/etat") du kerdan installé"
[[ ! -s $tmp/par_paquet/erreurs.txt ]] || echec "sortie d'erreur : $(cat "$tmp/par_paquet/erreurs.txt")"
[[ $(grep -c '^Region ' "$tmp/par_paquet/testpoly.MIF") == 3 ]] || echec "testpoly.MIF sans ses 3 régions"
ls "$tmp/par_paquet" | grep -q 'TMP' && echec "fichiers de travail laissés"

# --- Manual page -------------------------------------------------------------------
avertissements=$(groff -man -ww -z "$src/packaging/kerdan.1" 2>&1)
[[ -z $avertissements ]] && ok "groff -man -ww -z" || echec "groff : $avertissements"
MANWIDTH=80 man --warnings=w -l "$r/usr/share/man/man1/kerdan.1.gz" >"$tmp/page.txt" 2>"$tmp/page.err"
etat=$?
[[ $etat == 0 && ! -s $tmp/page.err ]] && ok "man -l" || echec "man -l (état $etat) : $(cat "$tmp/page.err")"
for titre in NOM SYNOPSIS DESCRIPTION OPTIONS FICHIERS "QUESTION AVANT D'ÉCRASER" \
             "ARRÊT PAR L'UTILISATEUR" "ÉTAT DE SORTIE" DIAGNOSTICS EXEMPLES; do
  grep -qx "$titre" "$tmp/page.txt" || echec "page sans la rubrique $titre"
done
grep -q '‐$' "$tmp/page.txt" && echec "mots coupés en fin de ligne dans la page"
# Whitespace runs made single, so that a message reads the same in a filled
# paragraph, in an example block and on the screen.
tr -s ' \n' '  ' <"$tmp/page.txt" >"$tmp/page.plat"
cite() { # message as the program wrote it; an empty one (a run that gave nothing) fails
  local m; m=$(tr -s ' \n' '  ' <<<"$1" | sed 's/^ //; s/ $//')
  [[ -n $m ]] || { echec "la page cite : message vide (la course n'a rien écrit)"; return; }
  grep -qF -- "$m" "$tmp/page.plat" && ok "la page cite : $m" || echec "la page ne cite pas : $m"
}
message_de() { # corpus file, option: the text after "Erreur de traitement : "
  local d=$tmp/m$RANDOM
  mkdir "$d" && cp "$KERDAN_CORPUS/$1" "$d/f.e00" && chmod u+w "$d/f.e00" || { echo "copie de $1 impossible" >&2; return 1; }
  (cd "$d" && "$installe" f.e00 ${2:+"$2"} </dev/null | sed -n '/^Erreur de traitement : /,$p' |
    sed '1s/^Erreur de traitement : //')
}
cite "$(message_de gdal-autotest/compressed.e00)"
cite "$(message_de rarcinfo/valencia.e00)"
cite "$(message_de gdal-autotest/test.e00)"
cite "$(message_de gdal-autotest/testpoly.e00 l)"
cite "$(message_de gdal-autotest/testpoint.e00 a)"
cite "$(message_de gdal-autotest/testpoint.e00 l)"
cite "$(grep -a '^Remarque' "$tmp/par_paquet/ecran.txt")"
# The remark of --projection when the coverage has no PRJ section.
mkdir "$tmp/projection" && cp "$KERDAN_CORPUS/gdal-autotest/testpoint.e00" "$tmp/projection/"
cite "$(cd "$tmp/projection" && "$installe" --projection testpoint.e00 '?' </dev/null | grep '^Remarque : projection')"
# The overwrite question (the outputs of the run above exist), without its file name.
question=$(cd "$tmp/par_paquet" && "$installe" testpoly.e00 </dev/null | head -1)
question=${question#*\"testpoly.MIF\" }
cite "${question% non}"
cite "$(cd "$tmp" && "$installe" route </dev/null | grep .)"
cite "$(cd "$tmp" && "$installe" route.mif </dev/null | grep . | sed 's/^Erreur de traitement : //')"
cite "$(cd "$tmp" && "$installe" a.b.e00 </dev/null | grep . | sed 's/^Erreur de traitement : //')"
cite "$(cd "$tmp" && "$installe" route.e00 a b </dev/null | head -1)"
cite "$(cd "$tmp" && "$installe" route.e00 x </dev/null)"

# --- Installation with DESTDIR and PREFIX ------------------------------------------
if DESTDIR=$tmp/dest PREFIX=/opt/kerdan KERDAN_CONSTRUCTION=$b bash "$src/scripts/paquets.sh" install \
     >"$tmp/install.log" 2>&1; then
  (cd "$tmp/dest" && find . -type f | sort) >"$tmp/installes"
  printf '%s\n' ./opt/kerdan/bin/kerdan ./opt/kerdan/share/doc/kerdan/LICENSE \
    ./opt/kerdan/share/doc/kerdan/README.md ./opt/kerdan/share/doc/kerdan/copyright \
    ./opt/kerdan/share/doc/kerdan/changelog.Debian.gz ./opt/kerdan/share/man/man1/kerdan.1.gz |
    sort >"$tmp/installes.attendus"
  diff "$tmp/installes.attendus" "$tmp/installes" && ok "install DESTDIR + PREFIX" || echec "install DESTDIR + PREFIX"
  [[ -x $tmp/dest/opt/kerdan/bin/kerdan ]] || echec "kerdan installé non exécutable"
else
  cat "$tmp/install.log"; echec "scripts/paquets.sh install"
fi

# --- Windows archive -------------------------------------------------------------------
if ! command -v x86_64-w64-mingw32-g++ >/dev/null || ! command -v wine >/dev/null; then
  echo "mingw-w64 ou wine absent : archive Windows non vérifiée (scripts/dependances.txt)"
  echecs=$((echecs + 1))
else
  w=$tmp/windows
  if ! KERDAN_CONSTRUCTION_WINDOWS=$w KERDAN_SORTIE=$tmp/zip bash "$src/scripts/paquets.sh" winzip \
       >"$tmp/zip.log" 2>&1; then
    tail -30 "$tmp/zip.log"; echec "scripts/paquets.sh winzip"
  else
    archive=$tmp/zip/kerdan-$version-windows.zip
    ls "$tmp/zip"
    unzip -Z1 "$archive" | sort >"$tmp/zip.liste"
    printf '%s\n' LICENSE.txt kerdan.exe kerdwin.exe mode-d-emploi.txt >"$tmp/zip.attendu"
    diff "$tmp/zip.attendu" "$tmp/zip.liste" && ok "contenu de $(basename "$archive")" || echec "contenu de l'archive"
    z=$tmp/dezip
    unzip -q "$archive" -d "$z"
    cmp -s "$z/kerdan.exe" "$w/console/kerdan.exe" || echec "kerdan.exe de l'archive différent"
    cmp -s "$z/kerdwin.exe" "$w/windows/kerdwin.exe" || echec "kerdwin.exe de l'archive différent"
    cmp -s "$z/LICENSE.txt" <(sed 's/$/\r/' "$src/LICENSE") || echec "LICENSE.txt de l'archive (CR LF)"
    # The guide: code page 1252 text with CR LF line ends and no terminal
    # control (no escape, no backspace overstrike), the manual page's
    # sections and its recipes.
    guide=$z/mode-d-emploi.txt
    if python3 - "$guide" <<'PY'; then ok "guide : CP1252, CR LF"; else echec "guide : codage ou fins de ligne"; fi
import sys
b = open(sys.argv[1], 'rb').read()
lignes = b.split(b'\r\n')
erreurs = []
if len(b) < 1000 or lignes[-1] != b'': erreurs.append('vide ou sans CR LF final')
if any(b'\r' in l or b'\n' in l for l in lignes): erreurs.append('fin de ligne autre que CR LF')
if any(c < 32 and c not in (13, 10) for c in b): erreurs.append('caractère de contrôle')
if any(c in (0x81, 0x8D, 0x8F, 0x90, 0x9D) for c in b): erreurs.append('octet hors de CP1252')
t = b.decode('cp1252')
if b'\xc3\xa9' in b or 'é' not in t: erreurs.append('é absent ou en UTF-8')
print(' ; '.join(erreurs) or 'bon')
sys.exit(1 if erreurs else 0)
PY
    iconv -f CP1252 -t UTF-8 "$guide" | tr -d '\r' >"$tmp/guide.utf8"
    for titre in NOM SYNOPSIS OPTIONS "ÉTAT DE SORTIE" DIAGNOSTICS EXEMPLES NOTES; do
      grep -qx "$titre" "$tmp/guide.utf8" || echec "guide sans la rubrique $titre"
    done
    for ligne in "kerdan --help | -h | --version" \
                 "find DIR -name '*.e00' -print0 | xargs -0 -n1 -P\"\$(nproc)\" kerdan" \
                 'for %f in (*.e00) do kerdan.exe "%f"' "Kerdan $version"; do
      grep -qF -- "$ligne" "$tmp/guide.utf8" && ok "guide : $ligne" || echec "guide sans : $ligne"
    done
    # Version resources: the fixed numbers and the texts Explorer shows.
    command -v wrestool >/dev/null || echec "wrestool absent (icoutils, scripts/dependances.txt)"
    for programme in kerdan kerdwin; do
      if wrestool -x --raw --type=16 "$z/$programme.exe" >"$tmp/$programme.version" 2>"$tmp/wrestool.err" &&
         python3 - "$tmp/$programme.version" "$version" "$programme.exe" <<'PY'; then
import struct, sys
b = open(sys.argv[1], 'rb').read()
version, fichier = sys.argv[2], sys.argv[3]
i = b.find(struct.pack('<I', 0xFEEF04BD))
assert i >= 0, 'pas de VS_FIXEDFILEINFO'
ms, ls, pms, pls = struct.unpack_from('<IIII', b, i + 8)
n = [int(x) for x in version.split('.')] + [0]
attendu = ((n[0] << 16) | n[1], (n[2] << 16) | n[3])
assert (ms, ls) == attendu and (pms, pls) == attendu, ('numéros', hex(ms), hex(ls))
t = b.decode('utf-16-le', 'replace')
def valeur(cle):
    j = t.find(cle + '\0')
    assert j >= 0, 'pas de ' + cle
    j += len(cle) + 1
    while t[j] == '\0': j += 1
    return t[j:t.index('\0', j)]
for cle, attendue in (('ProductName', 'Kerdan'), ('ProductVersion', version), ('FileVersion', version),
                      ('OriginalFilename', fichier)):
    assert valeur(cle) == attendue, (cle, valeur(cle))
assert 'MIF/MID' in valeur('FileDescription'), valeur('FileDescription')
assert '040C04E4' in t, 'pas de bloc 040C04E4'
PY
        ok "$programme.exe : ressource de version $version"
      else
        echec "$programme.exe : ressource de version ($(cat "$tmp/wrestool.err"))"
      fi
    done

    # A private prefix, made once and waited for before the first program:
    # a first program that had to make it under a time limit could leave it
    # half made when the machine is slow.
    export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEARCH=win64
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    if timeout 600 wineboot -i >"$tmp/wineboot.log" 2>&1 && timeout 600 wineserver -w; then
      ok "préfixe Wine"
    else
      echec "préfixe Wine ($(tail -3 "$tmp/wineboot.log"))"
    fi
    # kerdan.exe --version: the package's version.
    sortie_version=$(cd "$z" && timeout 120 wine ./kerdan.exe --version </dev/null 2>/dev/null | tr -d '\r')
    [[ $sortie_version == "kerdan $version" ]] && ok "wine kerdan.exe --version" ||
      echec "wine kerdan.exe --version : « $sortie_version »"
    # kerdan.exe alone: the usage text (in the console code page), status 0.
    (cd "$z" && timeout 120 wine ./kerdan.exe </dev/null >"$tmp/usage.exe" 2>"$tmp/wine.err")
    etat=$?
    "$KERDAN" >"$tmp/usage.natif"
    [[ $etat == 0 ]] && ok "wine kerdan.exe : état 0" || echec "wine kerdan.exe : état $etat ($(tail -3 "$tmp/wine.err"))"
    if iconv -f CP850 -t UTF-8 "$tmp/usage.exe" | tr -d '\r' | cmp -s - "$tmp/usage.natif"; then
      ok "wine kerdan.exe : mode d'emploi"
    else
      echec "wine kerdan.exe : mode d'emploi différent"; head -3 "$tmp/usage.exe"
    fi
    # kerdwin.exe opens its main window (a fresh wine server, which takes the
    # display of the virtual X server).
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
      titre=$(timeout 120 xvfb-run -a bash -c '
        wine "$1" >/dev/null 2>&1 &
        for i in $(seq 1 120); do
          id=$(xdotool search --name "Kerdan" 2>/dev/null | head -1)
          [[ -n $id ]] && { xdotool getwindowname "$id"; break; }
          sleep 0.5
        done
        wineserver -k >/dev/null 2>&1; wait' _ "$z/kerdwin.exe")
      [[ -n $titre ]] && ok "wine kerdwin.exe : fenêtre « $titre »" || echec "wine kerdwin.exe : pas de fenêtre"
    else
      echec "xvfb-run ou xdotool absent (scripts/dependances.txt)"
    fi
  fi
fi

if ((echecs > 0)); then
  echo "$echecs échec(s)"
  exit 1
fi
echo "paquets : tout est bon"
