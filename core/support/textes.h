// Texts and integers: messages composed and cut at their size, letters put
// in capitals, integers read from texts. The bottom of the core: it includes
// nothing of it.
#pragma once

#include <cstdarg>
#include <cstdint>

constexpr int TAILLE_MESSAGE = 246;  // 245 characters and the zero

// The printf format check of the compiler, where it has one.
#ifdef __GNUC__
#define KERDAN_FORMAT(f, v) __attribute__((format(printf, f, v)))
#else
#define KERDAN_FORMAT(f, v)
#endif

// Composes into tampon (TAILLE_MESSAGE bytes), cut at 245 bytes, never
// inside a character.
void composer(char *tampon, const char *format, ...) KERDAN_FORMAT(2, 3);
void composer_va(char *tampon, const char *format, va_list args) KERDAN_FORMAT(2, 0);
// The ASCII letters a to z of the first n bytes of texte (up to its zero)
// put in capitals, in place.
void mise_en_majuscules(char *texte, int64_t n);
// The free-space figure: n cut to its leading digits that stay at most 10^k,
// the last raised by one unless n is a multiple of them, zeros after (k = 2:
// 3703701 gives 3800000, 1001 gives 1010, 1200012 gives 1200000, 95 stays).
int64_t l_arrondi_superieur(int64_t n, int k);
// The integer at texte + decalage after any white space: a sign and digits,
// largeur characters at most, bounded to +-2147483647; lu says whether a
// digit was read (0 otherwise, and for a decalage past the text).
long lire_entier(const char *texte, int64_t decalage, int largeur, bool &lu);
// The same, for a field of fixed columns: blanks included, nothing past them is read.
long lire_entier_en_colonnes(const char *texte, int64_t decalage, int colonnes, bool &lu);
