// The arc work files: every arc's points, checked character by character,
// copied out of the E00 arc section into the coordinates file (one record
// per point: its 28 characters, or 42 in double precision, and the line end) and the index file (one 12-byte record per arc), so
// that the MIF writers reach any arc, either way, by seeks alone; and the
// head texts that open both files, with their byte lengths.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ecriture/fichiers_travail.h"
#include "ecriture/lignes_points.h"
#include "lecture/lecture_e00.h"
#include "lecture/points_simples.h"
#include "support/champs_e00.h"
#include "support/ecran.h"
#include "support/entiers.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/pages_de_code.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void preliminaires_fichiers_travail(t_session &e);
static void affiche_pourcent_creat_travail(t_session &e, const t_couverture &cv);
static void lecture_point_xy(t_session &e, const t_couverture &cv, char *point);
static void ecrire_points_arcs_tmp(t_session &e, const t_couverture &cv, char *precedent, const char *point,
                                   bool premier,
                                   int64_t &nb_points);

namespace {

constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;

// The usual arc header: 7 fields of 10 columns, 70 characters in all, the
// line end right after them. A field of blanks then 1 to 9 digits: its
// value, -1 for anything else.
constexpr size_t LONGUEUR_EN_TETE = 70;

long l_champ_de_chiffres(const char *champ) {
    int blancs = 0;
    while (blancs < 9 && champ[blancs] == ' ') ++blancs;
    if (blancs == 0) return -1;
    long valeur = 0;
    for (int i = blancs; i < 10; ++i) {
        auto chiffre = static_cast<unsigned char>(champ[i] - '0');
        if (chiffre > 9) return -1;
        valeur = valeur * 10 + chiffre;
    }
    return valeur;
}

// The header in place when it is the usual one, its arc number and count
// of points read as the line reader and lire_entier would read them (the
// number's field ends before a blank, the count's ends the line), the line
// then taken as the line reader takes it, into e.t_ligne_lue as well.
// False for anything else (a stop asked included): nothing moved.
bool e_en_tete_en_place(t_session &e, long &numero, int64_t &nb_points) {
    t_flux::t_vue_e00 vue{};
    if (g_arret_demande || !e.s_arc_info->voir_ligne_e00(0, vue) || vue.longueur != LONGUEUR_EN_TETE) return false;
    const char *ligne = vue.octets;
    long arc = l_champ_de_chiffres(ligne);
    long points = l_champ_de_chiffres(ligne + 60);
    if (arc < 0 || ligne[10] != ' ' || points < 0) return false;
    std::memcpy(e.t_ligne_lue, ligne, LONGUEUR_EN_TETE);
    e.t_ligne_lue[LONGUEUR_EN_TETE] = '\n';
    e.t_ligne_lue[LONGUEUR_EN_TETE + 1] = '\0';
    e.s_arc_info->prendre_ligne_e00(vue.longueur, vue.fin);
    numero = arc;
    nb_points = points;
    return true;
}

void lire_en_tete_d_arc(t_session &e, long &numero, int64_t &nb_points) {
    if (e_en_tete_en_place(e, numero, nb_points)) return;
    numero = lire_ligne_et_son_entier(e, e.s_arc_info, LONGUEUR_LECTURE);
    bool points_lus = false;
    nb_points = lire_entier(e.t_ligne_lue, 60, 1000, points_lus);
    if (numero == -1 && !points_lus) nb_points = 0;
    if (!points_lus && numero != -1) ligne_illisible(e);
    if (nb_points < 0) ligne_illisible(e);
}

// One point record: the point's 28 characters and CR LF.
void poser_point(char *d, const char *point) {
    std::memcpy(d, point, 16);
    std::memcpy(d + 12, point + 12, 16);
    d[LONGUEUR_POINT_SIMPLE] = '\r';
    d[LONGUEUR_POINT_SIMPLE + 1] = '\n';
}

// The usual single-precision points of the arc that follow one another in
// the E00 page (reste at most), walked in place, a line of two at once
// where it can be, and written straight into the page of the coordinates
// file while it has room, as lecture_point_xy and ecrire_points_arcs_tmp
// take them one by one; answers how many.
int64_t l_points_en_place(t_session &e, const t_couverture &cv, char *t_point_precedent, bool premier, int64_t reste,
                          int64_t &gardes) {
    constexpr size_t L = LONGUEUR_POINT_SIMPLE;
    constexpr int64_t T = static_cast<int64_t>(L) + 2;
    if (cv.i_longueur_point != static_cast<int>(L) || g_arret_demande) return 0;
    int64_t place = 0;
    char *debut = e.arcs_tmp.s_flux->place_disponible(place);
    if (debut == nullptr) return 0;
    char *const fin = debut + place;
    char *d = debut;
    const char *precedent = t_point_precedent;
    bool le_premier = premier;
    int64_t repetes = 0;
    char dernier[TAILLE_POINT + 4];
    auto garder = [&](const char *point) {
        if (!le_premier && std::memcmp(point, precedent, L) == 0) {
            ++repetes;
        } else {
            poser_point(d, point);
            d += T;
        }
        precedent = point;
        le_premier = false;
    };
    auto un = [&](const char *point) {
        if (!e_point_simple_valide(point) || fin - d < T) return false;
        garder(point);
        std::memcpy(dernier, point, 16);
        std::memcpy(dernier + 12, point + 12, 16);
        return true;
    };
    // A line of two good points holds no line end and ends with no blank.
    auto deux = [&](const char *points) {
        if (fin - d < 2 * T || !e_deux_points_simples_valides(points)) return false;
        garder(points);
        garder(points + L);
        std::memcpy(dernier, points + L, 16);
        std::memcpy(dernier + 12, points + L + 12, 16);
        return true;
    };
    int64_t pris = e.s_arc_info->parcourir_champs_e00(L, L + 2, reste, un, deux);
    if (pris == 0) return 0;
    e.arcs_tmp.s_flux->ecrits(static_cast<size_t>(d - debut));
    gardes -= repetes;
    std::memcpy(t_point_precedent, dernier, L);
    t_point_precedent[L] = '\0';
    return pris;
}

}  // namespace

void creation_fichiers_de_travail(t_session &e, const t_couverture &cv) {
    char point[TAILLE_POINT] = {};
    char precedent[TAILLE_POINT] = {};  // the last point written, this phase only
    preliminaires_fichiers_travail(e);
    int64_t nb_ecrits = 0;
    long numero = 0;
    do {
        int64_t nb_points = 0;
        lire_en_tete_d_arc(e, numero, nb_points);
        affiche_pourcent_creat_travail(e, cv);
        if (numero != -1) ++e.l_nb_arcs;
        int64_t gardes = nb_points;
        for (int64_t i = 0; i < nb_points; ++i) {
            int64_t pris = l_points_en_place(e, cv, precedent, i == 0, nb_points - i, gardes);
            if (pris > 0) {
                i += pris - 1;
                continue;
            }
            lecture_point_xy(e, cv, point);
            ecrire_points_arcs_tmp(e, cv, precedent, point, i == 0, gardes);
        }
        char index[64];  // room for the copies of 32 bytes of the writer
        char *fin = formater_entier(index, nb_ecrits, 10, false);
        *fin++ = '\r';
        *fin++ = '\n';
        FPRINTF_LIGNE(e, e.idx_arcs.s_flux, index, static_cast<size_t>(fin - index));
        nb_ecrits += gardes;
    } while (numero != -1);
    FFLUSH(e, e.arcs_tmp.s_flux);
    FFLUSH(e, e.idx_arcs.s_flux);
    FPRINTF_STDOUT(e, "\n");
    e.sortie->fin_de_phase();
}

static void preliminaires_fichiers_travail(t_session &e) {
    LEGENDE(e, "Création des fichiers de travail      :\n", "Création des fichiers de travail :");
    // Once read arc by arc from all over, the coordinates take most of the
    // room kept in pieces; an index entry is a few bytes.
    e.arcs_tmp.s_flux->fixer_place_des_morceaux(4 * 1024 * 1024);
    e.idx_arcs.s_flux->fixer_place_des_morceaux(1024 * 1024);
    messages_dans_fichiers_travail(e);
    e.l_nb_arcs = 0;
    lire_fichier_jusqu_a_trouver(e, "ARC");
}

static void affiche_pourcent_creat_travail(t_session &e, const t_couverture &cv) {
    POURCENTAGE(e, i_pourcentage_traitement_fich(e.s_arc_info, cv.l_pos_debut_table_arcs, cv.l_pos_fin_table_arcs));
}

static void lecture_point_xy(t_session &e, const t_couverture &cv, char *point) {
    lire_sauf_eol_et_test_eof(e, point, cv.i_longueur_point, e.s_arc_info);
    verifier_point_xy(e, cv, point);
    // The line end after a point is the empty line the next read would
    // skip: taken here at once (the next point or arc header reads the same).
    e.s_arc_info->prendre_fin_de_ligne();
}

static void ecrire_points_arcs_tmp(t_session &e, const t_couverture &cv, char *precedent, const char *point,
                                   bool premier,
                                   int64_t &nb_points) {
    // The record and the previous point are copied, not formatted: this
    // runs for every point the walk in place leaves to it.
    // The point passed its check: its characters are all there.
    auto longueur = static_cast<size_t>(cv.i_longueur_point);
    if (premier || std::strncmp(point, precedent, longueur) != 0) {
        char enregistrement[TAILLE_POINT + 1];
        std::memcpy(enregistrement, point, longueur);
        enregistrement[longueur] = '\n';
        enregistrement[longueur + 1] = '\0';
        FPRINTF_N(e, e.arcs_tmp.s_flux, enregistrement, longueur + 1);
    } else {
        --nb_points;
    }
    std::memcpy(precedent, point, longueur);
    precedent[longueur] = '\0';
}

// The heads are written in the single-byte code page of the console texts
// (850), so that each line's length is its count of characters.
void messages_dans_fichiers_travail(t_session &e) {
    e.i_longueur_msg_arcs_tmp = 0;
    e.i_longueur_msg_idx_arcs = 0;
    for (const char *ligne : TEXTES_TETE_ARCS) {
        std::string octets = convertir_depuis_utf8(ligne, t_page_de_code::CP850) + "\n";
        FPRINTF(e, e.arcs_tmp.s_flux, octets.c_str());
        e.i_longueur_msg_arcs_tmp += static_cast<int>(octets.size()) + 1;
    }
    std::string octets = convertir_depuis_utf8(TEXTE_TETE_INDEX, t_page_de_code::CP850) + "\n";
    FPRINTF(e, e.idx_arcs.s_flux, octets.c_str());
    e.i_longueur_msg_idx_arcs += static_cast<int>(octets.size()) + 1;
}
