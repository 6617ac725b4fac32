// Pline objects for line coverages and Point objects for point coverages,
// and what the polygon writer shares with them: the common preamble, the
// point-count field filled in once an object is complete, and the copy of
// one arc out of the work files, either way.
#pragma once

#include <cstdint>
#include <cstring>

#include "support/etat.h"

// Copies a point text (its characters up to the terminating zero, within
// TAILLE_POINT bytes) from source to destination: a single-precision point
// by the two looks of 16 bytes that wrote it, so that the loads take at
// once what those stores hold.
inline void copier_point(const t_couverture &cv, char *destination, const char *source) {
    if (cv.i_longueur_point == LONGUEUR_POINT_SIMPLE) {
        std::memcpy(destination, source, 16);
        std::memcpy(destination + 12, source + 12, 16);
        destination[LONGUEUR_POINT_SIMPLE] = source[LONGUEUR_POINT_SIMPLE];
    } else {
        std::memcpy(destination, source, TAILLE_POINT);
    }
}

// Opens the MIF phase: its caption with the base name, then the header
// (ecrire_en_tete_dans_map_info).
void preliminaire_commun_a_tout_mif(t_session &e, const t_couverture &cv);
// The MIF of a line coverage: one Pline a counted arc (l_nb_arcs), from the
// work files, "None" for an arc without points; the limits and counts shown.
void creation_du_fichier_lignes_mif(t_session &e, const t_couverture &cv);
// The MIF of a point coverage: one Point a label of the LAB section of
// s_arc_info (from l_pos_debut_table_poly), each point checked.
void creation_du_fichier_points_mif(t_session &e, const t_couverture &cv);
// Opens a run of points on the MIF output: the Pline word when the run is an
// object of its own, then a blank count field whose position goes into
// pos; n becomes 0.
void ouvrir_suite_de_points(t_session &e, const t_couverture &cv, int64_t &pos, int64_t &n);
// Copies the c points of the arc (negative: read backwards) from the
// coordinates file, its first at rank debut (both as l_nb_points_de_l_arc
// found them), to the MIF output and adds them to n; unless premier, its first
// point, which joins the previous arc, is not written again. The arc's
// first and last points in the order written go into premier_point and
// dernier_point (TAILLE_POINT bytes each; unchanged for an arc without
// points).
void ecriture_arc_dans_fich_map_info(t_session &e, const t_couverture &cv, int64_t arc, int64_t debut, int64_t c,
                                     bool premier, int64_t &n,
                                     char *premier_point, char *dernier_point);
// Fills the count field at pos with the n points of the run, or reduces the
// run to its first point under option r when n is over the limit of the
// wanted type; the MIF output is left at its end.
void ecrire_nb_points_de_la_suite(t_session &e, const t_couverture &cv, int64_t pos, int64_t n);
// The number of points of the arc (its sign aside) and, in debut, the rank
// of its first point in the coordinates file, from the index file; a number
// outside 1 to l_nb_arcs is a processing error.
int64_t l_nb_points_de_l_arc(t_session &e, int64_t arc, int64_t &debut);
