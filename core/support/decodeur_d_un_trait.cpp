// The decoder of compressed E00 text, its quick steps (see
// decodeur_compresse.h): whole codes and runs of the usual text taken at
// once while the input and the room go on far enough, everything else left
// to the steps of the states.
#include <cstring>

#include "support/decodeur_codes.h"
#include "support/decodeur_compresse.h"

using namespace codes_compresses;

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
        noter_la_fin(i + 2, ecrits);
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
        noter_la_fin(j + 2, ecrits);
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
            noter_la_fin(i, ecrits);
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
        int lf = 0;
        int k = lire_paires(octets, j, texte + (format.avant > 0 ? 1 : 0), lf);
        if (k < 0 || (octets[j] != ' ' && octets[j] != '~')) break;
        int longueur = placer_nombre(texte, k, format);
        if (longueur < 0) break;
        ecrits += static_cast<size_t>(longueur);
        fins_physiques_ += lf;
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
            noter_la_fin(i, ecrits);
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

