// The bounds of the MIF header under double-precision points: the .BND
// texts that already hold every point stay as they are; the others become
// the outermost point, rounded outward to the text's own digits. Numbers are
// compared as the decimals written, never through a binary rounding.
#include <cstdio>
#include <cstring>

#include "ecriture/bornes.h"
#include "lecture/type_couverture.h"
#include "support/enveloppes.h"

namespace {

constexpr int CHIFFRES_MAX = 18;
constexpr long long PLUS_PETIT = 100000000000000000LL;  // 10^17, the least 18 digits

long long puissance_de_dix(int n) {
    long long p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

bool e_blanc(char c) { return c == ' ' || c == '\t'; }

// The extent of the points read: minimum x, minimum y, maximum x, maximum y.
struct t_etendue {
    t_decimal bornes[4];
    bool e_vide = true;
};

// Takes a point's text (x then y, LONGUEUR_POINT_DOUBLE characters); false
// when it is not two numbers.
bool e_prendre_point(t_etendue &t, const char *point) {
    constexpr size_t MOITIE = LONGUEUR_POINT_DOUBLE / 2;
    t_decimal x, y;
    if (!e_lire_decimal(point, MOITIE, x) || !e_lire_decimal(point + MOITIE, MOITIE, y)) return false;
    const t_decimal v[4] = {x, y, x, y};
    for (int i = 0; i < 4; ++i) {
        int c = i_comparer(v[i], t.bornes[i]);
        if (t.e_vide || (i < 2 ? c < 0 : c > 0)) t.bornes[i] = v[i];
    }
    t.e_vide = false;
    return true;
}

// Every record of the coordinates work file, from after its head; the
// reading stops at the first record that is not whole.
void etendue_des_arcs(t_etat &e, t_etendue &t) {
    t_flux *f = e.s_arcs_tmp;
    int64_t ici = f->position();
    FSEEK(e, f, e.i_longueur_msg_arcs_tmp);
    char enregistrement[LONGUEUR_POINT_DOUBLE + 2];
    while (f->lire_octets(enregistrement, sizeof enregistrement) &&
           enregistrement[LONGUEUR_POINT_DOUBLE] == '\r' && enregistrement[LONGUEUR_POINT_DOUBLE + 1] == '\n' &&
           e_prendre_point(t, enregistrement)) {
    }
    FSEEK(e, f, ici);
}

// The next line of the E00 file that is not empty (into ligne); false at
// the end of the file.
bool e_ligne_suivante(t_flux *f, char *ligne, int taille) {
    do {
        if (!f->lire_ligne(ligne, taille)) return false;
    } while (ligne[0] == '\n');
    return true;
}

// The point of each label, as the point writer takes it: the line after
// the record's first, up to the end record (-1). The reading stops at the
// first line that is not as the writer expects it.
void etendue_des_labels(t_etat &e, t_etendue &t) {
    t_flux *f = e.s_arc_info;
    int64_t ici = f->position();
    FSEEK(e, f, e.l_pos_debut_table_poly);
    char ligne[TAILLE_LIGNE_LUE + 2];
    for (;;) {
        bool lu = false;
        if (!e_ligne_suivante(f, ligne, sizeof ligne) || lire_entier(ligne, 0, 10, lu) == -1 || !lu) break;
        if (!e_ligne_suivante(f, ligne, sizeof ligne) || std::strlen(ligne) < LONGUEUR_POINT_DOUBLE ||
            !e_prendre_point(t, ligne)) {
            break;
        }
        if (e.e_labels_en_double && !e_ligne_suivante(f, ligne, sizeof ligne)) break;
    }
    FSEEK(e, f, ici);
}

// The significant digits of a bounds text as written (8 or 18 in the
// E00's forms), or 0 when it has none to count.
int i_chiffres_du_texte(const std::string &texte) {
    int n = 0;
    for (char c : texte) {
        if (c == 'E' || c == 'e') break;
        if (c >= '0' && c <= '9') ++n;
    }
    return n > CHIFFRES_MAX ? 0 : n;
}

}  // namespace

bool e_lire_decimal(const char *texte, size_t longueur, t_decimal &d) {
    size_t i = 0;
    while (i < longueur && e_blanc(texte[i])) ++i;
    int signe = 1;
    if (i < longueur && (texte[i] == '-' || texte[i] == '+')) signe = texte[i++] == '-' ? -1 : 1;
    long long chiffres = 0;
    int significatifs = 0, exposant = -1, vus = 0;
    bool point = false;
    for (; i < longueur; ++i) {
        char c = texte[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++vus;
            if (c == '0' && significatifs == 0) {
                if (point) --exposant;
                continue;
            }
            if (++significatifs > CHIFFRES_MAX) return false;
            chiffres = chiffres * 10 + (c - '0');
            if (!point) ++exposant;
        } else {
            break;
        }
    }
    if (vus == 0) return false;
    if (i < longueur && (texte[i] == 'E' || texte[i] == 'e')) {
        ++i;
        int signe_exposant = 1;
        if (i < longueur && (texte[i] == '-' || texte[i] == '+')) signe_exposant = texte[i++] == '-' ? -1 : 1;
        int valeur = 0, lus = 0;
        for (; i < longueur && texte[i] >= '0' && texte[i] <= '9' && lus < 5; ++i, ++lus) valeur = valeur * 10 + (texte[i] - '0');
        if (lus == 0 || lus == 5) return false;
        exposant += signe_exposant * valeur;
    }
    while (i < longueur && (e_blanc(texte[i]) || texte[i] == '\0')) ++i;
    if (i != longueur) return false;
    d = t_decimal{};
    if (significatifs == 0) return true;  // zero
    d.signe = signe;
    d.chiffres = chiffres * puissance_de_dix(CHIFFRES_MAX - significatifs);
    // Leading zeros before the point moved the power of the first digit.
    d.exposant = exposant;
    return true;
}

int i_comparer(const t_decimal &a, const t_decimal &b) {
    if (a.signe != b.signe) return a.signe < b.signe ? -1 : 1;
    if (a.signe == 0) return 0;
    int c = a.exposant != b.exposant ? (a.exposant < b.exposant ? -1 : 1)
                                     : (a.chiffres == b.chiffres ? 0 : a.chiffres < b.chiffres ? -1 : 1);
    return a.signe * c;
}

std::string arrondi_vers_l_exterieur(const t_decimal &d, int n, bool vers_le_haut) {
    long long diviseur = puissance_de_dix(CHIFFRES_MAX - n);
    long long tete = d.chiffres / diviseur;
    int exposant = d.exposant;
    // Away from zero where the outside lies there: up for a positive value,
    // down for a negative one.
    if (d.chiffres % diviseur != 0 && (d.signe > 0) == vers_le_haut) ++tete;
    if (tete == puissance_de_dix(n)) {
        tete /= 10;
        ++exposant;
    }
    if (d.signe == 0) exposant = 0;
    char chiffres[CHIFFRES_MAX + 2];
    std::snprintf(chiffres, sizeof chiffres, "%0*lld", n, tete);
    std::string texte = d.signe < 0 ? "-" : " ";
    texte += chiffres[0];
    texte += '.';
    texte += chiffres + 1;
    char puissance[16];
    std::snprintf(puissance, sizeof puissance, "E%c%02d", exposant < 0 ? '-' : '+', exposant < 0 ? -exposant : exposant);
    return texte + puissance;
}

void bornes_englobantes(t_etat &e, std::string (&textes)[4]) {
    if (e.i_longueur_point != LONGUEUR_POINT_DOUBLE) return;
    t_etendue t;
    if (type_voulu(e, 11).ecrivain == ECRIVAIN_POINTS) {
        etendue_des_labels(e, t);
    } else {
        etendue_des_arcs(e, t);
    }
    if (t.e_vide) return;
    for (int i = 0; i < 4; ++i) {
        t_decimal borne;
        int chiffres = i_chiffres_du_texte(textes[i]);
        if (chiffres == 0 || !e_lire_decimal(textes[i].c_str(), textes[i].size(), borne)) continue;
        int c = i_comparer(t.bornes[i], borne);
        bool haut = i >= 2;
        if (haut ? c > 0 : c < 0) textes[i] = arrondi_vers_l_exterieur(t.bornes[i], chiffres, haut);
    }
}
