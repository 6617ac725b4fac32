// Region objects (or one Pline a ring under the closed-arc conversion) from
// the polygon section, through the work files.
#pragma once

#include "support/etat.h"

void creation_du_fichier_polygon_mif(t_etat &e);
