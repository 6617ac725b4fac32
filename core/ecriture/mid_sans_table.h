// The MID file of a coverage without attribute table (--sans-table): one
// row an object, its user ID.
#pragma once

#include "support/etat.h"

// The MID phase of a line or point coverage without table: the arc or label
// section read again from its start, one row to s_mid_info for each arc
// (the user ID, second number of its header) or label (its user ID, first
// number of its record), in the order the MIF objects were written.
void creation_du_fichier_mid_sans_table(t_session &e, const t_couverture &cv);
