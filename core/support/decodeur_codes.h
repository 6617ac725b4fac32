// What the two parts of the decoder of compressed E00 text share (see
// decodeur_compresse.h): the table of the bytes and of the digit pairs, and
// the short steps that write a packed number or a run of text in place.
// Internal to decodeur_compresse.cpp and decodeur_d_un_trait.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "support/decodeur_compresse.h"

namespace codes_compresses {

// The bytes that end a run of literal text: the escape, the physical line
// ends (dropped), and the two bytes that are never E00 text.
struct t_classes {
    bool special[256] = {};
    char paires[100][2] = {};
    // By byte: its two digits when it is a pair of one character ("!" to
    // "|"), 0 otherwise.
    uint16_t paire[256] = {};
    // By format character ("!" to "z"): digits before the point, exponent
    // (0 none, 1 "E+", 2 "E-"), odd count.
    struct t_format {
        unsigned char avant, exposant, impair;
    } formats[256] = {};
    t_classes() {
        for (int f = 0; f < 90; ++f) {
            formats['!' + f] = {static_cast<unsigned char>(f % 15), static_cast<unsigned char>((f / 15) % 3),
                                static_cast<unsigned char>(f / 45)};
        }
        for (char c : {'~', '\r', '\n', '\0', '\x1a'}) special[static_cast<unsigned char>(c)] = true;
        for (int v = 0; v < 100; ++v) {
            paires[v][0] = static_cast<char>('0' + v / 10);
            paires[v][1] = static_cast<char>('0' + v % 10);
        }
        for (int v = 0; v < 92; ++v) std::memcpy(&paire['!' + v], paires[v], 2);
    }
};
extern const t_classes CLASSES;

constexpr unsigned char PREMIERE_PAIRE = '!';    // 00
constexpr unsigned char DERNIERE_PAIRE = '|';    // 91
constexpr unsigned char PAIRE_HAUTE = '}';       // then '!' (92) to '(' (99)
constexpr int BLANCS_MAX = 'p' - 32;             // 80

// Sixteen characters at p (all readable) as digit pairs, their digits
// written at o (32 bytes, all written): answers how many of the sixteen are
// pairs of one character ("!" to "|") before the first that is not.
inline int paires_par_seize(const unsigned char *p, char *o) {
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i v = _mm_sub_epi8(c, _mm_set1_epi8('!'));
    const __m128i max = _mm_set1_epi8(DERNIERE_PAIRE - PREMIERE_PAIRE);
    auto bons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, max), max)));
    // Each value v in a 16-bit lane: tens v / 10 (by v * 6554 >> 16, exact
    // below 100) in the low byte, units in the high byte, then the digits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i chiffre_zero = _mm_set1_epi16(0x3030);
    auto deux_chiffres = [&](__m128i v16) {
        __m128i dizaines = _mm_mulhi_epu16(v16, _mm_set1_epi16(6554));
        __m128i unites = _mm_sub_epi16(v16, _mm_mullo_epi16(dizaines, _mm_set1_epi16(10)));
        return _mm_add_epi16(_mm_or_si128(dizaines, _mm_slli_epi16(unites, 8)), chiffre_zero);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), deux_chiffres(_mm_unpacklo_epi8(v, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 16), deux_chiffres(_mm_unpackhi_epi8(v, zero)));
    return bons == 0xFFFF ? 16 : __builtin_ctz(~bons);
#else
    int k = 0;
    while (k < 16 && p[k] >= PREMIERE_PAIRE && p[k] <= DERNIERE_PAIRE) {
        std::memcpy(o + 2 * k, CLASSES.paires[p[k] - PREMIERE_PAIRE], 2);
        ++k;
    }
    return k;
#endif
}

// The digits of a packed number, k of them, written at texte + 1 when the
// format puts a point (at texte otherwise) with room after them: turned in
// place into the number's text (the point after its digit, the padding
// digit dropped, the exponent before the last two). Answers its length, or
// -1 when the digits do not fit the format.
inline int placer_nombre(char *texte, int k, const t_classes::t_format &format) {
    int avant = format.avant, exposant = format.exposant;
    bool impair = format.impair != 0;
    char *o = texte + (avant > 0 ? 1 : 0);
    if (impair && (k == 0 || o[k - 1] != '0')) return -1;
    int chiffres = k - (impair ? 1 : 0);
    int mantisse = chiffres - (exposant != 0 ? 2 : 0);
    if (chiffres < 1 || mantisse < 1 || avant > mantisse) return -1;
    int longueur = chiffres;
    if (avant > 0) {
        for (int m = 0; m < avant; ++m) texte[m] = o[m];  // one place to the left, in order
        texte[avant] = '.';
        ++longueur;
    }
    if (exposant != 0) {
        texte[longueur] = texte[longueur - 2];
        texte[longueur + 1] = texte[longueur - 1];
        texte[longueur - 2] = 'E';
        texte[longueur - 1] = exposant == 1 ? '+' : '-';
        longueur += 2;
    }
    return longueur;
}

// Copies the sixteen bytes at p to o and answers how many of them come
// before the first that ends a run of literal text (16 when none does).
inline size_t texte_par_seize(const unsigned char *p, char *o) {
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), c);
    __m128i fins = _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('~')), _mm_cmpeq_epi8(c, _mm_set1_epi8('\n')));
    fins = _mm_or_si128(fins, _mm_cmpeq_epi8(c, _mm_set1_epi8('\r')));
    fins = _mm_or_si128(fins, _mm_cmpeq_epi8(c, _mm_setzero_si128()));
    fins = _mm_or_si128(fins, _mm_cmpeq_epi8(c, _mm_set1_epi8('\x1a')));
    auto masque = static_cast<unsigned>(_mm_movemask_epi8(fins));
    return masque == 0 ? 16 : static_cast<size_t>(__builtin_ctz(masque));
#else
    size_t k = 0;
    while (k < 16 && !CLASSES.special[p[k]]) {
        o[k] = static_cast<char>(p[k]);
        ++k;
    }
    return k;
#endif
}

// The digit pairs of a packed number from j on, written at o: answers how
// many digits (j then on the byte after the last pair), or -1 past the
// widest number. Physical line ends between its bytes and before the byte
// after it are passed, lf receiving the LF bytes passed; more than eight
// such bytes answer -1 too (the steps then take the number).
inline int lire_paires(const unsigned char *octets, size_t &j, char *o, int &lf) {
    int k = 0, sauts = 0;
    lf = 0;
    auto passer = [&](size_t &p, int &compte) {
        while (octets[p] == '\n' || octets[p] == '\r') {
            if (++sauts > 8) return false;
            compte += octets[p] == '\n' ? 1 : 0;
            ++p;
        }
        return true;
    };
    for (;;) {
        uint16_t v = CLASSES.paire[octets[j]];
        if (v != 0) {
            ++j;
        } else if (octets[j] == '\n' || octets[j] == '\r') {
            if (!passer(j, lf)) return -1;
            continue;
        } else if (octets[j] == PAIRE_HAUTE) {
            size_t h = j + 1;
            int lf_h = 0;
            if (!passer(h, lf_h)) return -1;
            if (octets[h] < '!' || octets[h] > '(') return k;
            std::memcpy(&v, CLASSES.paires[92 + (octets[h] - '!')], 2);
            lf += lf_h;
            j = h + 1;
        } else {
            return k;
        }
        if (k + 2 > t_decodeur_compresse::CHIFFRES_MAX) return -1;
        std::memcpy(o + k, &v, 2);
        k += 2;
    }
}

}  // namespace codes_compresses
