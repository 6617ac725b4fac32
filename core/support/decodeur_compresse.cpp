// The decoder of compressed E00 text (see decodeur_compresse.h): its
// states, its faults, the end of the text; the codes taken at once are in
// decodeur_d_un_trait.cpp.
#include "support/decodeur_compresse.h"

#include <algorithm>
#include <cstring>

#include "support/decodeur_codes.h"

using namespace codes_compresses;

namespace codes_compresses {
const t_classes CLASSES;
}  // namespace codes_compresses

namespace {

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

bool t_decodeur_compresse::e_copier_en_lignes(const char *clair, size_t n, const t_fins &fins, char *sortie,
                                              int64_t &k, int64_t longueur) {
    size_t de = 0;
    for (size_t m = 0; m <= fins.n; ++m) {
        const bool fin_de_ligne = m < fins.n;
        size_t a = fin_de_ligne ? fins.sorties[m] - 1 : n;  // up to its "\n", left out
        if (k + static_cast<int64_t>(a - de) + (fin_de_ligne ? 2 : 0) > longueur) return false;
        std::memcpy(sortie + k, clair + de, a - de);
        k += static_cast<int64_t>(a - de);
        if (!fin_de_ligne) break;
        sortie[k++] = '\r';
        sortie[k++] = '\n';
        de = a + 1;
    }
    return true;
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
                noter_la_fin(i, ecrits);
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
