// The five file names of a run and the opening of the input, the two outputs
// and the two work files.
#pragma once

#include "support/etat.h"

// From the input argument (t_ptr_argv_1), fills the name buffers that
// allocations_memoire made: t_nom_de_base, the input, the MIF and MID beside
// it, and the two work files, each the next "TMP<n>.$$$" free in the current
// directory and beside the input. An input named .MIF or .MID is refused.
void initialiser_noms_de_fichiers(t_session &e);
// Opens the input, then (unless option "?") refuses an output that is the
// input or the other output, asks every overwrite question, opens both
// outputs and creates both work files, and only then empties the outputs: a
// no, a refusal or a file that cannot be opened leaves every file as it was.
void ouvrir_fichiers(t_session &e);
// The overwrite question for an existing non-empty file; a no takes the
// clean exit. Nothing is opened for writing (called here and by
// the unit tests).
void demander_avant_d_effacer(t_contexte &e, const char *nom);
