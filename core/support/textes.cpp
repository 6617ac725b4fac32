// Texts and integers: messages composed and cut, letters put in capitals,
// integers read from a text or a field of columns, the free-space figure
// rounded. Nothing here knows the state or the output.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "support/textes.h"

void composer(char *tampon, const char *format, ...) {
    va_list args;
    va_start(args, format);
    composer_va(tampon, format, args);
    va_end(args);
}

void composer_va(char *tampon, const char *format, va_list args) {
    int n = std::vsnprintf(tampon, TAILLE_MESSAGE, format, args);
    if (n >= TAILLE_MESSAGE) {
        // Cut at 245 bytes, never inside a character: a last character whose
        // bytes do not all fit is left out whole.
        int fin = TAILLE_MESSAGE - 1;
        int debut = fin - 1;
        while (debut > 0 && fin - debut < 4 && (static_cast<unsigned char>(tampon[debut]) & 0xC0) == 0x80) --debut;
        auto tete = static_cast<unsigned char>(tampon[debut]);
        int octets = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
        if (debut + octets > fin) tampon[debut] = '\0';
    }
}

void mise_en_majuscules(char *texte, int64_t n) {
    for (int64_t i = 0; i < n && texte[i] != '\0'; ++i) {
        if (texte[i] >= 'a' && texte[i] <= 'z') texte[i] = static_cast<char>(texte[i] - 'a' + 'A');
    }
}

int64_t l_arrondi_superieur(int64_t n, int k) {
    int64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    int64_t q = n;
    int d = 0;
    while (q > p) {
        q /= 10;
        ++d;
    }
    if (d > 0 && n % q != 0) ++q;
    for (int i = 0; i < d; ++i) q *= 10;
    return q;
}

long lire_entier(const char *texte, int64_t decalage, int largeur, bool &lu) {
    lu = false;
    // A decalage past the text: its terminating zero stands before it.
    if (decalage < 0 || (decalage > 0 && std::memchr(texte, '\0', static_cast<size_t>(decalage)) != nullptr)) return 0;
    const char *p = texte + decalage;
    while (*p == ' ') ++p;  // the usual white space first, at one test a character
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    int pris = 0;
    bool negatif = false;
    if (pris < largeur && (*p == '-' || *p == '+')) {
        negatif = *p == '-';
        ++p;
        ++pris;
    }
    long long valeur = 0;
    while (pris < largeur && *p >= '0' && *p <= '9') {
        if (valeur < 100000000000000000LL) valeur = valeur * 10 + (*p - '0');
        lu = true;
        ++p;
        ++pris;
    }
    if (negatif) valeur = -valeur;
    if (valeur > 2147483647LL) valeur = 2147483647LL;
    if (valeur < -2147483647LL) valeur = -2147483647LL;
    return static_cast<long>(valeur);
}

long lire_entier_en_colonnes(const char *texte, int64_t decalage, int colonnes, bool &lu) {
    lu = false;
    if (decalage < 0 || decalage > static_cast<int64_t>(std::strlen(texte)) || colonnes <= 0) return 0;
    char champ[32] = {};
    size_t n = static_cast<size_t>(colonnes) < sizeof champ - 1 ? static_cast<size_t>(colonnes) : sizeof champ - 1;
    std::strncpy(champ, texte + decalage, n);
    return lire_entier(champ, 0, colonnes, lu);
}
