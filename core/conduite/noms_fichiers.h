// The five file names of a run and the opening of the input, the two outputs
// and the two work files.
#pragma once

#include "support/etat.h"

// From the input argument (t_ptr_argv_1), fills the name buffers that
// allocations_memoire made: t_nom_de_base, the input, the MIF and MID beside
// it, and the two work files and the two names the outputs are written
// under, each the next "TMP<n>.$$$" free in the current directory and beside
// the input. An input named .MIF or .MID is refused.
void initialiser_noms_de_fichiers(t_session &e);
// Opens the input, then (unless option "?") refuses an output that is the
// input or the other output, asks every overwrite question, refuses an
// existing output that cannot be written as it stands, creates both
// outputs under their names of the run's own and both work files. No file
// of the user's is opened for writing: a no, a refusal or any later failure
// leaves every file as it was.
void ouvrir_fichiers(t_session &e);
// Once both outputs are complete and closed: each put in place of its name
// (MIF, then MID; a link there replaced, the file it led to untouched; the
// replaced file's mode kept) and no longer marked. A failure is a system
// error naming the output; the clean exit then removes what is still the
// run's own.
void mettre_les_sorties_en_place(t_session &e);
// The overwrite question for an existing non-empty file; a no takes the
// clean exit. Nothing is opened for writing (called here and by
// the unit tests).
void demander_avant_d_effacer(t_contexte &e, const char *nom);
