// The bounds of the MIF header under double-precision points: the .BND
// texts that already hold every point stay as they are; the others become
// the outermost point, rounded outward to the text's own digits. Numbers are
// compared as the decimals written, never through a binary rounding.
#include <cstdio>
#include <cstring>

#include "ecriture/bornes.h"
#include "lecture/type_couverture.h"
#include "support/fichiers.h"
#include "support/textes.h"

namespace {

constexpr int CHIFFRES_MAX = 18;

long long puissance_de_dix(int n) {
    long long p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

bool e_blanc(char c) { return c == ' ' || c == '\t'; }

bool e_chiffre(char c) { return c >= '0' && c <= '9'; }

constexpr long long MANTISSE = 1000000000000000LL;  // 10^15: the digits of a point's value
constexpr int DECALAGE_EXPOSANT = 200;

// A point's value, " d.ddddddddddddddE+dd" as the point check allows it,
// as one integer that orders the values as they are: the power of ten of
// the first digit (offset to stay positive) then the 15 digits, its sign
// the value's. False for any other text (the writers refuse it).
bool e_cle_du_point(const char *t, long long &cle) {
    if ((t[0] != ' ' && t[0] != '-') || !e_chiffre(t[1]) || t[2] != '.' || t[17] != 'E' ||
        (t[18] != '+' && t[18] != '-') || !e_chiffre(t[19]) || !e_chiffre(t[20])) {
        return false;
    }
    long long m = t[1] - '0';
    for (int i = 3; i < 17; ++i) {
        if (!e_chiffre(t[i])) return false;
        m = m * 10 + (t[i] - '0');
    }
    int exposant = (t[19] - '0') * 10 + (t[20] - '0');
    if (t[18] == '-') exposant = -exposant;
    if (m == 0) {
        cle = 0;
        return true;
    }
    while (m < MANTISSE / 10) {  // a first digit 0: the digits moved up
        m *= 10;
        --exposant;
    }
    cle = (exposant + DECALAGE_EXPOSANT) * MANTISSE + m;
    if (t[0] == '-') cle = -cle;
    return true;
}

t_decimal decimal_de_la_cle(long long cle) {
    t_decimal d;
    if (cle == 0) return d;
    d.signe = cle < 0 ? -1 : 1;
    long long a = cle < 0 ? -cle : cle;
    d.chiffres = (a % MANTISSE) * 1000;  // 15 digits to 18
    d.exposant = static_cast<int>(a / MANTISSE) - DECALAGE_EXPOSANT;
    return d;
}

// The extent of the points read: minimum x, minimum y, maximum x, maximum y.
struct t_etendue {
    long long cles[4] = {};
    bool e_vide = true;
};

// Takes a point's text (x then y, LONGUEUR_POINT_DOUBLE characters); false
// when it is not two values in the point's form.
bool e_prendre_point(t_etendue &t, const char *point) {
    long long x = 0, y = 0;
    if (!e_cle_du_point(point, x) || !e_cle_du_point(point + LONGUEUR_POINT_DOUBLE / 2, y)) return false;
    if (t.e_vide) {
        t.cles[0] = t.cles[2] = x;
        t.cles[1] = t.cles[3] = y;
        t.e_vide = false;
        return true;
    }
    if (x < t.cles[0]) t.cles[0] = x;
    if (y < t.cles[1]) t.cles[1] = y;
    if (x > t.cles[2]) t.cles[2] = x;
    if (y > t.cles[3]) t.cles[3] = y;
    return true;
}

// Every record of the coordinates work file, from after its head; the
// reading stops at the first record that is not whole.
void etendue_des_arcs(t_session &e, t_etendue &t) {
    constexpr int64_t TAILLE = LONGUEUR_POINT_DOUBLE + 2;
    constexpr int64_t PAR_LECTURE = 256;  // records taken at once
    t_flux *f = e.arcs_tmp.s_flux;
    int64_t ici = f->position();
    FSEEK(e, f, e.i_longueur_msg_arcs_tmp);
    static_assert(TAILLE * PAR_LECTURE <= 16384, "a reading fits its buffer");
    char enregistrements[16384];
    bool entiers = true;
    for (int64_t reste = (f->taille() - e.i_longueur_msg_arcs_tmp) / TAILLE; entiers && reste > 0;) {
        int64_t n = reste < PAR_LECTURE ? reste : PAR_LECTURE;
        if (!f->lire_octets(enregistrements, static_cast<size_t>(n * TAILLE))) break;
        for (int64_t i = 0; entiers && i < n; ++i) {
            const char *r = enregistrements + i * TAILLE;
            entiers = r[TAILLE - 2] == '\r' && r[TAILLE - 1] == '\n' && e_prendre_point(t, r);
        }
        reste -= n;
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
void etendue_des_labels(t_session &e, const t_couverture &cv, t_etendue &t) {
    t_flux *f = e.s_arc_info;
    int64_t ici = f->position();
    FSEEK(e, f, cv.l_pos_debut_table_poly);
    char ligne[TAILLE_LIGNE_LUE + 2];
    for (;;) {
        bool lu = false;
        if (!e_ligne_suivante(f, ligne, sizeof ligne) || lire_entier(ligne, 0, 10, lu) == -1 || !lu) break;
        if (!e_ligne_suivante(f, ligne, sizeof ligne) || std::strlen(ligne) < LONGUEUR_POINT_DOUBLE ||
            !e_prendre_point(t, ligne)) {
            break;
        }
        if (cv.e_labels_en_double && !e_ligne_suivante(f, ligne, sizeof ligne)) break;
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

void bornes_englobantes(t_session &e, const t_couverture &cv, std::string (&textes)[4]) {
    if (cv.i_longueur_point != LONGUEUR_POINT_DOUBLE) return;
    t_etendue t;
    if (type_voulu(e, cv, 11).ecrivain == ECRIVAIN_POINTS) {
        etendue_des_labels(e, cv, t);
    } else {
        etendue_des_arcs(e, t);
    }
    if (t.e_vide) return;
    for (int i = 0; i < 4; ++i) {
        t_decimal borne;
        int chiffres = i_chiffres_du_texte(textes[i]);
        if (chiffres == 0 || !e_lire_decimal(textes[i].c_str(), textes[i].size(), borne)) continue;
        t_decimal point = decimal_de_la_cle(t.cles[i]);
        int c = i_comparer(point, borne);
        bool haut = i >= 2;
        if (haut ? c > 0 : c < 0) textes[i] = arrondi_vers_l_exterieur(point, chiffres, haut);
    }
}
