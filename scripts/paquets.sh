#!/usr/bin/env bash
# Installation and packages of Kerdan:
#   bash scripts/paquets.sh install   builds, then installs (DESTDIR and PREFIX honoured)
#   bash scripts/paquets.sh deb       builds build/kerdan_<version>-<revision>_<arch>.deb
#   bash scripts/paquets.sh winzip    builds build/kerdan-<version>-windows.zip: kerdwin.exe,
#                                     kerdan.exe, the manual page as plain text
#                                     (mode-d-emploi.txt) and LICENSE.txt, both in
#                                     code page 1252 with CR LF line ends
# The version is the CMake project's, read from the build's cache.
# Environment:
#   KERDAN_CONSTRUCTION          build directory (default build/)
#   KERDAN_CONSTRUCTION_WINDOWS  Windows build directory (default build-windows/)
#   KERDAN_SORTIE                where the .deb and the zip go (default: the build directory)
#   DESTDIR, PREFIX              staging root and installation prefix of `install`
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${KERDAN_CONSTRUCTION:-$racine/build}
construction_windows=${KERDAN_CONSTRUCTION_WINDOWS:-$racine/build-windows}
sortie=${KERDAN_SORTIE:-$construction}
commande=${1:-}

construire() {
  if [[ ! -f $construction/CMakeCache.txt ]]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$construction" -j "$(nproc)"
}

case "$commande" in
install)
  construire
  if [[ -n ${PREFIX:-} ]]; then
    cmake --install "$construction" --prefix "$PREFIX"
  else
    cmake --install "$construction"
  fi
  ;;
deb)
  construire
  mkdir -p "$sortie"
  rm -f "$sortie"/kerdan_*.deb
  cpack --config "$construction/CPackConfig.cmake" -G DEB -B "$sortie"
  rm -rf "$sortie/_CPack_Packages"
  paquet=$(ls "$sortie"/kerdan_*.deb)
  dpkg-deb --info "$paquet"
  echo "$paquet"
  ;;
winzip)
  kerdwin="$construction_windows/windows/kerdwin.exe"
  kerdan="$construction_windows/console/kerdan.exe"
  if [[ ! -f $kerdwin || ! -f $kerdan ]]; then
    if [[ -n ${KERDAN_CONSTRUCTION_WINDOWS:-} ]]; then
      cmake -S "$racine" -B "$construction_windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-w64.cmake"
      cmake --build "$construction_windows" -j "$(nproc)"
    else
      bash "$racine/scripts/windows.sh" build
    fi
  fi
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$construction_windows/CMakeCache.txt")
  page="$construction_windows/packaging/kerdan.1"
  [[ -n $version && -f $page ]] || { echo "pas de version ou de page dans $construction_windows" >&2; exit 1; }
  mkdir -p "$sortie"
  archive="$sortie/kerdan-$version-windows.zip"
  rm -f "$sortie"/kerdan-*windows.zip
  textes=$(mktemp -d)
  trap 'rm -rf "$textes"' EXIT
  # What Notepad opens as it is: the French guide (the manual page rendered
  # as plain text, no bold, no underline) and the licence, in code page 1252
  # with CR LF line ends; a character that code page lacks fails here.
  groff -man -Tutf8 -P-cbu -rLL=78n -rcR=1 "$page" | iconv -f UTF-8 -t CP1252 |
    sed 's/$/\r/' >"$textes/mode-d-emploi.txt"
  iconv -f UTF-8 -t CP1252 "$racine/LICENSE" | sed 's/$/\r/' >"$textes/LICENSE.txt"
  zip -j -X "$archive" "$kerdwin" "$kerdan" "$textes/mode-d-emploi.txt" "$textes/LICENSE.txt"
  unzip -l "$archive"
  ;;
*)
  echo "usage: bash scripts/paquets.sh install|deb|winzip" >&2
  exit 2
  ;;
esac
