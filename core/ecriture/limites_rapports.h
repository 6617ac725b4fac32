// The point limits of an object, the reduction of an object over them under
// option r, and the running display of the MIF phase with its end-of-run
// reports.
#pragma once

#include <cstdint>

#include "lecture/type_couverture.h"
#include "support/etat.h"

// Counts an object over the point limit of the wanted type.
void teste_nb_points_max(t_etat &e, int64_t n);
void reduction_de_l_arc(t_etat &e, int64_t pos, int64_t n);
void affiche_etat_du_traitement(t_etat &e, int64_t compte, bool dernier);
