// The MIF header: version, delimiter, coordinate system, column list and the
// Data line.
#pragma once

#include "support/etat.h"

void ecrire_en_tete_dans_map_info(t_etat &e);
// A column name cleaned of the characters refused in a name (called here and
// by the unit tests).
void nettoyer_nom_de_colonne(const t_etat &e, char *nom);
