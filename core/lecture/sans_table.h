// Coverages whose objects have no attribute table (--sans-table): lines
// (arcs, no PAL) without .AAT and points (labels, no arcs) without .PAT.
// Their MID rows are the objects' user IDs, in one column named after the
// coverage.
#pragma once

#include "support/etat.h"

// The header line just read (t_ligne_lue, "EXP  0 path"): the base name of
// the path, up to its first dot, becomes the coverage's name until an INFO
// table gives a better one. Nothing without --sans-table.
void noter_nom_de_l_export(t_etat &e);
// The header line of an INFO table just read (t_ligne_lue): the prefix of
// its name ("LANDLI" in "LANDLI.BND") becomes the coverage's name when it has
// one. Nothing without --sans-table.
void noter_nom_de_la_table(t_etat &e);
// Point coverage, after its .BND: moves before the .PAT's header line and
// answers true, or, under --sans-table, answers false at the EOI that
// closes the INFO part without one (the stream then after it). The end of
// the file is refused as the missing .PAT.
bool e_avant_la_table_des_points(t_etat &e);
// Once the tables are read: under --sans-table, arcs without PAL nor PFF
// and without .AAT make a line coverage without table (e_sans_table).
void decider_lignes_sans_table(t_etat &e);
// The remark that says what the MID rows of such a coverage hold.
void remarque_sans_table(t_etat &e);
