// The run of one conversion: the argument check, then `debut` (prepare),
// `traitement` (analyse and write), `fin` (the reporting close); on both
// paths the protected call then runs `nettoyer`, which cannot fail.
#pragma once

#include <functional>

#include "support/etat.h"

// What a run answers its program: the exit status, and whether the
// arguments asked for a conversion and it started (its display then ends on
// a line of its own; the argument texts end where they end).
struct t_bilan {
    int statut = 0;
    bool e_conversion_commencee = false;
};

// Runs the conversion that the arguments ask for.
t_bilan executer_conversion(t_etat &e, int argc, char **argv);
// Runs corps under the one catch of the clean exit, then nettoyer and the
// output emptied, whichever way corps ended; answers 0 when it returned,
// else the status of the clean exit (1).
int executer_protege(t_etat &e, const std::function<void()> &corps);
// Prepares a run: the stop handler where the output allows a stop, the
// buffers, the fixed-text check, the greeting, the names, the files opened
// (s_arc_info read as E00 lines), the work drive and the input's size.
void debut(t_etat &e);
// The normal end, reporting: closes the input and outputs (what their
// buffers hold written first), closes and removes the work files this run
// created, then the farewell. A failure takes the clean exit.
void fin(t_etat &e);
// The end of every run, silent: closes what is still open, removes the files
// this run created that are still marked (the work files, the outputs
// created before all the files of the run were open), frees the buffers;
// what it closes or frees is set to nullptr. Says nothing, throws nothing.
void nettoyer(t_etat &e) noexcept;
// The buffers of the run: the read line, the base name and the five file
// names (allocated zeroed; freed and set to nullptr, with the attribute
// arrays) (called here and by the unit tests).
void allocations_memoire(t_etat &e);
void liberer_la_memoire(t_etat &e) noexcept;
