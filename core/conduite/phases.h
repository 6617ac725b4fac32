// The run of one conversion: the argument check, then `debut` (prepare),
// `traitement` (analyse and write), `fin` (close, clean up, free).
#pragma once

#include "support/etat.h"

// Runs the conversion that the arguments ask for; answers the exit status.
int executer_conversion(t_etat &e, int argc, char **argv);
void debut(t_etat &e);
void fin(t_etat &e, bool rapport);
// The buffers of the run (called here and by the unit tests).
void allocations_memoire(t_etat &e);
void liberer_la_memoire(t_etat &e);
