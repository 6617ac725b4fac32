// The MIF header: version, delimiter, coordinate system, column list and the
// Data line.
#pragma once

#include "support/etat.h"

// Writes the header to the MIF output from what the analysis found: the
// coordinate system from e_degres_decimaux / e_coordonnees_tablettes_en_km
// (planar bounds read again at l_pos_coordonnees_tablettes), one column a
// kept item (names read again at l_pos_noms_des_attributs), then "Data".
// s_arc_info is left after the item names.
void ecrire_en_tete_dans_map_info(t_session &e, const t_couverture &cv);
// Cuts an item definition line in nom to its name (15 characters at most,
// up to a blank) and makes it a MIF name in place: the refused characters
// (e.jeu_remplacement's among them) and a leading digit or sign become '_'
// (called here and by the unit tests).
void nettoyer_nom_de_colonne(const t_contexte &e, char *nom);
