// The item definitions of the attribute table whose records become the MID
// rows, checked and measured.
#pragma once

#include "support/etat.h"

// Reads the attribute table of the wanted type (.AAT for lines, else .PAT)
// from its header line, where s_arc_info stands: the kept and real item
// counts past the bookkeeping items (i_nb_attributs_utilises, _reels) and
// the records (l_nb_labels); each item's type and value width into
// b_attribut_arc_info and i_longueur_attribut_arc_info (allocated here,
// freed by `nettoyer`); l_pos_noms_des_attributs, l_pos_debut_donnees_label.
// Refuses an unreadable header, a width the type does not allow, and a
// record count other than the objects counted.
void recuperation_attributs_labels(t_etat &e);
