// The work drive and the free-space estimate before a conversion.
#pragma once

#include "support/etat.h"

void determine_disque_de_travail(t_etat &e, const char *nom);
void teste_place_disque_necessaire(t_etat &e, float facteur);
