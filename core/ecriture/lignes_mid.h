// The MID file: one row of attribute values per MIF object.
#pragma once

#include "support/etat.h"

// The MID phase: one row to the MID output for each MIF object, from the
// l_nb_labels records at l_pos_debut_donnees_label with the item types and
// widths of the analysis (for closed arcs one row a ring, the polygon
// section read again); the file is cut after the last row, and the values
// holding a comma or a double quote are counted and reported.
void creation_du_fichier_mid(t_session &e, const t_couverture &cv);
