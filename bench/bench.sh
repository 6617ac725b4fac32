#!/bin/bash
# Benchmark of kerdan against ogr2ogr -f "MapInfo File" on generated coverages.
# Not a test: it takes a quarter of an hour and its figures depend on the
# machine. Usage:
#
#   bash bench/bench.sh                 # everything
#   BENCH_PARTIES="lignes points" bash bench/bench.sh
#
# Environment (all optional):
#   KERDAN, GENERER     the binaries (default: built in build-bench/)
#   BENCH_DIR           where the coverages and outputs go (default /tmp/kerdan-bench)
#   BENCH_TOURS         runs of each program, alternating (default 5; the median is shown)
#   BENCH_LIMITE        time limit in seconds of one ogr2ogr run on polygons (default 300)
#   BENCH_TAILLES       sizes in MB of the growth runs (default "1 32 1024")
#   BENCH_PARTIES       any of: plancher lignes points polygones croissance appels
set -euo pipefail

RACINE=$(cd "$(dirname "$0")/.." && pwd)
TOURS=${BENCH_TOURS:-5}
LIMITE=${BENCH_LIMITE:-300}
TAILLES=${BENCH_TAILLES:-"1 32 1024"}
PARTIES=${BENCH_PARTIES:-"plancher lignes points polygones croissance appels"}
DIR=${BENCH_DIR:-/tmp/kerdan-bench}
mkdir -p "$DIR"

if [ -z "${KERDAN:-}" ] || [ -z "${GENERER:-}" ]; then
    cmake -S "$RACINE" -B "$RACINE/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERDAN_TESTS=OFF >/dev/null
    cmake --build "$RACINE/build-bench" >/dev/null
    KERDAN=${KERDAN:-$RACINE/build-bench/console/kerdan}
    GENERER=${GENERER:-$RACINE/build-bench/tools/generer_e00}
fi
command -v ogr2ogr >/dev/null || { echo "ogr2ogr manque (paquet gdal-bin)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time manque (paquet time)"; exit 1; }

partie() { [[ " $PARTIES " == *" $1 "* ]]; }

echo "Kerdan bench — $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine : $(nproc) processeurs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), charge $(cut -d' ' -f1-3 /proc/loadavg)"
echo "kerdan  : $KERDAN"
echo "ogr2ogr : $(ogr2ogr --version)"
echo

# The coverage of a mode and size, generated once.
couverture() {  # mode taille_mo [--metres]
    local f="$DIR/$1_$2${3:+_m}.e00"
    [ -s "$f" ] || "$GENERER" "$1" "$2" "$f" ${3:-} 2>/dev/null
    echo "$f"
}

taille_mo() { awk -v o="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", o / 1e6 }'; }

# One run under /usr/bin/time -v: prints "seconds peak_kB" (or "limite -" when
# the time limit ended it). The command runs in a fresh directory.
mesurer() {  # limite commande...
    local limite=$1
    shift
    local essai
    essai=$(mktemp -d "$DIR/essai.XXXXXX")
    local statut=0 debut fin resultat
    # The wall time is taken around the run (time -v gives hundredths only).
    debut=$(date +%s.%N)
    (cd "$essai" && timeout "$limite" /usr/bin/time -v -o "$essai/.temps" "$@" </dev/null >/dev/null 2>&1) || statut=$?
    fin=$(date +%s.%N)
    if [ "$statut" -eq 124 ]; then
        resultat="limite -"
    elif [ "$statut" -ne 0 ]; then
        resultat="échec -"
    else
        resultat=$(awk -v s="$(awk -v a="$fin" -v b="$debut" 'BEGIN { print a - b }')" \
            '/Maximum resident set size/ { m = $NF } END { printf "%.3f %d\n", s, m }' "$essai/.temps")
    fi
    # Cleared before the figures are handed over: the next run starts only then.
    rm -rf "$essai"
    echo "$resultat"
}

# A run that failed gives no figure: the bench stops there.
verifier() {  # valeur quoi
    if [ "$1" = "échec" ]; then
        echo "échec de : $2" >&2
        exit 1
    fi
}

mediane() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# kerdan writes beside its input: the input is reached through a link in the
# run's directory. ogr2ogr writes the MIF/MID pair named on its command line.
kerdan_sur() { ln -s "$1" entree.e00 && "$KERDAN" entree.e00; }
export -f kerdan_sur
export KERDAN

comparer() {  # titre fichier couche limite tours
    local titre=$1 f=$2 couche=$3 limite=$4 tours=$5
    local k=() o=() km=0 om=0
    local options=()
    [ "$couche" = PAL ] && options=(-mapFieldType IntegerList=String)
    for ((i = 0; i < tours; ++i)); do
        read -r t m < <(mesurer 3600 bash -c 'kerdan_sur "$0"' "$f")
        verifier "$t" "kerdan $f"
        k+=("$t")
        km=$((m > km ? m : km))
        read -r t m < <(mesurer "$limite" ogr2ogr -f "MapInfo File" sortie.mif "$f" "$couche" "${options[@]}")
        verifier "$t" "ogr2ogr $f"
        o+=("$t")
        [ "$m" != - ] && om=$((m > om ? m : om))
    done
    local kmed omed mo
    kmed=$(printf '%s\n' "${k[@]}" | mediane)
    mo=$(taille_mo "$f")
    if printf '%s\n' "${o[@]}" | grep -q limite; then
        omed="> $limite"
        printf '%-28s %7s MB  kerdan %7.3f s (%6.1f MB/s, %5d kB)  ogr2ogr %8s s (%6d kB)  rapport > %s\n' \
            "$titre" "$mo" "$kmed" "$(awk -v m="$mo" -v t="$kmed" 'BEGIN{print m/t}')" "$km" "$omed" "$om" \
            "$(awk -v a="$limite" -v b="$kmed" 'BEGIN{printf "%.0f", a/b}')"
    else
        omed=$(printf '%s\n' "${o[@]}" | mediane)
        printf '%-28s %7s MB  kerdan %7.3f s (%6.1f MB/s, %5d kB)  ogr2ogr %8.3f s (%6d kB)  rapport %.1f\n' \
            "$titre" "$mo" "$kmed" "$(awk -v m="$mo" -v t="$kmed" 'BEGIN{print m/t}')" "$km" "$omed" "$om" \
            "$(awk -v a="$omed" -v b="$kmed" 'BEGIN{print a/b}')"
    fi
    echo "    kerdan : ${k[*]}"
    echo "    ogr2ogr: ${o[*]}"
}

if partie plancher; then
    echo "== Plancher : cat de l'entrée vers /dev/null, puis cp de l'entrée (médiane de $TOURS)"
    for cas in "lignes 50" "points 20" "polygones 100"; do
        f=$(couverture $cas)
        for ((i = 0; i < TOURS; ++i)); do
            debut=$(date +%s.%N)
            cat "$f" >/dev/null
            cp "$f" "$DIR/copie.e00"
            fin=$(date +%s.%N)
            rm -f "$DIR/copie.e00"
            awk -v a="$fin" -v b="$debut" 'BEGIN { print a - b }'
        done | mediane | awk -v f="$(basename "$f")" -v mo="$(taille_mo "$f")" '{ printf "%-28s %7s MB  cat + cp %.3f s\n", f, mo, $1 }'
    done
    echo
fi

if partie lignes; then
    echo "== Lignes (couche ARC), $TOURS tours alternés"
    comparer "lignes, degrés négatifs" "$(couverture lignes 50)" ARC 3600 "$TOURS"
    echo
fi

if partie points; then
    echo "== Points (couche LAB), $TOURS tours alternés"
    comparer "points, degrés négatifs" "$(couverture points 20)" LAB 3600 "$TOURS"
    echo
fi

if partie polygones; then
    echo "== Polygones (couche PAL)"
    f=$(couverture polygones 100)
    k=()
    km=0
    for ((i = 0; i < TOURS; ++i)); do
        read -r t m < <(mesurer 3600 bash -c 'kerdan_sur "$0"' "$f")
        verifier "$t" "kerdan $f"
        k+=("$t")
        km=$((m > km ? m : km))
    done
    kmed=$(printf '%s\n' "${k[@]}" | mediane)
    mo=$(taille_mo "$f")
    printf '%-28s %7s MB  kerdan %7.3f s (%6.1f MB/s, %5d kB)  ogr2ogr non mesuré (croissance plus que linéaire)\n' \
        "polygones, îles" "$mo" "$kmed" "$(awk -v m="$mo" -v t="$kmed" 'BEGIN{print m/t}')" "$km"
    echo "    kerdan : ${k[*]}"
    comparer "polygones 2 MB" "$(couverture polygones 2)" PAL "$LIMITE" "$TOURS"
    comparer "polygones 9 MB" "$(couverture polygones 9)" PAL "$LIMITE" 1
    echo
fi

if partie croissance; then
    echo "== Croissance : temps et mémoire de pointe de kerdan selon la taille (un tour chacun)"
    for mode in lignes points polygones; do
        for t in $TAILLES; do
            f=$(couverture "$mode" "$t")
            read -r s m < <(mesurer 3600 bash -c 'kerdan_sur "$0"' "$f")
            verifier "$s" "kerdan $f"
            printf '%-10s %8s MB  %8.3f s  %7.1f MB/s  pointe %6d kB\n' "$mode" "$(taille_mo "$f")" "$s" \
                "$(awk -v o="$(stat -c %s "$f")" -v s="$s" 'BEGIN{print o/1e6/s}')" "$m"
            [ "$t" -ge 100 ] && rm -f "$f"
        done
    done
    echo
fi

if partie appels; then
    echo "== Appels système d'une conversion de polygones (strace -c)"
    command -v strace >/dev/null || { echo "strace manque"; exit 1; }
    f=$(couverture polygones 100)
    # Points read backwards: the points of every arc that a polygon other
    # than the universe lists with a minus sign.
    arriere=$(awk '
        /^ARC  2/ { arc = 1; next }
        arc && reste == 0 { if ($1 == -1) { arc = 0; next } n = substr($0, 61) + 0; points[++na] = n; reste = int((n + 1) / 2); next }
        arc { --reste; next }
        /^PAL  2/ { pal = 1; premier = 1; next }
        pal && entrees == 0 { if ($1 == -1) { pal = 0; next } entrees = $1 + 0; lignes = int((entrees + 1) / 2); univers = premier; premier = 0; if (entrees == 0) next; next }
        pal && entrees > 0 { for (i = 1; i <= NF; i += 3) if (!univers && $i < 0) s += points[-$i]; if (--lignes == 0) entrees = 0; next }
        END { print s + 0 }' "$f")
    essai="$DIR/essai"
    rm -rf "$essai"
    mkdir -p "$essai"
    (cd "$essai" && ln -s "$f" entree.e00 && strace -c -o "$essai/.appels" "$KERDAN" entree.e00 </dev/null >/dev/null 2>&1)
    lectures=$(awk '$NF ~ /^(read|pread64|readv|lseek)$/ { s += $4 } END { print s + 0 }' "$essai/.appels")
    printf 'points lus à reculons : %d ; read + pread64 + lseek de toute la conversion : %d (%.4f par point lu à reculons)\n' \
        "$arriere" "$lectures" "$(awk -v a="$lectures" -v b="$arriere" 'BEGIN{print a/b}')"
    awk 'NR > 2 && $NF !~ /^-/ && $NF != "total" && $4 > 10 { printf "    %-10s %8d\n", $NF, $4 }' "$essai/.appels"
    rm -rf "$essai"
fi
