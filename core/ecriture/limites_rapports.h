// The point limits of an object, the reduction of an object over them under
// option r, and the running display of the MIF phase with its end-of-run
// reports.
#pragma once

#include <cstdint>

#include "lecture/type_couverture.h"
#include "support/etat.h"

// Counts an object of n points over the point limit of the wanted type
// (l_nb_arcs_trop_gros).
void teste_nb_points_max(t_session &e, const t_couverture &cv, int64_t n);
// Option r: the object of n points whose count field is at pos in the MIF output
// (where the file stands) declares 1 point and keeps its first; the other
// point lines are blanked, the file keeping its length.
void reduction_de_l_arc(t_session &e, int64_t pos, int64_t n);
// The running display of the MIF phase after compte objects: percentage,
// object count, open objects (l_nb_erreurs_possibles); on the last call
// (dernier) the percentage is 100 and, where the output shows them, the
// reports on open objects and on the point limits follow.
void affiche_etat_du_traitement(t_session &e, const t_couverture &cv, int64_t compte, bool dernier);
