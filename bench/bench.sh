#!/bin/bash
# Benchmark of kerdan on generated coverages, against the floor of moving its
# bytes and against ogr2ogr -f "MapInfo File"; or of two kerdan builds side
# by side. Not a test: its figures depend on the machine and on what else
# runs on it. Usage:
#
#   bash bench/bench.sh                                  # everything, 5 to 15 minutes
#   BENCH_PARTIES="lignes points" bash bench/bench.sh    # some parts only
#   KERDAN_B=/other/tree/build/console/kerdan bash bench/bench.sh   # two builds
#
# Every input is timed in rounds: in each round every program runs once, the
# first program of a round changing from one round to the next. The input is
# in the page cache (a run before the rounds reads it), and each timed run of
# kerdan and of the floor comes right after an untimed run of the same
# program: on a virtual machine that hands idle free memory back to its host,
# the first large writes after a pause can cost several times as much, and
# that would be timed instead of the program (ogr2ogr, which runs for
# seconds, is timed as it comes). The median of the rounds is shown with
# every run.
#
# The floor (program plancher): read the input once and write as many bytes
# as kerdan's MIF and MID of that input hold into a new file in the run's
# directory, both in blocks of 4 MiB, then close and remove that file.
#
# Environment (all optional):
#   KERDAN, GENERER     the binaries (default: built in build-bench/)
#   PLANCHER, CHRONO    the floor and the timer (default: built in build-bench/)
#   KERDAN_B            a second kerdan: times KERDAN and KERDAN_B alternately on
#                       each input, checks that their outputs are the same bytes,
#                       and prints both medians and B / A
#   BENCH_DIR           where the coverages and runs go (default /tmp/kerdan-bench)
#   BENCH_TOURS         rounds of each input (default 5)
#   BENCH_LIMITE        time limit in seconds of one ogr2ogr run on polygons (default 300)
#   BENCH_TAILLES       sizes in MB of the growth runs (default "1 32 1024")
#   BENCH_LIGNES, BENCH_POINTS, BENCH_POLYGONES, BENCH_POLYGONES_OGR
#                       sizes in MB of the inputs (default 50, 20, 100 and 2)
#   BENCH_PARTIES       any of: lignes points polygones croissance appels double
#                       compresse (default all but double and compresse; with
#                       KERDAN_B, "lignes points polygones")
#   BENCH_GRAND_COMPRESSE  size in MB of the compressed run whose peak memory
#                       is measured (default 1024; 0: none)
set -euo pipefail

RACINE=$(cd "$(dirname "$0")/.." && pwd)
TOURS=${BENCH_TOURS:-5}
LIMITE=${BENCH_LIMITE:-300}
TAILLES=${BENCH_TAILLES:-"1 32 1024"}
MO_LIGNES=${BENCH_LIGNES:-50}
MO_POINTS=${BENCH_POINTS:-20}
MO_POLYGONES=${BENCH_POLYGONES:-100}
MO_POLYGONES_OGR=${BENCH_POLYGONES_OGR:-2}
MO_DOUBLE=${BENCH_DOUBLE:-20}
MO_GRAND_COMPRESSE=${BENCH_GRAND_COMPRESSE:-1024}
KERDAN_B=${KERDAN_B:-}
if [ -n "$KERDAN_B" ]; then
    PARTIES=${BENCH_PARTIES:-"lignes points polygones"}
else
    PARTIES=${BENCH_PARTIES:-"lignes points polygones croissance appels"}
fi
DIR=${BENCH_DIR:-/tmp/kerdan-bench}

for p in $PARTIES; do
    case $p in
        lignes | points | polygones | croissance | appels | double | compresse) ;;
        *) echo "partie inconnue : $p (lignes points polygones croissance appels double compresse)" >&2; exit 1 ;;
    esac
done
[[ "$TOURS" =~ ^[1-9][0-9]*$ ]] || { echo "BENCH_TOURS : un entier positif" >&2; exit 1; }
[[ "$LIMITE" =~ ^[1-9][0-9]*$ ]] || { echo "BENCH_LIMITE : un entier positif" >&2; exit 1; }
partie() { [[ " $PARTIES " == *" $1 "* ]]; }

ARBRE=""
if [ -z "${KERDAN:-}" ] || [ -z "${GENERER:-}" ] || [ -z "${PLANCHER:-}" ] || [ -z "${CHRONO:-}" ]; then
    cmake -S "$RACINE" -B "$RACINE/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERDAN_TESTS=OFF >/dev/null
    cmake --build "$RACINE/build-bench" -j 6 >/dev/null
    if [ -z "${KERDAN:-}" ]; then
        KERDAN=$RACINE/build-bench/console/kerdan
        ARBRE=" (commit $(git -C "$RACINE" rev-parse --short HEAD)$(git -C "$RACINE" diff --quiet HEAD -- . 2>/dev/null || echo ", modifié"))"
    fi
    GENERER=${GENERER:-$RACINE/build-bench/tools/generer_e00}
    PLANCHER=${PLANCHER:-$RACINE/build-bench/tools/plancher}
    CHRONO=${CHRONO:-$RACINE/build-bench/tools/chrono}
fi
# The runs are made from their own directories: every binary by its full name.
for nom in KERDAN GENERER PLANCHER CHRONO ${KERDAN_B:+KERDAN_B}; do
    [ -x "${!nom}" ] || { echo "$nom manque ou n'est pas exécutable : ${!nom}" >&2; exit 1; }
    printf -v "$nom" '%s' "$(realpath "${!nom}")"
done
if [ -z "$KERDAN_B" ] && { partie lignes || partie points || partie polygones; }; then
    command -v ogr2ogr >/dev/null || { echo "ogr2ogr manque (paquet gdal-bin)" >&2; exit 1; }
fi
if partie compresse; then
    command -v e00conv >/dev/null || { echo "e00conv manque (paquet e00compr)" >&2; exit 1; }
fi
if partie appels; then
    command -v strace >/dev/null || { echo "strace manque (paquet strace)" >&2; exit 1; }
fi

mkdir -p "$DIR"
DIR=$(realpath "$DIR")
trap 'rm -rf "$DIR"/essai.*' EXIT

charge() { cut -d' ' -f1-3 /proc/loadavg; }

echo "Kerdan bench — $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine  : $(nproc) processeurs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), charge $(charge)"
echo "kerdan   : $KERDAN$ARBRE"
if [ -n "$KERDAN_B" ]; then
    echo "kerdan B : $KERDAN_B"
else
    command -v ogr2ogr >/dev/null && echo "ogr2ogr  : $(ogr2ogr --version)"
fi
echo "tours    : $TOURS ; kerdan et le plancher chaque fois juste après un passage non compté du même programme"
echo

# ---- Helpers

# The coverage of a mode and size, generated once, written to disk before it
# is used (so that no write-back runs under a timed run).
couverture() {  # mode taille_mo [ordre des arcs]
    local f="$DIR/$1_$2${3:+_$3}.e00"
    if [ ! -s "$f" ]; then
        "$GENERER" "$1" "$2" "$f.partiel" ${3:+--ordre "$3"} >/dev/null 2>&1
        mv "$f.partiel" "$f"
        sync "$f"
    fi
    echo "$f"
}

taille_mo() { awk -v o="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", o / 1e6 }'; }
calcul() { awk "BEGIN { $1 }"; }

mediane() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The command of a program, run in a directory where entree.e00 is the input.
# kerdan writes its MIF and MID beside its input; ogr2ogr the pair it is given.
COUCHE=ARC
OCTETS=0
OPTIONS_OGR=()
commande() {  # programme -> CMD
    case $1 in
        kerdan) CMD=("$KERDAN" entree.e00) ;;
        kerdan_b) CMD=("$KERDAN_B" entree.e00) ;;
        kerdan_double) CMD=("$KERDAN" --double entree.e00) ;;
        kerdan_compresse) CMD=("$KERDAN" --compresse entree.e00) ;;
        e00conv) CMD=(e00conv entree.e00 decode.e00) ;;
        plancher) CMD=("$PLANCHER" entree.e00 "$OCTETS" plancher.tmp) ;;
        ogr2ogr) CMD=(ogr2ogr -f "MapInfo File" sortie.mif entree.e00 "$COUCHE" "${OPTIONS_OGR[@]}") ;;
    esac
}

# One timed run in a fresh directory: prints "seconds peak_KiB outcome" (see
# tools/chrono.cpp). The directory is removed before the next run starts.
declare -A ENTREE_DE  # the input of a program when it is not the one given
mesurer() {  # fichier limite programme
    local essai
    essai=$(mktemp -d "$DIR/essai.XXXXXX")
    ln -s "${ENTREE_DE[$3]:-$1}" "$essai/entree.e00"
    commande "$3"
    (cd "$essai" && "$CHRONO" "$2" "${CMD[@]}")
    rm -rf "$essai"
}

# An untimed run of a kerdan kept in a directory of its own (printed), with
# its console text and status: it warms the cache and gives the outputs.
garder() {  # fichier programme
    local essai
    essai=$(mktemp -d "$DIR/essai.XXXXXX")
    ln -s "$1" "$essai/entree.e00"
    commande "$2"
    local statut=0
    (cd "$essai" && "${CMD[@]}" </dev/null >console.txt 2>&1) || statut=$?
    echo "$statut" >"$essai/statut"
    echo "$essai"
}

octets_sorties() {  # répertoire
    find "$1" -maxdepth 1 -type f \( -iname '*.mif' -o -iname '*.mid' \) -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'
}

# TEMPS[p]: the seconds of program p's rounds; POINTE[p]: its peak in KiB;
# ARRET[p]: set when the time limit ended one of its runs (it is not run again).
declare -A TEMPS POINTE ARRET LIMITES
declare -A PRECEDE=([kerdan]=1 [kerdan_b]=1 [kerdan_double]=1 [kerdan_compresse]=1 [plancher]=1)
tours() {  # fichier programme...
    local f=$1
    shift
    local progs=("$@") n=$# i j p s m issue resultat
    for p in "${progs[@]}"; do
        TEMPS[$p]=""
        POINTE[$p]=0
        ARRET[$p]=""
    done
    for ((i = 0; i < TOURS; ++i)); do
        for ((j = 0; j < n; ++j)); do
            p=${progs[(i + j) % n]}
            [ -n "${ARRET[$p]}" ] && continue
            [ -n "${PRECEDE[$p]:-}" ] && mesurer "$f" 3600 "$p" >/dev/null
            resultat=$(mesurer "$f" "${LIMITES[$p]:-3600}" "$p")
            read -r s m issue <<<"$resultat"
            if [ "$issue" = limite ]; then
                ARRET[$p]=1
                continue
            fi
            if [ "$issue" != 0 ]; then
                echo "échec de $p sur $f : $issue" >&2
                exit 1
            fi
            TEMPS[$p]+="$s "
            POINTE[$p]=$((m > POINTE[$p] ? m : POINTE[$p]))
        done
    done
}

# The median of program p ("> limit s" when the limit ended a run).
med() { if [ -n "${ARRET[$1]}" ]; then echo "> ${LIMITES[$1]}"; else mediane <<<"${TEMPS[$1]}"; fi; }
mib() { if [ "$1" -gt 0 ]; then calcul "printf \"%.1f\", $1 / 1024"; else echo "-"; fi; }
secondes() { case $1 in ">"*) echo "$1 s (stopped)" ;; *) calcul "printf \"%.3f s\", $1" ;; esac; }
rapport() {  # a b -> a / b, one decimal ("> x" when a is a limit)
    case $1 in
        ">"*) calcul "printf \"> %.0f\", ${1#> } / $2" ;;
        *) calcul "printf \"%.1f\", $1 / $2" ;;
    esac
}
arrondi_tours() { for s in ${TEMPS[$1]}; do calcul "printf \"%.3f \", $s"; done; }

# The lines of the table printed at the end, in the form of bench/README.md.
TABLEAU=()

# ---- kerdan, the floor and ogr2ogr on one input

comparer() {  # titre_fr titre_en fichier couche (couche "" : no ogr2ogr)
    local titre=$1 titre_en=$2 f=$3
    COUCHE=$4
    OPTIONS_OGR=()
    [ "$COUCHE" = PAL ] && OPTIONS_OGR=(-mapFieldType IntegerList=String)
    local mo essai progs=(kerdan plancher)
    mo=$(taille_mo "$f")
    essai=$(garder "$f" kerdan)
    [ "$(cat "$essai/statut")" = 0 ] || { echo "échec de kerdan sur $f : statut $(cat "$essai/statut")" >&2; exit 1; }
    OCTETS=$(octets_sorties "$essai")
    rm -rf "$essai"
    [ "$OCTETS" -gt 0 ] || { echo "kerdan n'a écrit ni MIF ni MID pour $f" >&2; exit 1; }
    [ -n "$COUCHE" ] && progs+=(ogr2ogr)
    echo "-- $titre : $mo MB, sorties de kerdan $(calcul "printf \"%.1f\", $OCTETS / 1e6") MB (MIF + MID), ${progs[*]} en alternance"
    tours "$f" "${progs[@]}"
    local k p o
    k=$(med kerdan)
    p=$(med plancher)
    printf '   kerdan   %9s  %6.1f MB/s  pointe %5s MiB   tours : %s\n' "$(secondes "$k")" "$(calcul "print $mo / $k")" "$(mib "${POINTE[kerdan]}")" "$(arrondi_tours kerdan)"
    printf '   plancher %9s  %6.1f MB/s                  tours : %s\n' "$(secondes "$p")" "$(calcul "print $mo / $p")" "$(arrondi_tours plancher)"
    local ligne_o="not run" ratio_o="" ratio_p
    ratio_p=$(rapport "$k" "$p")
    if [ -n "$COUCHE" ]; then
        o=$(med ogr2ogr)
        printf '   ogr2ogr  %9s               pointe %5s MiB   tours : %s\n' "$(secondes "$o")" "$(mib "${POINTE[ogr2ogr]}")" "$(arrondi_tours ogr2ogr)"
        ratio_o=$(rapport "$o" "$k")
        ligne_o=$(secondes "$o")
        echo "   kerdan / plancher $ratio_p ; ogr2ogr / kerdan $ratio_o"
    else
        echo "   kerdan / plancher $ratio_p ; ogr2ogr non mesuré (sa croissance est plus que linéaire)"
    fi
    TABLEAU+=("| $titre_en | $mo MB | $(secondes "$k") | $(calcul "printf \"%.0f\", $mo / $k") | $(secondes "$p") | $ratio_p | $ligne_o | $ratio_o | $(mib "${POINTE[kerdan]}") MiB |")
    echo
}

# ---- Two kerdan builds on one input

cote_a_cote() {  # titre_fr titre_en fichier
    local titre=$1 titre_en=$2 f=$3 mo a b identiques="same bytes" pareil="identiques"
    mo=$(taille_mo "$f")
    a=$(garder "$f" kerdan)
    b=$(garder "$f" kerdan_b)
    if ! diff -r -q --no-dereference "$a" "$b" >/dev/null; then
        identiques="DIFFERENT"
        pareil="DIFFÉRENTS"
        echo "-- $titre : les sorties de A et de B diffèrent :"
        diff -r -q --no-dereference "$a" "$b" | sed "s|$a/|A:|g; s|$b/|B:|g; s/^/   /" || true
    fi
    [ "$(cat "$a/statut")" = 0 ] && [ "$(cat "$b/statut")" = 0 ] || { echo "échec sur $f : statuts $(cat "$a/statut") et $(cat "$b/statut")" >&2; exit 1; }
    rm -rf "$a" "$b"
    echo "-- $titre : $mo MB, kerdan A et B en alternance ; MIF, MID, console et statut : $pareil"
    tours "$f" kerdan kerdan_b
    local ma mb
    ma=$(med kerdan)
    mb=$(med kerdan_b)
    printf '   A %9s  %6.1f MB/s  pointe %5s MiB   tours : %s\n' "$(secondes "$ma")" "$(calcul "print $mo / $ma")" "$(mib "${POINTE[kerdan]}")" "$(arrondi_tours kerdan)"
    printf '   B %9s  %6.1f MB/s  pointe %5s MiB   tours : %s\n' "$(secondes "$mb")" "$(calcul "print $mo / $mb")" "$(mib "${POINTE[kerdan_b]}")" "$(arrondi_tours kerdan_b)"
    echo "   B / A $(calcul "printf \"%.3f\", $mb / $ma")"
    TABLEAU+=("| $titre_en | $mo MB | $(secondes "$ma") | $(secondes "$mb") | $(calcul "printf \"%.3f\", $mb / $ma") | $(mib "${POINTE[kerdan]}") / $(mib "${POINTE[kerdan_b]}") MiB | $identiques |")
    echo
}

entree() {  # partie titre_fr titre_en mode taille couche [ordre des arcs]
    if [ -n "$KERDAN_B" ]; then
        cote_a_cote "$2" "$3" "$(couverture "$4" "$5" "${7:-}")"
    else
        comparer "$2" "$3" "$(couverture "$4" "$5" "${7:-}")" "$6"
    fi
}

# The arc orders of the polygons: the PAL's (each polygon's arcs numbered
# near each other), column by column, at random.
ORDRES=(pal colonnes hasard)
declare -A NOM_ORDRE=([pal]="dans l'ordre du PAL" [colonnes]="colonne par colonne" [hasard]="au hasard")
declare -A ORDER_NAME=([pal]="PAL order" [colonnes]="column by column" [hasard]="shuffled")

if partie lignes; then
    entree lignes "Lignes (couche ARC)" "lines (ARC layer)" lignes "$MO_LIGNES" ARC
fi
if partie points; then
    entree points "Points (couche LAB)" "points (LAB layer)" points "$MO_POINTS" LAB
fi
if partie polygones; then
    for ordre in "${ORDRES[@]}"; do
        entree polygones "Polygones, îles, arcs ${NOM_ORDRE[$ordre]}" "polygons, arcs ${ORDER_NAME[$ordre]}" polygones \
            "$MO_POLYGONES" "" "$ordre"
    done
    if [ -z "$KERDAN_B" ]; then
        LIMITES[ogr2ogr]=$LIMITE
        entree polygones "Polygones (couche PAL), ogr2ogr limité à $LIMITE s" "polygons (PAL layer)" polygones "$MO_POLYGONES_OGR" PAL
        unset 'LIMITES[ogr2ogr]'
    fi
fi

# ---- Growth: kerdan's time and peak against the size

CROISSANCE=()
if partie croissance; then
    echo "-- Croissance : kerdan selon la taille (médiane de $TOURS sous 100 MB, un tour au-delà)"
    # Polygons in each arc order ("polygones:colonnes": that order).
    for genre in lignes points polygones polygones:colonnes polygones:hasard; do
        mode=${genre%%:*}
        ordre=${genre#"$mode"}
        ordre=${ordre#:}
        declare -A EN=([lignes]=lines [points]=points [polygones]=polygons [polygones:colonnes]="polygons, arcs column by column" [polygones:hasard]="polygons, arcs shuffled")
        cellules=""
        debits=()
        pointes=()
        for t in $TAILLES; do
            f=$(couverture "$mode" "$t" "$ordre")
            mo=$(taille_mo "$f")
            grand=$(calcul "print ($mo >= 100)")
            garder_tours=$TOURS
            [ "$grand" = 1 ] && TOURS=1
            tours "$f" kerdan
            TOURS=$garder_tours
            s=$(med kerdan)
            debit=$(calcul "printf \"%.1f\", $mo / $s")
            debits+=("$debit")
            pointes+=("${POINTE[kerdan]}")
            printf '   %-19s %8s MB  %8.3f s  %7.1f MB/s  pointe %5s MiB\n' "$genre" "$mo" "$s" "$debit" "$(mib "${POINTE[kerdan]}")"
            cellules+=" $(secondes "$s") ($mo MB, $(calcul "printf \"%.0f\", $debit") MB/s), $(mib "${POINTE[kerdan]}") MiB |"
            [ "$grand" = 1 ] && rm -f "$f"
        done
        n=${#debits[@]}
        lineaire="-"
        [ "$n" -ge 2 ] && lineaire=$(calcul "printf \"%.2f\", ${debits[n - 1]} / ${debits[n - 2]}")
        pmin=$(printf '%s\n' "${pointes[@]}" | sort -n | head -1)
        pmax=$(printf '%s\n' "${pointes[@]}" | sort -n | tail -1)
        echo "   $genre : débit à la plus grande taille / à la précédente $lineaire (1 : temps linéaire) ; pointe de $(mib "$pmin") à $(mib "$pmax") MiB"
        CROISSANCE+=("| ${EN[$genre]} |$cellules $lineaire | $(mib "$pmin") to $(mib "$pmax") MiB |")
    done
    echo
fi

# ---- System calls of a polygon conversion

APPELS=()
if partie appels; then
    echo "-- Appels système d'une conversion de polygones (strace), dans chaque ordre des arcs"
    for ordre in "${ORDRES[@]}"; do
        f=$(couverture polygones "$MO_POLYGONES" "$ordre")
        # Points read backwards: the points of every arc that a polygon other
        # than the universe lists with a minus sign.
        arriere=$(awk '
            /^ARC  2/ { arc = 1; next }
            arc && reste == 0 { if ($1 == -1) { arc = 0; next } n = substr($0, 61) + 0; points[$1 + 0] = n; reste = int((n + 1) / 2); next }
            arc { --reste; next }
            /^PAL  2/ { pal = 1; premier = 1; next }
            pal && entrees == 0 { if ($1 == -1) { pal = 0; next } entrees = $1 + 0; lignes = int((entrees + 1) / 2); univers = premier; premier = 0; if (entrees == 0) next; next }
            pal && entrees > 0 { for (i = 1; i <= NF; i += 3) if (!univers && $i < 0) s += points[-$i]; if (--lignes == 0) entrees = 0; next }
            END { print s + 0 }' "$f")
        essai=$(mktemp -d "$DIR/essai.XXXXXX")
        # Every thread of the run (-f): the readers of arcs ahead too.
        (cd "$essai" && ln -s "$f" entree.e00 && strace -f -c -o "$essai/.appels" "$KERDAN" entree.e00 </dev/null >/dev/null 2>&1)
        lectures=$(awk '$NF ~ /^(read|pread64|readv|lseek)$/ { s += $4 } END { print s + 0 }' "$essai/.appels")
        rm -f "$essai"/*.MIF "$essai"/*.MID
        # Bytes read and written, by file: the input, the work files (the
        # run's own TMP<n>.$$$ files but those put in place as the MIF and MID).
        # One file a thread (-ff), so that no call is cut in two lines.
        (cd "$essai" && strace -ff -y -e trace=read,pread64,write,pwrite64,rename,renameat,renameat2 -o "$essai/.octets" \
            "$KERDAN" entree.e00 </dev/null >/dev/null 2>&1)
        read -r lus_entree lus_travail ecrits_travail <<<"$(cat "$essai"/.octets.* | awk '
            /^rename/ { if (match($0, /TMP[0-9]+\.\$\$\$/)) sortie[substr($0, RSTART, RLENGTH)] = 1; next }
            match($0, /<[^>]*>/) { f = substr($0, RSTART + 1, RLENGTH - 2); b = f; sub(/.*\//, "", b) }
            match($0, /= [0-9]+$/) {
                n = substr($0, RSTART + 2) + 0
                if ($0 ~ /^p?read/) { if (f ~ /entree\.e00$|polygones_/) e += n; else lu[b] += n }
                else ecrit[b] += n
            }
            END {
                for (b in lu) if (b ~ /^TMP[0-9]+\.\$\$\$$/ && !(b in sortie)) l += lu[b]
                for (b in ecrit) if (b ~ /^TMP[0-9]+\.\$\$\$$/ && !(b in sortie)) w += ecrit[b]
                printf "%d %d %d\n", e, l, w
            }')"
        rm -rf "$essai"
        fois=$(calcul "printf \"%.2f\", $lus_travail / ($ecrits_travail > 0 ? $ecrits_travail : 1)")
        printf '   %-9s %8d appels read + pread64 + lseek (%.4f par point lu à reculons, %d points) ; lus : entrée %.1f MB, fichiers de travail %.1f MB pour %.1f MB écrits (%s fois)\n' \
            "$ordre" "$lectures" "$(calcul "print $lectures / $arriere")" "$arriere" "$(calcul "print $lus_entree / 1e6")" \
            "$(calcul "print $lus_travail / 1e6")" "$(calcul "print $ecrits_travail / 1e6")" "$fois"
        APPELS+=("| ${ORDER_NAME[$ordre]} | $lectures | $(calcul "printf \"%.1f\", $lus_entree / 1e6") MB | $(calcul "printf \"%.1f\", $lus_travail / 1e6") MB | $(calcul "printf \"%.1f\", $ecrits_travail / 1e6") MB | $fois |")
    done
    echo
fi

# ---- Double precision: the cost per input byte of a double-precision export
# (the same generated coverage rewritten by tests/scripts/lib/en_double.py,
# converted with --double) against the single-precision one (without it)

# ---- Compressed exports: kerdan --compresse on the FULL compression of a
# generated coverage (e00conv ... FULL), against kerdan on e00conv's
# decoding of it and against that decoding alone; kerdan --compresse on the
# plain file against kerdan without the option; the peak of a large
# compressed run.

COMPRESSE=()
if partie compresse; then
    echo "-- Compressés : kerdan --compresse sur FULL, kerdan sur le décodage d'e00conv, le décodage d'e00conv seul"
    for cas in "lignes $MO_LIGNES" "points $MO_POINTS" "polygones $MO_POLYGONES"; do
        read -r mode t <<<"$cas"
        simple=$(couverture "$mode" "$t")
        full=${simple%.e00}_full.e00
        decode=${simple%.e00}_decode.e00
        if [ ! -s "$full" ]; then
            e00conv "$simple" "$full.partiel" FULL
            mv "$full.partiel" "$full"
            e00conv "$full" "$decode.partiel"
            mv "$decode.partiel" "$decode"
            sync "$full" "$decode"
        fi
        a=$(garder "$full" kerdan_compresse)
        ENTREE_DE[kerdan]=$decode
        b=$(garder "$decode" kerdan)
        for x in MIF MID; do
            cmp -s "$a/entree.$x" "$b/entree.$x" || { echo "kerdan --compresse et kerdan sur le décodage diffèrent ($mode, $x)" >&2; exit 1; }
        done
        rm -rf "$a" "$b"
        tours "$full" kerdan_compresse kerdan e00conv
        unset 'ENTREE_DE[kerdan]'
        tc=$(med kerdan_compresse)
        td=$(med kerdan)
        te=$(med e00conv)
        pc=${POINTE[kerdan_compresse]}
        tours "$simple" kerdan kerdan_compresse
        ts=$(med kerdan)
        tso=$(med kerdan_compresse)
        mf=$(taille_mo "$full")
        md=$(taille_mo "$decode")
        printf '   %-10s FULL %6s MB (décodé %s MB) : --compresse %8.3f s, sur le décodage %8.3f s (%s), e00conv seul %8.3f s ; pointe %s MiB\n' \
            "$mode" "$mf" "$md" "$tc" "$td" "$(calcul "printf \"%.2f\", $tc / $td")" "$te" "$(mib "$pc")"
        printf '   %-10s clair : sans l'"'"'option %8.3f s, avec %8.3f s (%s)\n' "$mode" "$ts" "$tso" "$(calcul "printf \"%.3f\", $tso / $ts")"
        COMPRESSE+=("| $mode | $mf MB ($md MB decoded) | $(secondes "$tc") | $(secondes "$td") | $(calcul "printf \"%.2f\", $tc / $td") | $(secondes "$te") | $(mib "$pc") MiB | $(secondes "$ts") / $(secondes "$tso") |")
    done
    if [ "$MO_GRAND_COMPRESSE" -gt 0 ]; then
        simple=$(couverture lignes "$MO_GRAND_COMPRESSE")
        e00conv "$simple" "$DIR/grand_full.e00" FULL
        rm -f "$simple"
        garder_tours=$TOURS
        TOURS=1
        tours "$DIR/grand_full.e00" kerdan_compresse
        TOURS=$garder_tours
        GRAND_COMPRESSE="$(taille_mo "$DIR/grand_full.e00") MB FULL ($MO_GRAND_COMPRESSE MB of lines): $(secondes "$(med kerdan_compresse)"), peak $(mib "${POINTE[kerdan_compresse]}") MiB"
        echo "   grand : $GRAND_COMPRESSE"
        rm -f "$DIR/grand_full.e00"
    fi
    echo
fi

DOUBLE=()
if partie double; then
    echo "-- Double précision : kerdan --double sur la réécriture en double précision, kerdan sur l'original"
    for mode in lignes polygones; do
        simple=$(couverture "$mode" "$MO_DOUBLE")
        double=${simple%.e00}_double.e00
        if [ ! -s "$double" ]; then
            python3 "$RACINE/tests/scripts/lib/en_double.py" "$simple" "$double.partiel"
            mv "$double.partiel" "$double"
            sync "$double"
        fi
        tours "$simple" kerdan
        ts=$(med kerdan)
        tours "$double" kerdan_double
        td=$(med kerdan_double)
        ms=$(taille_mo "$simple")
        md=$(taille_mo "$double")
        r=$(calcul "printf \"%.2f\", ($td / $md) / ($ts / $ms)")
        printf '   %-10s simple %6s MB %8.3f s (%.1f MB/s) ; double %6s MB %8.3f s (%.1f MB/s) ; coût par octet double / simple %s\n' \
            "$mode" "$ms" "$ts" "$(calcul "print $ms / $ts")" "$md" "$td" "$(calcul "print $md / $td")" "$r"
        DOUBLE+=("| $mode | $ms MB, $(secondes "$ts") | $md MB, $(secondes "$td") | $r |")
    done
    echo
fi

# ---- The table, for bench/README.md

echo "== Tableau (pour bench/README.md) — charge à la fin $(charge)"
echo
if [ ${#TABLEAU[@]} -gt 0 ]; then
    if [ -n "$KERDAN_B" ]; then
        echo "| input | size | A | B | B / A | peak A / B | outputs |"
        echo "|---|---|---|---|---|---|---|"
    else
        echo "| input | size | kerdan | MB/s | floor | kerdan / floor | ogr2ogr | ogr2ogr / kerdan | kerdan peak |"
        echo "|---|---|---|---|---|---|---|---|---|"
    fi
    printf '%s\n' "${TABLEAU[@]}"
    echo
fi
if [ ${#CROISSANCE[@]} -gt 0 ]; then
    entete="| kind |"
    trait="|---|"
    for t in $TAILLES; do
        entete+=" $t MB |"
        trait+="---|"
    done
    echo "$entete MB/s, last / previous | peak |"
    echo "$trait---|---|"
    printf '%s\n' "${CROISSANCE[@]}"
    echo
fi
if [ ${#DOUBLE[@]} -gt 0 ]; then
    echo "| kind | single precision | double precision (--double) | cost per input byte, double / single |"
    echo "|---|---|---|---|"
    printf '%s\n' "${DOUBLE[@]}"
    echo
fi
if [ ${#COMPRESSE[@]} -gt 0 ]; then
    echo "| kind | FULL input | kerdan --compresse | kerdan on the decoded file | ratio | e00conv decoding alone | peak --compresse | plain file: kerdan / with --compresse |"
    echo "|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${COMPRESSE[@]}"
    [ -n "${GRAND_COMPRESSE:-}" ] && echo && echo "Large compressed run: $GRAND_COMPRESSE."
    echo
fi
if [ ${#APPELS[@]} -gt 0 ]; then
    echo "| polygons, arcs | read + pread64 + lseek calls | read from the input | read from the work files | written to them | read / written |"
    echo "|---|---|---|---|---|---|"
    printf '%s\n' "${APPELS[@]}"
    echo
fi
echo "Rounds: $TOURS, alternating; each timed run of kerdan and of the floor right after an untimed one; sizes in MB of 10^6 bytes, peaks in MiB."
