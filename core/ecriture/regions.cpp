// Region objects from the polygon section: each polygon's list of signed arc
// numbers, rings separated by zeros, walked ring by ring and arc by arc
// through the work files, forwards or backwards; junctions and closures are
// checked and counted. Under the closed-arc conversion each ring becomes a
// Pline of its own.
#include <cstdio>
#include <cstring>

#include "ecriture/regions.h"
#include "ecriture/anneaux.h"
#include "ecriture/arcs_en_avance.h"
#include "ecriture/lignes_points.h"
#include "ecriture/limites_rapports.h"
#include "lecture/lecture_e00.h"
#include "lecture/type_couverture.h"
#include "support/entiers.h"
#include "support/fichiers.h"
#include "support/messages.h"

// Steps of this piece only, defined below.
static void saut_du_polygone_universel(t_session &e, const t_couverture &cv);
static void lecture_numero_d_arc(t_session &e, int64_t &n);
static void ouvrir_region(t_session &e, const t_couverture &cv, int64_t &parties, int64_t &pos);
static void ecrire_nb_parties_de_region(t_session &e, const t_couverture &cv, int64_t pos, int64_t parties);
static void lecture_et_ecriture_polygones(t_session &e, const t_couverture &cv, bool un_objet_par_anneau,
                                          int64_t entrees, t_arcs_en_avance &avance,
                                          int64_t &parties);
static void tests_de_fin_du_polygone(t_session &e, const t_couverture &cv, const char *debut_anneau,
                                     const char *fin_anneau, int64_t pos, int64_t n);
static void teste_raccord_entre_2_arcs(t_session &e, const t_couverture &cv, const char *a, const char *b);

namespace {

// A polygon header: its count of arc entries; in double precision the
// header's second line (the rest of its box) is passed over.
int64_t lire_en_tete_de_polygone(t_session &e, const t_couverture &cv) {
    int64_t entrees = lire_ligne_et_son_entier(e, e.s_arc_info, TAILLE_LIGNE_LUE);
    if (entrees < -1) ligne_illisible(e);
    if (entrees != -1 && cv.e_polygones_en_double) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
    }
    return entrees;
}

bool e_points_differents(const t_couverture &cv, const char *a, const char *b) {
    return std::strncmp(a, b, static_cast<size_t>(cv.i_longueur_point)) != 0;
}

}  // namespace

void creation_du_fichier_polygon_mif(t_session &e, const t_couverture &cv) {
    int64_t nb_polygones = 0;
    preliminaire_commun_a_tout_mif(e, cv);
    FSEEK(e, e.s_arc_info, cv.l_pos_debut_table_poly);
    saut_du_polygone_universel(e, cv);
    bool un_objet_par_anneau = type_voulu(e, cv, 16).e_un_objet_par_anneau;
    // Stopped and joined however this phase ends.
    t_arcs_en_avance avance;
    int64_t entrees = 0;
    do {
        avance.debut_de_polygone(e.s_arc_info->position());
        entrees = lire_en_tete_de_polygone(e, cv);
        if (entrees != -1) {
            ++nb_polygones;
            int64_t parties = 0;
            int64_t pos = 0;
            ouvrir_region(e, cv, parties, pos);
            lecture_et_ecriture_polygones(e, cv, un_objet_par_anneau, entrees, avance, parties);
            ecrire_nb_parties_de_region(e, cv, pos, parties);
        }
        affiche_etat_du_traitement(e, cv, nb_polygones, entrees == -1);
    } while (entrees != -1);
}

static void saut_du_polygone_universel(t_session &e, const t_couverture &cv) {
    int64_t entrees = lire_en_tete_de_polygone(e, cv);
    for (int64_t i = 0; i < entrees; ++i) {
        int64_t n = 0;
        lecture_numero_d_arc(e, n);
    }
}

static void lecture_numero_d_arc(t_session &e, int64_t &n) {
    n = lire_ligne_et_son_entier(e, e.s_arc_info, 30);
}

// The Region word and a blank field for its count of rings (polygons; a
// closed arc has none).
static void ouvrir_region(t_session &e, const t_couverture &cv, int64_t &parties, int64_t &pos) {
    const char *mot = texte_voulu(e, cv, &t_type_voulu::t_mot_region, 7);
    if (*mot == '\0') return;  // each ring is an object of its own
    FPRINTF(e, e.map_info.s_flux, mot);
    parties = 0;
    pos = e.map_info.s_flux->position();
    FPRINTF_LIGNE(e, e.map_info.s_flux, "          \r\n", 12);
}

// Fills the field that ouvrir_region left at pos with the count of rings.
static void ecrire_nb_parties_de_region(t_session &e, const t_couverture &cv, int64_t pos, int64_t parties) {
    if (*texte_voulu(e, cv, &t_type_voulu::t_mot_region, 8) == '\0') return;
    FSEEK(e, e.map_info.s_flux, pos);
    char compte[32];
    char *fin = formater_entier(compte, parties, 10, true);
    ecrire_le_compte(e, compte, static_cast<size_t>(fin - compte));
    FSEEK(e, e.map_info.s_flux, e.map_info.s_flux->taille());
}

// A ring is a run of non-zero arc numbers. Arcs without points add nothing
// to it; under the closed-arc conversion a run that gave no point at all
// still stands as an object of its own (None), so that the MID file, which
// has one row for each run, keeps its rows in step with the objects.
static void lecture_et_ecriture_polygones(t_session &e, const t_couverture &cv, bool un_objet_par_anneau,
                                          int64_t entrees, t_arcs_en_avance &avance,
                                          int64_t &parties) {
    bool debut_d_anneau = true;
    bool anneau_ouvert = false;
    t_suite_d_anneaux suite;
    int64_t pos = 0;
    int64_t n = 0;
    char point_de_depart[TAILLE_POINT] = {};
    char fin_precedente[TAILLE_POINT] = {};
    char premier_point[TAILLE_POINT] = {};
    char dernier_point[TAILLE_POINT] = {};
    auto fin_de_suite = [&]() {
        if (anneau_ouvert) {
            tests_de_fin_du_polygone(e, cv, point_de_depart, dernier_point, pos, n);
        } else if (suite.e_dans_un_anneau && un_objet_par_anneau) {
            FPRINTF(e, e.map_info.s_flux, "None\n");
        }
        debut_d_anneau = true;
        anneau_ouvert = false;
    };
    for (int64_t i = 0; i < entrees; ++i) {
        int64_t arc = 0;
        lecture_numero_d_arc(e, arc);
        int64_t rang = avance.l_entree_suivante();
        if (arc == 0) {
            fin_de_suite();
            suite.e_ouvre(arc);
            continue;
        }
        suite.e_ouvre(arc);
        // The arc as the reader ahead found it, if it did.
        avance.lancer_si_utile(e, cv);
        t_arc_donne donne;
        bool donne_la = avance.e_donne(rang, arc, donne);
        int64_t premier_rang = 0;
        int64_t c = l_nb_points_de_l_arc(e, arc, premier_rang, donne_la ? &donne : nullptr);
        if (c <= 0) continue;
        if (debut_d_anneau) {
            ouvrir_suite_de_points(e, cv, pos, n);
            ++parties;
        }
        ecriture_arc_dans_fich_map_info(e, cv, arc, premier_rang, c, debut_d_anneau, n, premier_point, dernier_point,
                                        donne.enregistrements);
        if (debut_d_anneau) {
            copier_point(cv, point_de_depart, premier_point);
        } else {
            teste_raccord_entre_2_arcs(e, cv, fin_precedente, premier_point);
        }
        copier_point(cv, fin_precedente, dernier_point);
        debut_d_anneau = false;
        anneau_ouvert = true;
    }
    fin_de_suite();
}

static void tests_de_fin_du_polygone(t_session &e, const t_couverture &cv, const char *debut_anneau,
                                     const char *fin_anneau, int64_t pos, int64_t n) {
    teste_raccord_entre_2_arcs(e, cv, fin_anneau, debut_anneau);  // the ring closes on its start
    ecrire_nb_points_de_la_suite(e, cv, pos, n);
    teste_nb_points_max(e, cv, n);
}

static void teste_raccord_entre_2_arcs(t_session &e, const t_couverture &cv, const char *a, const char *b) {
    if (e_points_differents(cv, a, b)) ++e.l_nb_erreurs_possibles;
}
