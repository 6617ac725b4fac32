// The MID file: one row of attribute values per MIF object.
#pragma once

#include "support/etat.h"

void creation_du_fichier_mid(t_etat &e);
