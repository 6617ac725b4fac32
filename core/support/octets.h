// The byte scanners of the file layer: short copies without a call, and the
// searches for a line end (CR or LF) or a LF, a word or sixteen bytes at a
// time. They know nothing of files; the streams and the writers share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#define KERDAN_SSE2 1
#endif

// Copies n bytes between places that do not overlap; the short ones of the
// writers (a point, a record: 16 to 64 bytes) by two fixed copies that may
// overlap each other, without a call.
inline void copier_octets(char *destination, const char *source, size_t n) {
    if (n >= 16 && n <= 32) {
        std::memcpy(destination, source, 16);
        std::memcpy(destination + n - 16, source + n - 16, 16);
    } else if (n > 32 && n <= 64) {
        std::memcpy(destination, source, 32);
        std::memcpy(destination + n - 32, source + n - 32, 32);
    } else {
        std::memcpy(destination, source, n);
    }
}

// The high bit of each of the 8 bytes at p that is a CR or a LF (and maybe
// of bytes after a first one; the lowest flag is always a true one): none
// when the word holds neither. A byte equal to one of them is found as a
// zero byte of the word xor'ed with it.
inline uint64_t drapeaux_de_fin_de_ligne(const char *p) {
    constexpr uint64_t UNS = 0x0101010101010101ULL;
    constexpr uint64_t HAUTS = 0x8080808080808080ULL;
    uint64_t v;
    std::memcpy(&v, p, 8);
    uint64_t lf = v ^ (UNS * '\n');
    uint64_t cr = v ^ (UNS * '\r');
    return (((lf - UNS) & ~lf) | ((cr - UNS) & ~cr)) & HAUTS;
}

#if defined(KERDAN_SSE2)
// The bit of each of the 16 bytes at p that is a CR or a LF.
inline unsigned masque_de_fin_de_ligne(const char *p) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
}
#endif

// Whether the n bytes hold a CR or a LF; 8 to 32 bytes in two looks that
// may overlap, read straight from the bytes.
inline bool e_fin_de_ligne_dans(const char *octets, size_t n) {
    if (n >= 16 && n <= 32) {
#if defined(KERDAN_SSE2)
        return (masque_de_fin_de_ligne(octets) | masque_de_fin_de_ligne(octets + n - 16)) != 0;
#else
        return (drapeaux_de_fin_de_ligne(octets) | drapeaux_de_fin_de_ligne(octets + 8) |
                drapeaux_de_fin_de_ligne(octets + n - 16) | drapeaux_de_fin_de_ligne(octets + n - 8)) != 0;
#endif
    }
    if (n >= 8 && n < 16) return (drapeaux_de_fin_de_ligne(octets) | drapeaux_de_fin_de_ligne(octets + n - 8)) != 0;
    return std::memchr(octets, '\n', n) != nullptr || std::memchr(octets, '\r', n) != nullptr;
}

// The first CR or LF of [debut, fin), or fin: sixteen bytes at a time where
// the processor has the instructions, then a word at a time.
inline const char *jusqu_a_une_fin_de_ligne(const char *debut, const char *fin) {
    const char *q = debut;
#if defined(KERDAN_SSE2)
    while (fin - q >= 16) {
        unsigned masque = masque_de_fin_de_ligne(q);
        if (masque != 0) return q + __builtin_ctz(masque);
        q += 16;
    }
#endif
#if defined(__GNUC__)
    while (fin - q >= 8) {
        uint64_t drapeaux = drapeaux_de_fin_de_ligne(q);
        if (drapeaux != 0) return q + __builtin_ctzll(drapeaux) / 8;
        q += 8;
    }
#endif
    while (q < fin && *q != '\n' && *q != '\r') ++q;
    return q;
}

// The same, where the bytes up to `lisible` may be read (those past fin
// being of no meaning): sixteen at a time to the end, no byte left to a
// slower look.
inline const char *jusqu_a_une_fin_de_ligne_lisible(const char *debut, const char *fin, const char *lisible) {
#if defined(KERDAN_SSE2)
    const char *q = debut;
    while (q < fin && lisible - q >= 16) {
        unsigned masque = masque_de_fin_de_ligne(q);
        if (fin - q < 16) masque &= (1u << (fin - q)) - 1;
        if (masque != 0) return q + __builtin_ctz(masque);
        q += 16;
    }
    return q < fin ? jusqu_a_une_fin_de_ligne(q, fin) : fin;
#else
    (void)lisible;
    return jusqu_a_une_fin_de_ligne(debut, fin);
#endif
}

// The first LF of [debut, fin), or fin; inline, for the many short texts
// of the writers.
inline const char *jusqu_a_un_lf(const char *debut, const char *fin) {
    const char *q = debut;
#if defined(KERDAN_SSE2)
    const __m128i lf16 = _mm_set1_epi8('\n');
    while (fin - q >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        int masque = _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf16));
        if (masque != 0) return q + __builtin_ctz(static_cast<unsigned>(masque));
        q += 16;
    }
#endif
    while (q < fin && *q != '\n') ++q;
    return q;
}
