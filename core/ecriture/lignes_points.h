// Pline objects for line coverages and Point objects for point coverages,
// and what the polygon writer shares with them: the common preamble, the
// point-count field filled in once an object is complete, and the copy of
// one arc out of the work files, either way.
#pragma once

#include <cstdint>

#include "support/etat.h"

void preliminaire_commun_a_tout_mif(t_etat &e);
void creation_du_fichier_lignes_mif(t_etat &e);
void creation_du_fichier_points_mif(t_etat &e);
void ouvrir_suite_de_points(t_etat &e, int64_t &pos, int64_t &n);
void ecriture_arc_dans_fich_map_info(t_etat &e, int64_t arc, bool premier, int64_t &n, char *premier_point,
                                     char *dernier_point);
void ecrire_nb_points_de_la_suite(t_etat &e, int64_t pos, int64_t n);
int64_t l_nb_points_de_l_arc(t_etat &e, int64_t arc, int64_t &debut);
