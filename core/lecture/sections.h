// Location and length of the sections of the E00 file, in one forward pass:
// the ARC section, the polygon (PAL) or label (LAB) section, and the INFO
// tables, with the bounds that decide between degrees and planar
// coordinates.
#pragma once

#include <cstdint>

#include "support/etat.h"

struct t_seuils_analyse;  // the analysis walk's running-value span (lecture/lecture_e00.h)

// The precision of the section whose header line was just read (its second
// word): single precision answers false; double precision answers true under
// --double and is refused otherwise, as is any other precision. An
// unreadable precision is refused for ARC and taken as single elsewhere.
bool e_section_en_double(t_etat &e, const char *section);

// Each reads s_arc_info forward from where it stands, sets the fields named,
// and refuses what it cannot read as a processing error; a search that meets
// the end of the file says the word missing.

// The line after the header: no ARC section, or one whose first record is
// the closing -1, makes i_type_reel_du_fichier TYPE_POINTS; else
// l_pos_debut_table_arcs is set. A precision other than single is refused
// unless --double takes it (e_section_en_double).
// The stream is left before the line read last.
void teste_existence_des_arcs(t_etat &e);
// Counts the arcs up to the closing record (l_nb_arcs_comptes) and sets
// l_pos_fin_table_arcs before the line that follows them.
void calcule_longueur_table_arcs(t_etat &e, t_seuils_analyse &seuils);
// Moves before the first of the PFF, PAL, TOL, TXT, IFO sections and sets
// e_table_des_polygones_presente (PAL) or e_table_PFF_presente (PFF).
void teste_presence_table_polygones(t_etat &e, t_seuils_analyse &seuils);
// Finds the section that starts with mot ("PAL" or "LAB") and sets its
// bounds (l_pos_debut_table_poly, l_pos_fin_table_poly) and its record count
// (l_nb_enregistrements_poly).
void trouve_long_table_a_partir_de(t_etat &e, t_seuils_analyse &seuils, const char *mot);
// The INFO tables, entered on their header line (t_ligne_lue) that starts at
// position: each header is read (items, records; an empty table is a
// warning) and its lines passed over, none past column 80.
// The .AAT: line attributes (l_pos_table_labels_lignes; the type gains lines),
// then moves before the next known table.
void lire_table_des_lignes(t_etat &e, t_seuils_analyse &seuils, int64_t position, const char *table);
// The .BND: the bounds decide e_degres_decimaux, else
// e_coordonnees_tablettes_en_km and l_pos_coordonnees_tablettes.
void lire_table_des_bords(t_etat &e, t_seuils_analyse &seuils, const char *table);
// The .LUT, passed over.
void lire_table_des_couleurs(t_etat &e, t_seuils_analyse &seuils, const char *table);
// The .PAT: polygon or label attributes (l_pos_table_labels_polygones; the
// type gains polygons when a PAL section was found), then moves before the
// next known table.
void lire_table_des_polygones(t_etat &e, t_seuils_analyse &seuils, int64_t position, const char *table);
// The .TIC, passed over.
void lire_table_des_points_de_calage(t_etat &e, t_seuils_analyse &seuils, const char *table);
