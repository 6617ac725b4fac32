// The form of a single-precision point of the E00 (two values of 14
// characters: sign or blank, digit, point, seven digits, E, sign, two
// digits) told in one look, for one point or for a line of two, without a
// call: the work files look at every point of the coverage so.
#pragma once

#include <cstddef>

#include "support/etat.h"
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace points_simples {

constexpr int LARGEUR = LONGUEUR_POINT_SIMPLE / 2;

// What each of 16 positions from a column of the values takes: c such that
// (c - base) modulo 256 is at most ecart, or c equal to autre.
struct t_motif {
    alignas(16) unsigned char base[16];
    alignas(16) unsigned char ecart[16];
    alignas(16) unsigned char autre[16];
};

constexpr t_motif motif_a_partir_de(int colonne) {
    t_motif m{};
    for (int i = 0; i < 16; ++i) {
        int p = (colonne + i) % LARGEUR;
        unsigned char base = '0', ecart = 9, autre = '0';
        if (p == 0) base = ' ', ecart = 0, autre = '-';
        if (p == 2) base = '.', ecart = 0, autre = '.';
        if (p == LARGEUR - 4) base = 'E', ecart = 0, autre = 'E';
        if (p == LARGEUR - 3) base = '+', ecart = 0, autre = '-';
        m.base[i] = base;
        m.ecart[i] = ecart;
        m.autre[i] = autre;
    }
    return m;
}

// A bit for each of the 16 bytes at octets, from that column of the
// values, that takes its place (0xFFFF: all of them); the scalar form byte
// by byte.
template <int COLONNE> inline unsigned masque_en_place(const char *octets) {
    static constexpr t_motif m = motif_a_partir_de(COLONNE);
#if defined(__SSE2__) && defined(__GNUC__)
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(octets));
    __m128i d = _mm_sub_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i *>(m.base)));
    __m128i dans = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_load_si128(reinterpret_cast<const __m128i *>(m.ecart))), d);
    __m128i egal = _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i *>(m.autre)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(dans, egal)));
#else
    unsigned bits = 0;
    for (int i = 0; i < 16; ++i) {
        auto c = static_cast<unsigned char>(octets[i]);
        bool bon = static_cast<unsigned char>(c - m.base[i]) <= m.ecart[i] || c == m.autre[i];
        bits |= (bon ? 1u : 0u) << i;
    }
    return bits;
#endif
}

}  // namespace points_simples

// Whether the 28 characters at point have the form of a single-precision
// point (only they are read). The first character out of place is told by
// verifier_point_xy.
inline bool e_point_simple_valide(const char *point) {
    using namespace points_simples;
    return (masque_en_place<0>(point) & masque_en_place<12>(point + 12)) == 0xFFFF;
}

// The same for the two points of a line, the 56 characters at points.
inline bool e_deux_points_simples_valides(const char *points) {
    using namespace points_simples;
    return (masque_en_place<0>(points) & masque_en_place<16>(points + 16) & masque_en_place<32>(points + 32) &
            masque_en_place<40>(points + 40)) == 0xFFFF;
}
