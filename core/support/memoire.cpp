// The memory wrappers: zeroed blocks, or the clean exit after the system
// error's text.
#include <cstdlib>

#include "support/memoire.h"
#include "support/arret.h"
#include "support/ecran.h"
#include "support/messages.h"

void MALLOC_CHAINE(t_contexte &e, char **texte, int64_t taille) {
    *texte = taille > 0 ? static_cast<char *>(std::calloc(static_cast<size_t>(taille), 1)) : nullptr;
    if (*texte == nullptr) {
        FPRINTF_STDOUT(e, "Erreur système : ");
        FPRINTF_STDOUT(e, "allocation mémoire d'une chaîne de ");
        FPRINTF_ENTIER_STDOUT(e, static_cast<int>(taille));
        FPRINTF_STDOUT(e, " caractères impossible");
        sortie_propre(e);
    }
}

void MALLOC_OCTET(t_contexte &e, unsigned char **octets, int64_t n) {
    // An empty array is still a block, so that "allocated" always means usable.
    *octets = static_cast<unsigned char *>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), 1));
    if (*octets == nullptr) erreur_systeme(e, "allocation mémoire d'un tableau de %d octets", static_cast<int>(n));
}

void MALLOC_ENTIER(t_contexte &e, int **entiers, int64_t n) {
    *entiers = static_cast<int *>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(int)));
    if (*entiers == nullptr) erreur_systeme(e, "allocation mémoire d'un tableau de %d entiers", static_cast<int>(n));
}
