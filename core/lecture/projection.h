// The coverage's projection, read under --projection from the PRJ section of
// the E00 file (its projection file, a line then a line holding "~", ended
// by "EOP"), made into the clause that follows "CoordSys Earth Projection "
// in the MIF header. When the section is absent or says something the table
// below does not know, the clause stays empty, one remark says why, and the
// written coordinate system line is kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lecture/section_prj.h"
#include "support/etat.h"

// Called on each line that the analysis' searches read before the INFO
// part: under --projection, notes in l_pos_section_prj where the first
// header line "PRJ  2" or "PRJ  3" starts. Reads nothing.
void noter_section_projection(t_etat &e);
// What the analysis' searches do with each line they read
// (lire_fichier_jusqu_a_trouver): noter_section_projection under
// --projection, nothing without.
std::function<void()> note_de_projection(t_etat &e);

// After the coverage type is reported: under --projection, reads the PRJ
// section noted (the reading position is given back as it was) and fills
// t_projection, or leaves it empty and says why in one remark; with "?",
// reports the CoordSys line the conversion would write. Nothing without the
// option.
void projection_de_la_couverture(t_etat &e);

// The clause for the logical lines of a section (lecture/section_prj):
// true with the clause, or false with the reason in the words of the remark
// and the clause untouched (a clause is given whole or not at all).
// en_degres: the coverage's bounds are in degrees, which a geographic
// projection asks for. Called here and by the unit tests.
bool e_clause_de_projection(const std::vector<std::string> &lignes, bool en_degres, std::string &clause,
                            std::string &raison);
