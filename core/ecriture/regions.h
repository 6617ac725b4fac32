// Region objects (or one Pline a ring under the closed-arc conversion) from
// the polygon section, through the work files.
#pragma once

#include "support/etat.h"

// The MIF objects of a polygon or closed-arc conversion, written to
// the MIF output after the header: the polygon section of s_arc_info (between
// l_pos_debut_table_poly and l_pos_fin_table_poly) gives each polygon's arc
// numbers, whose points come from the work files; the universe polygon is
// left out, and the limits and counts are shown and reported as they go.
void creation_du_fichier_polygon_mif(t_session &e, const t_couverture &cv);
