// The command line: whether a conversion runs, the option codes, the fixed
// texts shown outside the conversion and their check against alteration.
#pragma once

#include "support/etat.h"

// Whether a conversion runs. Alone, "?" shows the information text,
// "--help" and "-h" the usage text, "--version" the version line (no run).
// Reads the arguments (argv[0] the program): --projection and --double are
// taken out first, wherever they stand (argv is reordered in place), then
// the rules of the command line decide. Answers whether a conversion runs.
bool e_teste_usage(t_etat &e, int argc, char **argv);
void teste_anniversaire_debut(t_etat &e);
void teste_anniversaire_fin(t_etat &e, bool rapport);
void verifie_textes_fixes(t_etat &e);
bool e_date_anniversaire(const char *date_du_jour);  // called here and by the unit tests
