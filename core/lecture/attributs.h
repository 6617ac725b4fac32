// The item definitions of the attribute table whose records become the MID
// rows, checked and measured.
#pragma once

#include "support/etat.h"

void recuperation_attributs_labels(t_etat &e);
