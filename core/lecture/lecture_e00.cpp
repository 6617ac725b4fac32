// Reading the E00 file: searches for a word at the start of a line or
// anywhere in it, the test of a line's first character, the step back over
// the line just read, the running percentage of the analysis, and the check
// of a point's two 14-character values as the E00 spells them.
#include <cstdio>
#include <cstring>
#include <functional>

#include "lecture/lecture_e00.h"
#include "lecture/colonnes_e00.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/source_compressee.h"

// Steps of this piece only, defined below.
static void verifier_validite_coordonnee(t_contexte &e, const char *point, int largeur, int decalage);

namespace {

constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;  // characters asked for each line read

void copier_en_majuscules(char *copie, size_t taille, const char *mot) {
    std::snprintf(copie, taille, "%s", mot);
    mise_en_majuscules(copie, static_cast<int64_t>(std::strlen(copie)));
}

// Whether the line names one of the tables the analysis knows (".AAT",
// ".BND", ".LUT", ".PAT", ".TIC" anywhere in it) or closes the INFO part:
// each point of the line is looked at once, not the line once per name.
bool e_ligne_de_table(const char *ligne) {
    static const char *const NOMS[] = {"AAT", "BND", "LUT", "PAT", "TIC"};
    if (std::strncmp(ligne, "EOI", 3) == 0) return true;
    for (const char *p = std::strchr(ligne, '.'); p != nullptr; p = std::strchr(p + 1, '.')) {
        for (const char *nom : NOMS) {
            if (p[1] == nom[0] && p[2] == nom[1] && p[3] == nom[2]) return true;
        }
    }
    return false;
}

// Whether the three letters at q are those of a table the analysis knows.
bool e_nom_de_table_connu(const char *q) {
    static const char *const NOMS[] = {"AAT", "BND", "LUT", "PAT", "TIC"};
    if (q[0] < 'A') return false;  // the usual digit after the point of a real
    for (const char *nom : NOMS) {
        if (q[0] == nom[0] && q[1] == nom[1] && q[2] == nom[2]) return true;
    }
    return false;
}

// The same as e_ligne_de_table for the n characters of a line seen in place,
// without a NUL (lisibles bytes may be read from it): a name's letters are
// looked for before its end only, where what the reader copies has its line
// end. The points of the line are found sixteen bytes at a time where the
// processor has the instructions.
bool e_ligne_de_table_en_place(const char *ligne, size_t n, size_t lisibles) {
    if (n >= 3 && std::memcmp(ligne, "EOI", 3) == 0) return true;
#if defined(__SSE2__) && defined(__GNUC__)
    if (((n + 15) & ~static_cast<size_t>(15)) <= lisibles) {
        for (size_t b = 0; b < n; b += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(ligne + b));
            auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
            if (n - b < 16) points &= (1u << (n - b)) - 1;
            for (; points != 0; points &= points - 1) {
                size_t i = b + static_cast<size_t>(__builtin_ctz(points));
                if (i + 3 < n && e_nom_de_table_connu(ligne + i + 1)) return true;
            }
        }
        return false;
    }
#else
    (void)lisibles;
#endif
    for (size_t i = 0; i + 3 < n; ++i) {
        if (ligne[i] == '.' && e_nom_de_table_connu(ligne + i + 1)) return true;
    }
    return false;
}

bool e_chiffre(char c) { return c >= '0' && c <= '9'; }

// The form of one value of 14 or 21 characters, position by position
// (1-based): sign, digit, point, digits, E, sign, two digits.
bool e_caractere_valide(int position, int largeur, char c) {
    if (position == 1) return c == '-' || c == ' ';
    if (position == 3) return c == '.';
    if (position == largeur - 3) return c == 'E';
    if (position == largeur - 2) return c == '-' || c == '+';
    return e_chiffre(c);
}

}  // namespace

// Gives the line just read back to the stream: the next read returns it.
void reculer_d_une_ligne(t_session &e) { FSEEK(e, e.s_arc_info, l_position_de_la_ligne_lue(e)); }

// Where the line just read starts, whatever its length; before a line
// ended by a LF alone, its previous line end (which the reader skips as an
// empty line), as the step back has always landed.
int64_t l_position_de_la_ligne_lue(const t_lecteur_e00 &e) {
    const t_flux *f = e.s_arc_info;
    return f->debut_ligne_lue() - (f->e_fin_lf_seul() ? 1 : 0);
}

void lire_fichier_jusqu_a_trouver(t_session &e, const char *mot, const std::function<void()> &voir) {
    char cherche[TAILLE_LIGNE_LUE];
    copier_en_majuscules(cherche, sizeof cherche, mot);
    size_t l = std::strlen(cherche);
    for (;;) {
        bool fin = false;
        lire_sauf_eol(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info, fin);
        if (fin) arret_car_mot_introuvable(e, cherche, 0);
        mise_en_majuscules(e.t_ligne_lue, static_cast<int64_t>(l));
        if (voir) voir();
        if (std::strncmp(e.t_ligne_lue, cherche, l) == 0) return;
    }
}

namespace {

// Reads lines, each put in capitals, up to the first that trouve takes
// (given the line and mot in capitals); the stream is left before it. At
// the end of the file mot is said missing as a word within a line.
template <class F> void lire_jusqu_avant(t_session &e, const char *mot, F &&trouve) {
    char cherche[TAILLE_LIGNE_LUE];
    copier_en_majuscules(cherche, sizeof cherche, mot);
    for (;;) {
        bool fin = false;
        lire_sauf_eol(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info, fin);
        if (fin) arret_car_mot_introuvable(e, cherche, 1);
        mise_en_majuscules(e.t_ligne_lue, static_cast<int64_t>(std::strlen(e.t_ligne_lue)));
        if (trouve(e.t_ligne_lue, cherche)) {
            reculer_d_une_ligne(e);
            return;
        }
    }
}

}  // namespace

void lire_jusqu_avant_le_mot_inclu(t_session &e, const char *mot) {
    lire_jusqu_avant(e, mot, [](const char *ligne, const char *cherche) {
        return std::strstr(ligne, cherche) != nullptr;
    });
}

bool e_nomme_la_table(const char *ligne, const char *suffixe) {
    constexpr size_t COLONNES_DU_NOM = 32;
    size_t n = 0;
    while (n < COLONNES_DU_NOM && ligne[n] != '\0') ++n;
    while (n > 0 && (ligne[n - 1] == ' ' || ligne[n - 1] == '\n' || ligne[n - 1] == '\r')) --n;
    size_t l = std::strlen(suffixe);
    return n > l && std::memchr(ligne, ' ', n) == nullptr && std::strncmp(ligne + n - l, suffixe, l) == 0;
}

void lire_jusqu_avant_la_table(t_session &e, const char *suffixe) {
    lire_jusqu_avant(e, suffixe, e_nomme_la_table);
}

// Moves before the next line that names one of the tables the analysis
// knows, or that closes the INFO part: tables of other names, in any order,
// are passed over whatever their records hold. At the end of the file the
// word that the caller expected is reported missing, as searched (inclu 1)
// or as the word that begins a line (inclu 0).
void lire_jusqu_avant_une_table(t_session &e, const char *mot_si_absent, unsigned char inclu) {
    for (;;) {
        if (l_lignes_passees_en_place(e, INT64_MAX, nullptr, true) > 0) continue;
        bool fin = false;
        lire_sauf_eol(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info, fin);
        if (fin) arret_car_mot_introuvable(e, mot_si_absent, inclu);
        if (e_ligne_de_table(e.t_ligne_lue)) {
            reculer_d_une_ligne(e);
            return;
        }
    }
}

bool e_present_en_premiere_position(const char *ligne, const char *ensemble) {
    return ligne[0] != '\0' && std::strchr(ensemble, ligne[0]) != nullptr;
}

void arret_car_mot_introuvable(t_contexte &e, const char *mot, unsigned char inclu) {
    if (inclu == 1) erreur_traitement(e, "le mot inclu \"%s\" est introuvable dans le fichier ARC/INFO", mot);
    erreur_traitement(e, "le mot \"%s\" est introuvable dans le fichier ARC/INFO", mot);
}

void affiche_pourcentage_analyse(t_session &e, t_seuils_analyse &seuils) {
    // A compressed input: how far into the file the decoded text read so
    // far stands.
    int64_t ici = e.s_arc_info->position();
    if (e.s_source_arc_info != nullptr) ici = e.s_source_arc_info->l_sur_disque(ici);
    if (ici >= seuils.l_bas && ici < seuils.l_haut) return;  // the same value
    int64_t taille = e.l_taille_fichier_arc_info;
    int pct = i_pourcentage_de(ici, 0, taille);
    POURCENTAGE(e, pct);
    if (taille > 0 && pct < 100) {
        // The positions whose value is pct: from ceil(pct * size / 100) on,
        // up to ceil((pct + 1) * size / 100).
        seuils.l_bas = (pct * taille + 99) / 100;
        seuils.l_haut = ((pct + 1) * taille + 99) / 100;
    }
}

void copier_comme_ligne_lue(char *tampon, const char *octets, size_t n) {
    std::memcpy(tampon, octets, n);
    tampon[n] = '\n';
    tampon[n + 1] = '\0';
}

int64_t l_lignes_passees_en_place(t_session &e, int64_t maximum, const t_seuils_analyse *seuils, bool avant_une_table) {
    const char *derniere = nullptr;
    size_t texte = 0;
    int64_t passees = l_parcourir_lignes_en_place(e, maximum, seuils, [&](const t_flux::t_vue_e00 &vue, size_t n) {
        if (avant_une_table && e_ligne_de_table_en_place(vue.octets, n, vue.lisibles)) return false;
        derniere = vue.octets;
        texte = n;
        return true;
    });
    if (passees > 0) copier_comme_ligne_lue(e.t_ligne_lue, derniere, texte);
    return passees;
}

// The point is the 28 characters of a read line (shorter when the line is):
// the check stops at its terminating zero.
void verifier_point_xy(t_contexte &e, const t_couverture &cv, const char *point) {
    int largeur = cv.i_longueur_point / 2;
    verifier_validite_coordonnee(e, point, largeur, 0);
    verifier_validite_coordonnee(e, point, largeur, largeur);
}

static void verifier_validite_coordonnee(t_contexte &e, const char *point, int largeur, int decalage) {
    // Every point of the coverage comes here twice: the usual good value is
    // recognised in one pass, tested in order so that nothing past the
    // terminating zero is read; a bad one is looked at character by character.
    const char *v = point + decalage;
    auto chiffre = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    // largeur: 21 in double precision, looked at character by character
    if (largeur == 14 && (v[0] == ' ' || v[0] == '-') && chiffre(v[1]) && v[2] == '.' && chiffre(v[3]) && chiffre(v[4]) &&
        chiffre(v[5]) && chiffre(v[6]) && chiffre(v[7]) && chiffre(v[8]) && chiffre(v[9]) && v[10] == 'E' &&
        (v[11] == '-' || v[11] == '+') && chiffre(v[12]) && chiffre(v[13])) {
        return;
    }
    for (int position = 1; position <= largeur; ++position) {
        // The terminating zero fails every test, so no character past it is read.
        if (!e_caractere_valide(position, largeur, point[decalage + position - 1])) {
            erreur_traitement(e, "le caractère n°%d du point \"%s\" %s", decalage + position, point,
                              "   lu dans le fichier ARC/INFO est incorrect");
        }
    }
}

void teste_longueur_de_ligne(t_session &e) {
    if (e.s_arc_info->e_texte_apres_colonne_80()) refuser_texte_apres_la_colonne_80(e, e.s_arc_info);
}

void ligne_illisible(t_session &e) {
    erreur_traitement(e, "ligne illisible dans le fichier ARC/INFO :\n%s", e.t_ligne_lue);
}

namespace {

// What lire_sauf_eol_et_test_eof would read into t_ligne_lue (k characters
// at most), taken where it stands: a piece of k characters before the line
// goes on, or a whole line with its end; false, nothing read, for anything
// else (an empty line, a line end among the k characters, a page edge).
bool e_piece_ou_ligne_en_place(t_session &e, t_flux *flux, int k) {
    if (const char *champ = flux->voir_champ_e00(static_cast<size_t>(k), static_cast<size_t>(k))) {
        std::memcpy(e.t_ligne_lue, champ, static_cast<size_t>(k));
        e.t_ligne_lue[k] = '\0';
        flux->avancer(static_cast<size_t>(k));
        return true;
    }
    t_flux::t_vue_e00 vue{};
    if (k < TAILLE_LIGNE_LUE - 1 || !flux->voir_ligne_e00(0, vue)) return false;
    size_t texte = vue.texte();
    if (texte == 0) return false;  // an empty line, which the reader passes over
    copier_comme_ligne_lue(e.t_ligne_lue, vue.octets, texte);
    flux->prendre_ligne_e00(vue.longueur, vue.fin);
    return true;
}

// The same, n characters asked, from where the stream stands or after the
// line end that stands there (the end of the line before, read up to it):
// the reader passes over that line end as over an empty line and reads on,
// which the caller does when this answers false.
bool e_lire_en_place(t_session &e, t_flux *flux, int n) {
    int k = n < TAILLE_LIGNE_LUE ? n : TAILLE_LIGNE_LUE - 1;  // what the reader is asked for
    if (k <= 0) return false;
    verifier_arret(e);
    if (e_piece_ou_ligne_en_place(e, flux, k)) return true;
    if (!flux->e_prendre_fin_de_ligne_e00()) return false;
    verifier_arret(e);  // as the reader's next line
    return e_piece_ou_ligne_en_place(e, flux, k);
}

}  // namespace

long lire_ligne_et_son_entier(t_session &e, t_flux *flux, int n) {
    if (!e_lire_en_place(e, flux, n)) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, n, flux);
    bool lu = false;
    long valeur = lire_entier(e.t_ligne_lue, 0, 10, lu);
    if (!lu) ligne_illisible(e);
    return valeur;
}
