#!/usr/bin/env bash
# Installation and packages of Kerdan:
#   bash scripts/paquets.sh install   builds, then installs (DESTDIR and PREFIX honoured)
#   bash scripts/paquets.sh deb       builds build/kerdan_<version>_<arch>.deb
#   bash scripts/paquets.sh winzip    builds build/kerdan-windows.zip (kerdwin.exe,
#                                     kerdan.exe, README.md, LICENSE)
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
  mkdir -p "$sortie"
  archive="$sortie/kerdan-windows.zip"
  rm -f "$archive"
  # The programs as they are; the texts with CR LF line ends, for Notepad.
  zip -j -X "$archive" "$kerdwin" "$kerdan"
  zip -j -X -l "$archive" "$racine/README.md" "$racine/LICENSE"
  unzip -l "$archive"
  ;;
*)
  echo "usage: bash scripts/paquets.sh install|deb|winzip" >&2
  exit 2
  ;;
esac
