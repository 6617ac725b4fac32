// The decoder of compressed E00 text (see decodeur_compresse.h).
#include "support/decodeur_compresse.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace {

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
const t_classes CLASSES;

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

// The text of a packed number from its digits: the point after the given
// digit, the exponent before the last two, the padding digit dropped.
// Answers its length, or -1 when the digits do not fit the format.
int composer_nombre(const char *chiffres, int n, int avant, int exposant, bool impair, char *texte) {
    if (impair && n > 0) {
        if (chiffres[n - 1] != '0') return -1;  // the padding digit is always a zero
        --n;
    }
    int mantisse = n - (exposant != 0 ? 2 : 0);
    if (n < 1 || mantisse < 1 || avant > mantisse) return -1;
    std::memcpy(texte, chiffres, static_cast<size_t>(avant));
    int k = avant;
    if (avant > 0) texte[k++] = '.';
    std::memcpy(texte + k, chiffres + avant, static_cast<size_t>(mantisse - avant));
    k += mantisse - avant;
    if (exposant != 0) {
        texte[k++] = 'E';
        texte[k++] = exposant == 1 ? '+' : '-';
        texte[k++] = chiffres[mantisse];
        texte[k++] = chiffres[mantisse + 1];
    }
    return k;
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
// widest number.
inline int lire_paires(const unsigned char *octets, size_t &j, char *o) {
    int k = 0;
    for (;;) {
        uint16_t v = CLASSES.paire[octets[j]];
        if (v != 0) {
            ++j;
        } else if (octets[j] == PAIRE_HAUTE && octets[j + 1] >= '!' && octets[j + 1] <= '(') {
            std::memcpy(&v, CLASSES.paires[92 + (octets[j + 1] - '!')], 2);
            j += 2;
        } else {
            return k;
        }
        if (k + 2 > t_decodeur_compresse::CHIFFRES_MAX) return -1;
        std::memcpy(o + k, &v, 2);
        k += 2;
    }
}

}  // namespace


void t_decodeur_compresse::repartir() {
    etat_ = TEXTE;
    faute_ = AUCUNE;
    fins_physiques_ = 0;
    octets_decodes_ = 0;
    nb_chiffres_ = 0;
    attente_n_ = attente_i_ = 0;
}

const char *t_decodeur_compresse::texte_de_la_faute(t_faute faute) {
    switch (faute) {
    case AUCUNE: return "";
    case CODE_INCONNU: return "code inconnu";
    case BLANCS_ILLISIBLES: return "nombre de blancs illisible";
    case NOMBRE_ILLISIBLE: return "nombre compressé illisible";
    case NOMBRE_TROP_LONG: return "nombre compressé trop long";
    case COUPE_DANS_UN_CODE: return "fichier coupé au milieu d'un code";
    case OCTET_NUL: return "octet nul";
    case CTRL_Z: return "caractère de fin de fichier DOS (Ctrl-Z)";
    }
    return "";
}

size_t t_decodeur_compresse::vider_attente(char *sortie, size_t place) {
    auto k = std::min(place, static_cast<size_t>(attente_n_ - attente_i_));
    std::memcpy(sortie, attente_ + attente_i_, k);
    attente_i_ += static_cast<int>(k);
    if (attente_i_ == attente_n_) attente_i_ = attente_n_ = 0;
    return k;
}

// Gives n bytes of text: into sortie as far as it has room, the rest kept
// for the next call. Answers whether all of it went into sortie.
bool t_decodeur_compresse::donner(const char *texte, size_t n, char *sortie, size_t place, size_t &ecrits) {
    octets_decodes_ += static_cast<int64_t>(n);
    size_t k = std::min(n, place - ecrits);
    std::memcpy(sortie + ecrits, texte, k);
    ecrits += k;
    if (k == n) return true;
    std::memcpy(attente_, texte + k, n - k);
    attente_i_ = 0;
    attente_n_ = static_cast<int>(n - k);
    return false;
}

void t_decodeur_compresse::ouvrir_nombre(unsigned char format) {
    int f = format - '!';
    chiffres_avant_point_ = f % 15;
    exposant_ = (f / 15) % 3;
    impair_ = f / 45 == 1;
    nb_chiffres_ = 0;
    etat_ = NOMBRE;
}

// The number read is written out; digits that do not fit its format are
// the fault NOMBRE_ILLISIBLE.
bool t_decodeur_compresse::fermer_nombre(char *sortie, size_t place, size_t &ecrits) {
    char texte[CHIFFRES_MAX + 4];
    int k = composer_nombre(chiffres_, nb_chiffres_, chiffres_avant_point_, exposant_, impair_, texte);
    if (k < 0) {
        faute_ = NOMBRE_ILLISIBLE;
        return false;
    }
    etat_ = TEXTE;
    return donner(texte, static_cast<size_t>(k), sortie, place, ecrits);
}

// A code whose bytes all stand in the input at i (a "~"), with room for
// any text in sortie: decoded at once, without the steps of the states.
// Answers where the input goes on after it, or i when the code is left to
// those steps (cut by a physical line end or the end of the input, or
// faulty: the steps then say the fault where it stands).
size_t t_decodeur_compresse::code_d_un_trait(const unsigned char *octets, size_t i, size_t n, char *sortie,
                                             size_t &ecrits, bool &fin_de_ligne) {
    if (i + 2 >= n) return i;
    unsigned char c = octets[i + 1];
    if (c == '}') {
        sortie[ecrits++] = '\n';
        ++octets_decodes_;
        fin_de_ligne = true;
        return i + 2;
    }
    if (c == '~' || c == '-') {
        sortie[ecrits++] = static_cast<char>(c);
        ++octets_decodes_;
        return i + 2;
    }
    if (c == ' ') {
        unsigned char compte = octets[i + 2];
        if (compte < '!' || compte > 'p') return i;
        std::memset(sortie + ecrits, ' ', static_cast<size_t>(compte - 32));
        ecrits += compte - 32;
        octets_decodes_ += compte - 32;
        return i + 3;
    }
    if (c < '!' || c > 'z') return i;
    // The digits go straight where the text wants them: after one byte
    // left for the point when there is one, the point and the exponent
    // then put in by short moves.
    const t_classes::t_format &format = CLASSES.formats[c];
    char *texte = sortie + ecrits;
    char *o = texte + (format.avant > 0 ? 1 : 0);
    int k = 0;
    size_t j = i + 2;
    // Sixteen pairs at a time while the input holds them and the digits stay
    // within the widest number (the room left in sortie holds 32 more).
    while (j + 16 <= n && k + 32 <= CHIFFRES_MAX) {
        int paires = paires_par_seize(octets + j, o + k);
        k += 2 * paires;
        j += static_cast<size_t>(paires);
        if (paires < 16) break;
    }
    for (; j < n; ++j) {
        unsigned char p = octets[j];
        if (p >= PREMIERE_PAIRE && p <= DERNIERE_PAIRE) {
            if (k + 2 > CHIFFRES_MAX) return i;
            std::memcpy(o + k, CLASSES.paires[p - PREMIERE_PAIRE], 2);
            k += 2;
        } else if (p == PAIRE_HAUTE && j + 1 < n && octets[j + 1] >= '!' && octets[j + 1] <= '(') {
            if (k + 2 > CHIFFRES_MAX) return i;
            std::memcpy(o + k, CLASSES.paires[92 + (octets[j + 1] - '!')], 2);
            k += 2;
            ++j;
        } else {
            break;
        }
    }
    // Closed by a blank (text next) or by "~" (then a character that is
    // itself, or a blank run, or the line end, left to the steps).
    if (j >= n || (octets[j] != ' ' && octets[j] != '~')) return i;
    int longueur = placer_nombre(texte, k, format);
    if (longueur < 0) return i;
    ecrits += static_cast<size_t>(longueur);
    octets_decodes_ += longueur;
    if (octets[j] == ' ') return j;
    etat_ = TILDE_APRES_NOMBRE;
    if (j + 1 >= n) return j + 1;
    unsigned char apres = octets[j + 1];
    if (apres == '}') {
        etat_ = TEXTE;
        sortie[ecrits++] = '\n';
        ++octets_decodes_;
        fin_de_ligne = true;
        return j + 2;
    }
    if (CLASSES.special[apres] || apres == ' ') return j + 1;
    etat_ = TEXTE;
    sortie[ecrits++] = static_cast<char>(apres);
    ++octets_decodes_;
    return j + 2;
}

// The usual text at once, in the state TEXTE: runs of literal bytes,
// blank runs, line ends, "~~", "~-" and packed numbers, the physical line
// ends between them dropped, while a code may
// start before fin (MARGE bytes of input after it) and ecrits stays below
// limite (MARGE bytes of room after it). Answers where the input goes on:
// at the first byte these steps do not take (a physical line end, a fault,
// a code cut by a line end), or after a line end with par_ligne.
size_t t_decodeur_compresse::texte_d_un_trait(const unsigned char *octets, size_t i, size_t fin, char *sortie,
                                              size_t &ecrits, size_t limite, bool par_ligne, bool &fin_de_ligne) {
    const size_t debut = ecrits;
    while (i < fin && ecrits < limite) {
        unsigned char c = octets[i];
        if (c != '~') {
            if (c == '\n' || c == '\r') {  // a physical line end, between two codes
                fins_physiques_ += c == '\n' ? 1 : 0;
                ++i;
                continue;
            }
            if (CLASSES.special[c]) break;
            size_t k = texte_par_seize(octets + i, sortie + ecrits);
            i += k;
            ecrits += k;
            continue;
        }
        unsigned char d = octets[i + 1];
        size_t j = i + 2;
        if (d == '}') {
            sortie[ecrits++] = '\n';
            i = j;
            if (!par_ligne) continue;
            fin_de_ligne = true;
            break;
        }
        if (d == '~' || d == '-') {
            sortie[ecrits++] = static_cast<char>(d);
            i = j;
            continue;
        }
        if (d == ' ') {
            unsigned char compte = octets[j];
            if (compte < '!' || compte > 'p') break;
            std::memset(sortie + ecrits, ' ', BLANCS_MAX);
            ecrits += compte - 32;
            i = j + 1;
            continue;
        }
        if (d < '!' || d > 'z') break;
        const t_classes::t_format &format = CLASSES.formats[d];
        char *texte = sortie + ecrits;
        int k = lire_paires(octets, j, texte + (format.avant > 0 ? 1 : 0));
        if (k < 0 || (octets[j] != ' ' && octets[j] != '~')) break;
        int longueur = placer_nombre(texte, k, format);
        if (longueur < 0) break;
        ecrits += static_cast<size_t>(longueur);
        if (octets[j] == ' ') {
            i = j;
            continue;
        }
        // Closed by "~": the line end, a blank run, or a character that is
        // itself; anything else is left to the steps.
        unsigned char apres = octets[j + 1];
        if (apres == '}') {
            sortie[ecrits++] = '\n';
            i = j + 2;
            if (!par_ligne) continue;
            fin_de_ligne = true;
            break;
        }
        if (apres == ' ' && octets[j + 2] >= '!' && octets[j + 2] <= 'p') {
            std::memset(sortie + ecrits, ' ', BLANCS_MAX);
            ecrits += octets[j + 2] - 32u;
            i = j + 3;
            continue;
        }
        if (apres == '~' || (!CLASSES.special[apres] && apres != ' ')) {
            sortie[ecrits++] = static_cast<char>(apres);
            i = j + 2;
            continue;
        }
        etat_ = TILDE_APRES_NOMBRE;
        i = j + 1;
        break;
    }
    octets_decodes_ += static_cast<int64_t>(ecrits - debut);
    return i;
}

size_t t_decodeur_compresse::decoder(const char *entree, size_t n, size_t &consommes, char *sortie, size_t place,
                                     bool par_ligne) {
    size_t ecrits = vider_attente(sortie, place);
    size_t i = 0;
    consommes = 0;
    if (faute_ != AUCUNE || e_en_attente()) return ecrits;
    const auto *octets = reinterpret_cast<const unsigned char *>(entree);
    bool suite = true;  // false once sortie is full or a fault or a line end stops the run
    while (suite && i < n && ecrits < place) {
        // The usual text first: literal bytes one by one and whole codes at
        // once, while sortie has room for any code's text.
        while (etat_ == TEXTE && i < n && place - ecrits >= ATTENTE) {
            if (i + MARGE < n && place - ecrits > MARGE) {
                bool fin_de_ligne = false;
                size_t j = texte_d_un_trait(octets, i, n - MARGE, sortie, ecrits, place - MARGE, par_ligne, fin_de_ligne);
                if (fin_de_ligne) {
                    consommes = j;
                    return ecrits;
                }
                if (j != i) {
                    i = j;
                    continue;
                }
            }
            unsigned char l = octets[i];
            if (!CLASSES.special[l]) {
                sortie[ecrits++] = static_cast<char>(l);
                ++octets_decodes_;
                ++i;
                continue;
            }
            if (l != '~') break;
            bool fin_de_ligne = false;
            size_t j = code_d_un_trait(octets, i, n, sortie, ecrits, fin_de_ligne);
            if (j == i) break;
            i = j;
            if (fin_de_ligne && par_ligne) {
                consommes = i;
                return ecrits;
            }
        }
        if (i >= n || ecrits >= place) break;
        unsigned char c = octets[i];
        if (c == '\n' || c == '\r') {
            if (c == '\n') ++fins_physiques_;
            ++i;
            continue;
        }
        if (c == '\0' || c == '\x1a') {
            faute_ = c == '\0' ? OCTET_NUL : CTRL_Z;
            break;
        }
        switch (etat_) {
        case TEXTE: {
            if (c == '~') {
                if (place - ecrits >= ATTENTE) {
                    bool fin_de_ligne = false;
                    size_t j = code_d_un_trait(octets, i, n, sortie, ecrits, fin_de_ligne);
                    if (j != i) {
                        i = j;
                        if (fin_de_ligne && par_ligne) suite = false;
                        break;
                    }
                }
                etat_ = TILDE;
                ++i;
                break;
            }
            size_t bout = std::min(n, i + (place - ecrits));
            size_t j = i + 1;
            while (j < bout && !CLASSES.special[octets[j]]) ++j;
            std::memcpy(sortie + ecrits, entree + i, j - i);
            ecrits += j - i;
            octets_decodes_ += static_cast<int64_t>(j - i);
            i = j;
            break;
        }
        case TILDE:
        case TILDE_APRES_NOMBRE:
            if (c == '}') {
                ++i;
                etat_ = TEXTE;
                sortie[ecrits++] = '\n';
                ++octets_decodes_;
                if (par_ligne) suite = false;
            } else if (c == ' ') {
                ++i;
                etat_ = BLANCS;
            } else if (etat_ == TILDE_APRES_NOMBRE || c == '~' || c == '-') {
                // "~-" is a "-" even where it would be the format of twelve
                // digits before the point: such a number reads as text.
                ++i;
                etat_ = TEXTE;
                sortie[ecrits++] = static_cast<char>(c);
                ++octets_decodes_;
            } else if (c >= '!' && c <= 'z') {
                ++i;
                ouvrir_nombre(c);
            } else {
                faute_ = CODE_INCONNU;
                suite = false;
            }
            break;
        case BLANCS: {
            if (c < '!' || c > 'p') {
                faute_ = BLANCS_ILLISIBLES;
                suite = false;
                break;
            }
            ++i;
            etat_ = TEXTE;
            char blancs[BLANCS_MAX];
            std::memset(blancs, ' ', sizeof blancs);
            suite = donner(blancs, static_cast<size_t>(c - 32), sortie, place, ecrits);
            break;
        }
        case NOMBRE:
            if (c >= PREMIERE_PAIRE && c <= DERNIERE_PAIRE) {
                if (nb_chiffres_ + 2 > CHIFFRES_MAX) {
                    faute_ = NOMBRE_TROP_LONG;
                    suite = false;
                    break;
                }
                std::memcpy(chiffres_ + nb_chiffres_, CLASSES.paires[c - PREMIERE_PAIRE], 2);
                nb_chiffres_ += 2;
                ++i;
            } else if (c == PAIRE_HAUTE) {
                ++i;
                etat_ = NOMBRE_HAUT;
            } else if (c == ' ' || c == '~') {
                // A blank ends the number and stands for itself (read next
                // as text); a "~" ends it and is taken.
                if (c == '~') ++i;
                suite = fermer_nombre(sortie, place, ecrits);
                if (faute_ == AUCUNE && c == '~') etat_ = TILDE_APRES_NOMBRE;
                if (faute_ != AUCUNE && c == '~') --i;
            } else {
                faute_ = NOMBRE_ILLISIBLE;
                suite = false;
            }
            break;
        case NOMBRE_HAUT:
            if (c < '!' || c > '(') {
                faute_ = NOMBRE_ILLISIBLE;
                suite = false;
                break;
            }
            if (nb_chiffres_ + 2 > CHIFFRES_MAX) {
                faute_ = NOMBRE_TROP_LONG;
                suite = false;
                break;
            }
            std::memcpy(chiffres_ + nb_chiffres_, CLASSES.paires[92 + (c - '!')], 2);
            nb_chiffres_ += 2;
            ++i;
            etat_ = NOMBRE;
            break;
        }
        if (faute_ != AUCUNE) break;
    }
    consommes = i;
    return ecrits;
}

size_t t_decodeur_compresse::finir(char *sortie, size_t place) {
    size_t ecrits = vider_attente(sortie, place);
    if (faute_ != AUCUNE || e_en_attente()) return ecrits;
    switch (etat_) {
    case TEXTE: break;
    case NOMBRE: fermer_nombre(sortie, place, ecrits); break;
    default: faute_ = COUPE_DANS_UN_CODE; break;
    }
    return ecrits;
}
