#!/usr/bin/env bash
# Installs with apt-get the Debian packages of scripts/dependances.txt that
# are missing. Needs root (or sudo); does nothing when all are there.
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
manquants=()
while read -r paquet; do
  [[ -z "$paquet" || "$paquet" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q 'install ok installed'; then
    manquants+=("$paquet")
  fi
done < "$ici/dependances.txt"
if ((${#manquants[@]} == 0)); then
  exit 0
fi
echo "Installation de : ${manquants[*]}"
sudo_si_besoin=()
if [[ $(id -u) -ne 0 ]]; then sudo_si_besoin=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_si_besoin[@]}" apt-get update -qq
"${sudo_si_besoin[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
