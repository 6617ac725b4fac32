// The memory wrappers of the core.
#pragma once

#include <cstdint>

#include "support/etat.h"

// Memory: *texte (*octets, *entiers) receives a block of taille (n) zeroed
// elements that the caller frees with std::free; a failure is a system
// error. MALLOC_CHAINE refuses a size of 0 or less; the arrays take at least
// one element.
void MALLOC_CHAINE(t_contexte &e, char **texte, int64_t taille);
void MALLOC_OCTET(t_contexte &e, unsigned char **octets, int64_t n);
void MALLOC_ENTIER(t_contexte &e, int **entiers, int64_t n);
