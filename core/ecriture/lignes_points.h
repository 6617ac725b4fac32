// Pline objects for line coverages and Point objects for point coverages,
// and what the polygon writer shares with them: the common preamble, the
// point-count field filled in once an object is complete, and the copy of
// one arc out of the work files, either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "support/etat.h"

// An arc as another reader found it in the work files: its first rank and
// the next arc's, as the index file holds them, and, unless nullptr, its
// (suivant - debut) records as the coordinates file holds them, each whole.
struct t_arc_donne {
    int64_t debut = 0;
    int64_t suivant = 0;
    const char *enregistrements = nullptr;
};

// Whether the n bytes hold no CR, LF or zero and CR LF follows them: a
// record of the coordinates file as it was written. Sixteen bytes at a time
// where the processor has the instructions (n + 2 bytes are there).
inline bool e_enregistrement_entier(const char *octets, size_t n) {
    if (octets[n] != '\r' || octets[n + 1] != '\n') return false;
#if defined(__SSE2__) && defined(__GNUC__)
    if (n >= 16) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        auto mauvais = [&](const char *q) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, zero));
            return _mm_movemask_epi8(m) != 0;
        };
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            if (mauvais(octets + i)) return false;
        }
        return i == n || !mauvais(octets + n - 16);  // the last bytes, overlapping
    }
#endif
    for (size_t i = 0; i < n; ++i) {
        if (octets[i] == '\n' || octets[i] == '\r' || octets[i] == '\0') return false;
    }
    return true;
}

// Copies a point text (its characters up to the terminating zero, within
// TAILLE_POINT bytes) from source to destination: a single-precision point
// by the two looks of 16 bytes that wrote it, so that the loads take at
// once what those stores hold.
inline void copier_point(const t_couverture &cv, char *destination, const char *source) {
    if (cv.i_longueur_point == LONGUEUR_POINT_SIMPLE) {
        std::memcpy(destination, source, 16);
        std::memcpy(destination + 12, source + 12, 16);
        destination[LONGUEUR_POINT_SIMPLE] = source[LONGUEUR_POINT_SIMPLE];
    } else {
        std::memcpy(destination, source, TAILLE_POINT);
    }
}

// Opens the MIF phase: its caption with the base name, then the header
// (ecrire_en_tete_dans_map_info).
void preliminaire_commun_a_tout_mif(t_session &e, const t_couverture &cv);
// The MIF of a line coverage: one Pline a counted arc (l_nb_arcs), from the
// work files, "None" for an arc without points; the limits and counts shown.
void creation_du_fichier_lignes_mif(t_session &e, const t_couverture &cv);
// The MIF of a point coverage: one Point a label of the LAB section of
// s_arc_info (from l_pos_debut_table_poly), each point checked.
void creation_du_fichier_points_mif(t_session &e, const t_couverture &cv);
// Opens a run of points on the MIF output: the Pline word when the run is an
// object of its own, then a blank count field whose position goes into
// pos; n becomes 0.
void ouvrir_suite_de_points(t_session &e, const t_couverture &cv, int64_t &pos, int64_t &n);
// Copies the c points of the arc (negative: read backwards) from the
// coordinates file, its first at rank debut (both as l_nb_points_de_l_arc
// found them), to the MIF output and adds them to n; unless premier, its first
// point, which joins the previous arc, is not written again. The arc's
// first and last points in the order written go into premier_point and
// dernier_point (TAILLE_POINT bytes each; unchanged for an arc without
// points). Given enregistrements (the arc's c records, whole, as
// t_arc_donne holds them; single precision), the points come from there,
// the same bytes written.
void ecriture_arc_dans_fich_map_info(t_session &e, const t_couverture &cv, int64_t arc, int64_t debut, int64_t c,
                                     bool premier, int64_t &n,
                                     char *premier_point, char *dernier_point, const char *enregistrements = nullptr);
// Writes the digits of a count field (no line end among them) at the
// position of the MIF output, as FPRINTF_N writes them: in place when the
// current page holds them.
void ecrire_le_compte(t_session &e, const char *compte, size_t longueur);
// Fills the count field at pos with the n points of the run, or reduces the
// run to its first point under option r when n is over the limit of the
// wanted type; the MIF output is left at its end.
void ecrire_nb_points_de_la_suite(t_session &e, const t_couverture &cv, int64_t pos, int64_t n);
// The number of points of the arc (its sign aside) and, in debut, the rank
// of its first point in the coordinates file, from the index file (or the
// ranks given, as another reader found them there); a number outside 1 to
// l_nb_arcs is a processing error.
int64_t l_nb_points_de_l_arc(t_session &e, int64_t arc, int64_t &debut, const t_arc_donne *donne = nullptr);
// For the tests only, never called by the programs: whether the records of
// the coordinates file and the index entries are taken in place, several at
// once (true unless said), or each read and parsed on its own.
void fixer_lectures_en_place_pour_essais(bool permises);
