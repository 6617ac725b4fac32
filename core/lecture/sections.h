// Location and length of the sections of the E00 file, in one forward pass:
// the ARC section, the polygon (PAL) or label (LAB) section, and the INFO
// tables, with the bounds that decide between degrees and planar
// coordinates.
#pragma once

#include <cstdint>

#include "support/etat.h"

// The precision of the section whose header line was just read (its second
// word): single precision answers false; double precision answers true under
// --double and is refused otherwise, as is any other precision. An
// unreadable precision is refused for ARC and taken as single elsewhere.
bool e_section_en_double(t_etat &e, const char *section);
void teste_existence_des_arcs(t_etat &e);
void calcule_longueur_table_arcs(t_etat &e);
void teste_presence_table_polygones(t_etat &e);
void trouve_long_table_a_partir_de(t_etat &e, const char *mot);
void lire_table_des_lignes(t_etat &e, int64_t position, const char *table);
void lire_table_des_bords(t_etat &e, const char *table);
void lire_table_des_couleurs(t_etat &e, const char *table);
void lire_table_des_polygones(t_etat &e, int64_t position, const char *table);
void lire_table_des_points_de_calage(t_etat &e, const char *table);
