// The run of one conversion: the argument check, then `debut` (prepare),
// `traitement` (analyse and write), `fin` (close, clean up, free).
#pragma once

#include <functional>

#include "support/etat.h"

// Runs the conversion that the arguments ask for; answers the exit status.
int executer_conversion(t_etat &e, int argc, char **argv);
// Runs corps under the one catch of the clean exit: 0 when it returns; on a
// clean exit, fin(e, false) once, then the output emptied and status 1.
int executer_protege(t_etat &e, const std::function<void()> &corps);
// Prepares a run: the stop handler where the output allows a stop, the
// buffers, the fixed-text check, the greeting, the names, the files opened
// (s_arc_info read as E00 lines), the work drive and the input's size.
void debut(t_etat &e);
// Ends a run, in this order: closes the input and outputs, closes and
// removes the work files this run created, removes the outputs it created
// before all its files were open (still marked), the farewell, frees the
// buffers; what it closes or frees is set to nullptr. rapport: a normal end,
// whose failures are reported; without it (the clean exit) nothing is said
// and nothing is thrown.
void fin(t_etat &e, bool rapport);
// The buffers of the run: the read line, the base name and the five file
// names (allocated zeroed, freed and set to nullptr, with the attribute
// arrays) (called here and by the unit tests).
void allocations_memoire(t_etat &e);
void liberer_la_memoire(t_etat &e);
