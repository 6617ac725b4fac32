// The values of the MID rows (see valeurs_mid.h).
#include <cstring>
#include <vector>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "ecriture/valeurs_mid.h"
#include "support/textes.h"

namespace {

// What the writing of an item needs of its n characters at c: where the
// first that is not a blank stands (n when all are), where the last one
// ends, whether one is a comma or a double quote (special), whether one is
// a NUL. Sixteen at a time where the processor has the instructions and the
// bytes that may be read from c (lisibles) allow it.
struct t_forme {
    int debut;
    int fin;
    bool special;
    bool nul;
};

t_forme forme_de(const char *c, int n, size_t lisibles) {
    t_forme f{n, 0, false, false};
#if defined(__SSE2__) && defined(__GNUC__)
    if (static_cast<size_t>(n + 15) / 16 * 16 <= lisibles) {
        const __m128i blanc = _mm_set1_epi8(' ');
        const __m128i virgule = _mm_set1_epi8(',');
        const __m128i guillemet = _mm_set1_epi8('"');
        const __m128i nul = _mm_setzero_si128();
        for (int b = 0; b < n; b += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + b));
            unsigned garde = n - b >= 16 ? 0xFFFFu : (1u << (n - b)) - 1u;
            unsigned texte = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanc))) & garde;
            __m128i speciaux = _mm_or_si128(_mm_cmpeq_epi8(v, virgule), _mm_cmpeq_epi8(v, guillemet));
            __m128i nuls = _mm_cmpeq_epi8(v, nul);
            if (texte != 0) {
                if (f.debut == n) f.debut = b + __builtin_ctz(texte);
                f.fin = b + 32 - __builtin_clz(texte);
            }
            // Most blocks hold neither: one test for both.
            if ((static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(speciaux, nuls))) & garde) == 0) continue;
            f.special = f.special || (static_cast<unsigned>(_mm_movemask_epi8(speciaux)) & garde) != 0;
            f.nul = f.nul || (static_cast<unsigned>(_mm_movemask_epi8(nuls)) & garde) != 0;
        }
        return f;
    }
#else
    (void)lisibles;
#endif
    for (int k = 0; k < n; ++k) {
        char x = c[k];
        if (x == ' ') continue;
        if (f.debut == n) f.debut = k;
        f.fin = k + 1;
        f.special = f.special || x == ',' || x == '"';
        f.nul = f.nul || x == '\0';
    }
    return f;
}

// A date (yyyymmdd) rewritten day/month/year, its parts that read as zero
// left blank; nothing at all when every part is zero.
void cas_particulier_de_la_date(t_valeur &v) {
    v.retoucher();
    v.ecrire("        ");
    char parties[3][8];
    const int longueurs[3] = {4, 2, 2};
    bool vide = true;
    size_t p0 = 0;
    for (int p = 0; p < 3; ++p) {
        std::memcpy(parties[p], v.texte.data() + p0, static_cast<size_t>(longueurs[p]));
        parties[p][longueurs[p]] = '\0';
        p0 += static_cast<size_t>(longueurs[p]);
        bool lu = false;
        if (lire_entier(parties[p], 0, longueurs[p], lu) == 0) {
            std::memset(parties[p], ' ', static_cast<size_t>(longueurs[p]));
        } else {
            vide = false;
        }
    }
    v.ici = 0;
    if (!vide) {
        char date[16];
        std::memcpy(date, parties[2], 2);
        date[2] = '/';
        std::memcpy(date + 3, parties[1], 2);
        date[5] = '/';
        std::memcpy(date + 6, parties[0], 4);
        date[10] = '\0';
        v.ecrire(date);
    }
}

// A value holding a comma or a double quote: enclosed in double quotes, by
// the same shifts one place to the right that were once made in the file.
void cas_particuliers_champ_car(t_valeur &v, int64_t &guillemets) {
    ++guillemets;
    v.retoucher();
    v.ecrire(" \"");
    size_t p = v.ici;
    size_t longueur = p - 2;
    for (size_t i = 0; i < longueur; ++i) {
        v.ici -= 3;
        char c = v.texte[v.ici++];
        v.ecrire(c);
    }
    v.ici -= 2;
    v.ecrire('"');
    v.ici = p;
}

// A date of eight digits: what the writing of its characters and their
// rewriting (cas_particulier_de_la_date) put at the value's place, at once:
// the digits and eight blanks first, then day/month/year over them (its
// parts of zeros blank), nothing when all are zeros.
bool poser_une_date_de_chiffres(t_ombre &o, const char *brut, int largeur) {
    if (largeur != 8) return false;
    for (int k = 0; k < 8; ++k) {
        if (brut[k] < '0' || brut[k] > '9') return false;
    }
    char premiers[16];
    std::memcpy(premiers, brut, 8);
    std::memset(premiers + 8, ' ', 8);
    o.poser(premiers, sizeof premiers, false);
    auto zeros = [brut](int de, int n) { return std::memcmp(brut + de, "0000", static_cast<size_t>(n)) == 0; };
    bool annee = zeros(0, 4), mois = zeros(4, 2), jour = zeros(6, 2);
    if (annee && mois && jour) return true;
    char date[10];
    std::memcpy(date, jour ? "  " : brut + 6, 2);
    date[2] = '/';
    std::memcpy(date + 3, mois ? "  " : brut + 4, 2);
    date[5] = '/';
    std::memcpy(date + 6, annee ? "    " : brut, 4);
    o.poser(date, sizeof date, false);
    o.ici += 10;
    return true;
}

// A text value holding a comma or a double quote and no NUL (f its form):
// what the writing of its characters one at a time, each double quote
// doubled, and the shifts that enclosed it in double quotes
// (cas_particuliers_champ_car) put at the value's place, at once. The text
// E from its first character to its last that is not a blank was written,
// then its closing blanks; a blank and a double quote after E, where they
// lay past what was written; then "E".
void poser_entre_guillemets(t_ombre &o, t_valeur &v, int64_t &guillemets, const char *brut, int largeur,
                            const t_forme &f) {
    ++guillemets;
    // Room for both: each is at most twice the value and two more.
    std::vector<char> &place = v.texte;
    if (place.size() < 4 * static_cast<size_t>(largeur) + 8) place.resize(4 * static_cast<size_t>(largeur) + 8);
    char *premiers = place.data();
    size_t k = 0;
    for (int i = f.debut; i < f.fin; ++i) {
        premiers[k++] = brut[i];
        if (brut[i] == '"') premiers[k++] = '"';
    }
    size_t texte = k;
    int blancs = largeur - f.fin;
    premiers[k++] = ' ';
    if (blancs >= 2) {
        std::memset(premiers + k, ' ', static_cast<size_t>(blancs - 1));
        k += static_cast<size_t>(blancs - 1);
    } else {
        premiers[k++] = '"';
    }
    o.poser(premiers, k, false);
    char *entre = premiers + k;
    entre[0] = '"';
    std::memcpy(entre + 1, premiers, texte);
    entre[texte + 1] = '"';
    o.poser(entre, texte + 2, false);
    o.ici += static_cast<int64_t>(texte + 2);
}

}  // namespace

void poser_la_valeur(t_ombre &o, t_valeur &v, int64_t &guillemets, const char *brut, size_t lisibles,
                     unsigned char type, int largeur) {
    t_forme f = forme_de(brut, largeur, lisibles);
    if (type == TYPE_DATE && poser_une_date_de_chiffres(o, brut, largeur)) return;
    if (type == TYPE_CARACTERES && f.special && !f.nul) {
        poser_entre_guillemets(o, v, guillemets, brut, largeur, f);
        return;
    }
    if (type != TYPE_DATE && !f.special && !f.nul) {
        if (f.debut == largeur) return;  // a blank value: nothing
        int fin = type == TYPE_CARACTERES ? f.fin : largeur;
        o.poser(brut + f.debut, static_cast<size_t>(largeur - f.debut), false);
        o.ici += fin - f.debut;
        return;
    }
    v.commencer(largeur);
    bool special = false;
    size_t fin = v.remplir(brut, largeur, special);
    if (type == TYPE_DATE) cas_particulier_de_la_date(v);
    if (type == TYPE_CARACTERES) v.ici = fin;
    if (special) cas_particuliers_champ_car(v, guillemets);
    o.poser(v.octets_premiers(), v.taille, false);
    o.poser(v.texte.data(), v.ici, false);
    o.ici += static_cast<int64_t>(v.ici);
}
