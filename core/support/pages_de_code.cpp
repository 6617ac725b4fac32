// UTF-8 to the single-byte code pages 850 (DOS consoles) and 1252 (Windows).
#include "support/pages_de_code.h"

#include <cstring>

namespace {

// Turns UTF-8 text into single-byte text by decoding each sequence to its code point, then looking
// that point up in a constant table whose rows give the byte for either page. ASCII and malformed
// bytes bypass the table and are copied through. The character count does not use the table: it
// looks only at the bit pattern of the bytes.
struct t_correspondance {
    unsigned point;
    unsigned char cp850, cp1252;
};

// Latin-1 letters and signs, with their places in both code pages.
const t_correspondance TABLE[] = {
    {0xA3, 0x9C, 0xA3}, {0xA7, 0xF5, 0xA7}, {0xB2, 0xFD, 0xB2}, {0xB5, 0xE6, 0xB5},
    {0xB0, 0xF8, 0xB0}, {0xAB, 0xAE, 0xAB}, {0xBB, 0xAF, 0xBB}, {0xA0, 0xFF, 0xA0},
    {0xC0, 0xB7, 0xC0}, {0xC2, 0xB6, 0xC2}, {0xC7, 0x80, 0xC7}, {0xC8, 0xD4, 0xC8},
    {0xC9, 0x90, 0xC9}, {0xCA, 0xD2, 0xCA}, {0xCB, 0xD3, 0xCB}, {0xCE, 0xD7, 0xCE},
    {0xCF, 0xD8, 0xCF}, {0xD4, 0xE2, 0xD4}, {0xD9, 0xEB, 0xD9}, {0xDB, 0xEA, 0xDB},
    {0xDC, 0x9A, 0xDC}, {0xE0, 0x85, 0xE0}, {0xE2, 0x83, 0xE2}, {0xE4, 0x84, 0xE4},
    {0xE7, 0x87, 0xE7}, {0xE8, 0x8A, 0xE8}, {0xE9, 0x82, 0xE9}, {0xEA, 0x88, 0xEA},
    {0xEB, 0x89, 0xEB}, {0xEE, 0x8C, 0xEE}, {0xEF, 0x8B, 0xEF}, {0xF4, 0x93, 0xF4},
    {0xF6, 0x94, 0xF6}, {0xF9, 0x97, 0xF9}, {0xFB, 0x96, 0xFB}, {0xFC, 0x81, 0xFC},
    {0xFF, 0x98, 0xFF}, {0xB9, 0xFB, 0xB9}, {0xB3, 0xFC, 0xB3},
};

}  // namespace

std::string convertir_depuis_utf8(const char *texte, t_page_de_code page) {
    if (page == t_page_de_code::UTF8) return texte;
    std::string resultat;
    const auto *p = reinterpret_cast<const unsigned char *>(texte);
    while (*p) {
        if (*p < 0x80) {
            resultat += static_cast<char>(*p++);
            continue;
        }
        unsigned point = 0;
        int suite = 0;
        if ((*p & 0xE0) == 0xC0) {
            point = *p & 0x1F;
            suite = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            point = *p & 0x0F;
            suite = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            point = *p & 0x07;
            suite = 3;
        } else {
            resultat += static_cast<char>(*p++);  // not UTF-8: kept as it is
            continue;
        }
        int k = 1;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9,
        // which page 850 holds at 0x82. The final zero is no continuation byte, so a sequence cut
        // short by the end of the text stops here without reading past it.
        for (; k <= suite && (p[k] & 0xC0) == 0x80; ++k) point = (point << 6) | (p[k] & 0x3F);
        if (k <= suite) {
            // Only the lead byte is consumed; those after it are examined afresh, so an ASCII
            // letter that interrupts a sequence is not lost.
            resultat += static_cast<char>(*p++);
            continue;
        }
        p += suite + 1;
        char octet = '?';
        for (const auto &c : TABLE) {
            if (c.point == point) octet = static_cast<char>(page == t_page_de_code::CP850 ? c.cp850 : c.cp1252);
        }
        resultat += octet;
    }
    return resultat;
}

int i_nb_caracteres_utf8(const char *texte, size_t longueur) {
    int n = 0;
    for (size_t i = 0; i < longueur; ++i) {
        // Continuation bytes (10xxxxxx) do not count, so C3 A9 adds one.
        if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80) ++n;
    }
    return n;
}
