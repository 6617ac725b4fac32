// The MID rows of a coverage without attribute table: the user IDs of the
// arcs or labels, read from the section the MIF objects came from, in the
// same steps as the writers of those objects read it.
#include <cstdio>

#include "ecriture/mid_sans_table.h"
#include "lecture/lecture_e00.h"
#include "lecture/type_couverture.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/sortie.h"

namespace {

// Passes the points of an arc as the work files take them: a point a
// field, then the line end when one follows.
void passer_les_points(t_session &e, const t_couverture &cv, int64_t nb_points) {
    char point[TAILLE_POINT + 8];
    for (int64_t i = 0; i < nb_points; ++i) {
        lire_sauf_eol_et_test_eof(e, point, cv.i_longueur_point, e.s_arc_info);
        e.s_arc_info->prendre_fin_de_ligne();
    }
}

void ecrire_identifiant(t_session &e, long identifiant) {
    char ligne[24];
    int n = std::snprintf(ligne, sizeof ligne, "%ld\n", identifiant);
    FPRINTF_N(e, e.mid_info.s_flux, ligne, static_cast<size_t>(n));
}

}  // namespace

void creation_du_fichier_mid_sans_table(t_session &e, const t_couverture &cv) {
    legende_avec_nom_de_base(e, e.t_nom_de_base, "MID", "\n");
    bool points = type_voulu(e, cv, 2).ecrivain == ECRIVAIN_POINTS;  // labels, else arcs
    int64_t debut = points ? cv.l_pos_debut_table_poly : cv.l_pos_debut_table_arcs;
    int64_t fin = points ? cv.l_pos_fin_table_poly : cv.l_pos_fin_table_arcs;
    FSEEK(e, e.s_arc_info, debut);
    for (;;) {
        long numero = lire_ligne_et_son_entier(e, e.s_arc_info, TAILLE_LIGNE_LUE);
        if (numero == -1) break;
        if (points) {
            ecrire_identifiant(e, numero);
            lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
            if (cv.e_labels_en_double) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
        } else {
            bool id_lu = false, points_lus = false;
            long identifiant = lire_entier_en_colonnes(e.t_ligne_lue, 10, 10, id_lu);
            int64_t nb_points = lire_entier(e.t_ligne_lue, 60, 1000, points_lus);
            if (!id_lu || !points_lus || nb_points < 0) ligne_illisible(e);
            ecrire_identifiant(e, identifiant);
            passer_les_points(e, cv, nb_points);
        }
        POURCENTAGE(e, i_pourcentage_traitement_fich(e.s_arc_info, debut, fin));
    }
    POURCENTAGE(e, 100, true);
    FFLUSH(e, e.mid_info.s_flux);
    e.sortie->fin_de_phase();
}
