// The whole analysis of the E00 file: the sections found and measured, the
// coverage type decided and printed, the conversion chosen from the type and
// the option, then the attribute items read; the input is left at its start.
#pragma once

#include "support/etat.h"

void analyse_du_fichier_arc_info(t_etat &e);
