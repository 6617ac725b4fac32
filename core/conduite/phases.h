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
void debut(t_etat &e);
void fin(t_etat &e, bool rapport);
// The buffers of the run (called here and by the unit tests).
void allocations_memoire(t_etat &e);
void liberer_la_memoire(t_etat &e);
