// Region objects from the polygon section: each polygon's list of signed arc
// numbers, rings separated by zeros, walked ring by ring and arc by arc
// through the work files, forwards or backwards; junctions and closures are
// checked and counted. Under the closed-arc conversion each ring becomes a
// Pline of its own.
#include <cstdio>
#include <cstring>

#include "noyau.h"

namespace {

constexpr int LONGUEUR_POINT = 28;

int64_t lire_en_tete_de_polygone(t_etat &e) {
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
    bool lu = false;
    int64_t entrees = lire_entier(e.t_ligne_lue, 0, 10, lu);
    if (!lu || entrees < -1) ligne_illisible(e);
    return entrees;
}

bool e_points_differents(const char *a, const char *b) { return std::strncmp(a, b, LONGUEUR_POINT) != 0; }

}  // namespace

void creation_du_fichier_polygon_mif(t_etat &e) {
    int64_t nb_polygones = 0;
    preliminaire_commun_a_tout_mif(e);
    FSEEK(e, e.s_arc_info, e.l_pos_debut_table_poly);
    saut_du_polygone_universel(e);
    int64_t entrees = 0;
    do {
        entrees = lire_en_tete_de_polygone(e);
        if (entrees != -1) {
            ++nb_polygones;
            int64_t parties = 0;
            int64_t pos = 0;
            ecriture_mot_region_ou_pas_1(e, parties, pos);
            lecture_et_ecriture_polygones(e, entrees, parties);
            ecriture_mot_region_ou_pas_2(e, pos, parties);
        }
        affiche_etat_du_traitement(e, nb_polygones, entrees == -1);
    } while (entrees != -1);
}

void saut_du_polygone_universel(t_etat &e) {
    int64_t entrees = lire_en_tete_de_polygone(e);
    for (int64_t i = 0; i < entrees; ++i) {
        int64_t n = 0;
        lecture_numero_d_arc(e, n);
    }
}

void lecture_numero_d_arc(t_etat &e, int64_t &n) {
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_arc_info);
    bool lu = false;
    n = lire_entier(e.t_ligne_lue, 0, 10, lu);
    if (!lu) ligne_illisible(e);
}

void ecriture_mot_region_ou_pas_1(t_etat &e, int64_t &parties, int64_t &pos) {
    switch (e.i_type_voulu_de_fichier) {
    case TYPE_POLYGONES:
        FPRINTF(e, e.s_map_info, "Region ");
        parties = 0;
        pos = e.s_map_info->position();
        FPRINTF(e, e.s_map_info, "          \n");
        break;
    case TYPE_ARCS_FERMES:
        break;
    default:
        erreur_au_niveau(e, 7);
    }
}

void ecriture_mot_region_ou_pas_2(t_etat &e, int64_t pos, int64_t parties) {
    switch (e.i_type_voulu_de_fichier) {
    case TYPE_POLYGONES: {
        FSEEK(e, e.s_map_info, pos);
        char compte[32];
        std::snprintf(compte, sizeof compte, "%-*lld", 10, static_cast<long long>(parties));
        FPRINTF(e, e.s_map_info, compte);
        FSEEK(e, e.s_map_info, e.s_map_info->taille());
        break;
    }
    case TYPE_ARCS_FERMES:
        break;
    default:
        erreur_au_niveau(e, 8);
    }
}

// A ring is a run of non-zero arc numbers. Arcs without points add nothing
// to it; under the closed-arc conversion a run that gave no point at all
// still stands as an object of its own (None), so that the MID file, which
// has one row for each run, keeps its rows in step with the objects.
void lecture_et_ecriture_polygones(t_etat &e, int64_t entrees, int64_t &parties) {
    bool debut_d_anneau = true;
    bool anneau_ouvert = false;
    bool suite_ouverte = false;
    int64_t pos = 0;
    int64_t n = 0;
    char point_de_depart[TAILLE_POINT] = {};
    char fin_precedente[TAILLE_POINT] = {};
    char premier_point[TAILLE_POINT] = {};
    char dernier_point[TAILLE_POINT] = {};
    auto fin_de_suite = [&]() {
        if (anneau_ouvert) {
            tests_de_fin_du_polygone(e, point_de_depart, dernier_point, pos, n);
        } else if (suite_ouverte && e.i_type_voulu_de_fichier == TYPE_ARCS_FERMES) {
            FPRINTF(e, e.s_map_info, "None\n");
        }
        debut_d_anneau = true;
        anneau_ouvert = false;
        suite_ouverte = false;
    };
    for (int64_t i = 0; i < entrees; ++i) {
        int64_t arc = 0;
        lecture_numero_d_arc(e, arc);
        if (arc == 0) {
            fin_de_suite();
            continue;
        }
        suite_ouverte = true;
        int64_t premier_rang = 0;
        if (l_nb_points_de_l_arc(e, arc, premier_rang) <= 0) continue;
        if (debut_d_anneau) {
            ecriture_mot_pline_ou_pas_3(e, pos, n);
            ++parties;
        }
        ecriture_arc_dans_fich_map_info(e, arc, debut_d_anneau, n, premier_point, dernier_point);
        if (debut_d_anneau) {
            std::memcpy(point_de_depart, premier_point, TAILLE_POINT);
        } else {
            teste_raccord_entre_2_arcs(e, fin_precedente, premier_point);
        }
        std::memcpy(fin_precedente, dernier_point, TAILLE_POINT);
        debut_d_anneau = false;
        anneau_ouvert = true;
    }
    fin_de_suite();
}

void tests_de_fin_du_polygone(t_etat &e, const char *debut_anneau, const char *fin_anneau, int64_t pos, int64_t n) {
    e_teste_fermeture_du_polygone(e, debut_anneau, fin_anneau);
    ecriture_nb_points_4(e, pos, n);
    switch (e.i_type_voulu_de_fichier) {
    case TYPE_POLYGONES: teste_nb_points_poly_max(e, n); break;
    case TYPE_ARCS_FERMES: teste_nb_points_arcs_max(e, n); break;
    default: erreur_au_niveau(e, 3);
    }
}

bool e_teste_fermeture_du_polygone(t_etat &e, const char *a, const char *b) {
    bool differents = e_points_differents(a, b);
    if (differents) ++e.l_nb_erreurs_possibles;
    return differents;
}

void teste_raccord_entre_2_arcs(t_etat &e, const char *a, const char *b) {
    if (e_points_differents(a, b)) ++e.l_nb_erreurs_possibles;
}
