// The command line: whether a conversion runs, the option codes, the fixed
// texts shown outside the conversion and their check against alteration.
#pragma once

#include "support/etat.h"

// Whether a conversion runs. Alone, "?" shows the information text,
// "--help" and "-h" the usage text, "--version" the version line (no run).
// Reads the arguments (argv[0] the program): --projection and --double are
// taken out first, wherever they stand (argv is reordered in place), then
// the rules of the command line decide; fills o. Answers whether a
// conversion runs; an unknown option or too many arguments show their text
// and take the clean exit (status 1: nothing was converted).
bool e_teste_usage(t_contexte &e, t_options &o, int argc, char **argv);
// One argument read as the command line reads it, into the options o:
// a long option (--projection, --double) sets its flag; an option code ("?",
// "a", "l", "r", "ar", "ra", "lr", "rl", in either case) sets i_option and
// i_option_2. Each answers whether the argument was one; any other text
// changes nothing. (Also read by the Windows program for its own command line.)
bool e_option_longue_lue(t_options &o, const char *argument);
bool e_code_d_option_lu(t_options &o, const char *argument);
// On the birthday (UTC date of the core's clock), where the output allows
// it, shows the greeting with its pauses; e_anniversaire says it was shown.
void teste_anniversaire_debut(t_contexte &e);
// The farewell that follows a greeting, at the normal end of a run.
void teste_anniversaire_fin(t_contexte &e);
// Refuses the run (processing error) when the fixed texts of the program,
// the work files' heads included, no longer hash to the value they were built with.
void verifie_textes_fixes(t_contexte &e);
// Whether a date written as "Www Mmm dd hh:mm:ss yyyy" is the birthday,
// letter case aside.
bool e_date_anniversaire(const char *date_du_jour);  // called here and by the unit tests
