#!/bin/bash
# Generated coverages of each kind (lines, points, polygons with islands; in
# degrees with negative coordinates and in metres) are converted by kerdan,
# and GDAL's MIF reader must open the MIF/MID pair whole with as many objects
# as GDAL's E00 reader finds in the coverage, and one MID row per object.
# The generator itself must give the same bytes twice, and its small grids
# the very bytes of the fuzz seeds made from them.
set -u
command -v ogrinfo >/dev/null || { echo "ÉCHEC : ogrinfo absent (gdal-bin, scripts/dependances.txt)"; exit 1; }
GENERER="$KERDAN_BUILD/tools/generer_e00"
[ -x "$GENERER" ] || { echo "generer_e00 absent: $GENERER"; exit 1; }

source "$KERDAN_SOURCES/tests/scripts/lib/echecs.bash"

# Features of a layer as GDAL reads them.
compte() {  # fichier [couche]
    ogrinfo -ro -so -al "$@" 2>/dev/null | awk '/^Feature Count:/ { s += $3 } END { print s + 0 }'
}

# Rings of the polygons of the E00's PAL layer: one, plus one per "),(".
anneaux() {
    ogrinfo -ro -q "$1" PAL 2>/dev/null | awk '/^  POLYGON \(\(/ { n += 1 + gsub(/\),\(/, "") } END { print n + 0 }'
}

# Rows of the MID file: its CR LF line ends.
rangs() { tr -cd '\n' <"$1" | wc -c; }

# Converts one file (option as given), checks what GDAL reads of the result.
convertir() {  # fichier.e00 option objets_attendus quoi
    local e00=$1 option=$2 attendu=$3 quoi=$4
    local base=${e00%.e00}
    rm -f "$base.MIF" "$base.MID"
    (cd "$(dirname "$e00")" && "$KERDAN" "$(basename "$e00")" $option </dev/null >"$base.ecran" 2>&1)
    local statut=$?
    [ $statut -eq 0 ] || { echec "$quoi : statut $statut"; cat "$base.ecran"; return; }
    local erreurs
    erreurs=$(ogrinfo -ro -al -q "$base.MIF" 2>&1 >/dev/null | grep -c -E 'ERROR|Unexpected')
    [ "$erreurs" -eq 0 ] || echec "$quoi : GDAL ne lit pas le MIF/MID en entier"
    local lus
    lus=$(compte "$base.MIF")
    [ "$lus" -eq "$attendu" ] || echec "$quoi : $lus objets lus par GDAL, $attendu attendus"
    local r
    r=$(rangs "$base.MID")
    [ "$r" -eq "$attendu" ] || echec "$quoi : $r rangs MID, $attendu attendus"
    # No work file is left behind.
    ls "$(dirname "$e00")"/TMP*.\$\$\$ >/dev/null 2>&1 && echec "$quoi : fichier de travail resté"
    echo "$quoi : $lus objets"
}

# The small grids (grille): the seeds of the fuzz corpus, byte for byte.
for graine in "lignes 2 3" "polygones 2 3" "mixte 2 4" "points 3 2"; do
    set -- $graine
    attendu="$KERDAN_SOURCES/fuzz/graines/gen_$1.e00"
    [ -s "$attendu" ] || { echec "graine absente : $attendu"; continue; }
    "$GENERER" grille "$@" "$tmp/grille.e00" || { echec "génération grille $graine"; continue; }
    cmp -s "$attendu" "$tmp/grille.e00" || echec "grille $graine : autres octets que $attendu"
done
"$GENERER" grille mixte 0 3 "$tmp/refus.e00" 2>/dev/null && echec "grille de 0 cellule acceptée"

TAILLE=0.3
[ "${KERDAN_SANITIZE:-OFF}" = ON ] && TAILLE=0.1

for unite in --degres --metres; do
    for mode in lignes points polygones; do
        d="$tmp/$mode$unite"
        mkdir -p "$d"
        f="$d/${mode:0:3}.e00"
        "$GENERER" $mode $TAILLE "$f" $unite 2>/dev/null || { echec "génération $mode $unite"; continue; }
        "$GENERER" $mode $TAILLE "$d/bis.e00" $unite 2>/dev/null || { echec "génération bis $mode $unite"; continue; }
        # Same bytes but for the coverage name, taken from the file name.
        cmp -s <(sed 's/BIS/X/g' "$d/bis.e00") <(sed "s/$(basename "${f%.e00}" | tr a-z A-Z)/X/g" "$f") ||
            echec "$mode $unite : deux générations diffèrent"
        rm -f "$d/bis.e00"
        case $mode in
        lignes)
            n=$(compte "$f" ARC)
            [ "$n" -gt 50 ] || echec "$mode $unite : $n arcs seulement"
            convertir "$f" "" "$n" "$mode $unite"
            ;;
        points)
            n=$(compte "$f" LAB)
            [ "$n" -gt 100 ] || echec "$mode $unite : $n points seulement"
            convertir "$f" "" "$n" "$mode $unite"
            ;;
        polygones)
            n=$(compte "$f" PAL)
            a=$(anneaux "$f")
            [ "$n" -gt 50 ] && [ "$a" -gt "$n" ] || echec "$mode $unite : $n polygones, $a anneaux"
            convertir "$f" "" "$n" "$mode $unite"
            grep -q 'ouverts' "${f%.e00}.ecran" && echec "$mode $unite : anneaux ouverts signalés"
            # Closed arcs: one Pline and one MID row per ring.
            convertir "$f" a "$a" "$mode $unite, arcs fermés"
            ;;
        esac
    done
done

[ $echecs -eq 0 ] || { echo "$echecs échec(s)"; exit 1; }
echo "tout est bon"
