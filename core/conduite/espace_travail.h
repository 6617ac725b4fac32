// The work drive and the free-space estimate before a conversion.
#pragma once

#include <cstdint>

#include "support/etat.h"

// Sets i_disque_de_travail: the drive letter of nom where the platform has
// drive letters and nom starts with one, else the current drive.
void determine_disque_de_travail(t_contexte &e, const char *nom);
// Warns when the work drive holds fewer free bytes than facteur times the
// input's size l_taille; the run goes on.
void teste_place_disque_necessaire(t_contexte &e, int64_t l_taille, float facteur);
