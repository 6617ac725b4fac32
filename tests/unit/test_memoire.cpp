// The memory wrappers. Every expected text is written out here from the rules, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/conduite/espace_travail.h"
#include "../../core/conduite/ligne_de_commande.h"
#include "../../core/conduite/noms_fichiers.h"
#include "../../core/conduite/phases.h"
#include "../../core/ecriture/fichiers_travail.h"
#include "../../core/lecture/lecture_e00.h"
#include "../../core/lecture/type_couverture.h"
#include "../../core/support/arret.h"
#include "../../core/support/ecran.h"
#include "../../core/support/fichiers.h"
#include "../../core/support/memoire.h"
#include "../../core/support/messages.h"
#include "../../core/support/plateforme.h"
#include "../../core/support/textes.h"
#include "../support/banc.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

// Checks the allocation wrappers from both sides: a string request of length 0 ends the run with
// status 1 and a message, while byte and integer requests come back filled with zeros. The refusal
// runs on a bench whose allouer was not called, so the message has to come out before the run's
// own buffers exist.
TEST(Memoire, MallocChaineRefuseeSansTampons) {
    t_banc b;
    char *t = nullptr;
    EXPECT_EQ(sortie_attendue(b.e, [&] { MALLOC_CHAINE(b.e, &t, 0); }), 1);
    // Unlike the erreur_systeme frame, this text has no line end before or after it.
    EXPECT_EQ(b.texte(), "Erreur système : allocation mémoire d'une chaîne de 0 caractères impossible");
}

TEST(Memoire, MallocDonneDesBlocsAZero) {
    t_banc b;
    unsigned char *octets = nullptr;
    int *entiers = nullptr;
    MALLOC_OCTET(b.e, &octets, 5);
    MALLOC_ENTIER(b.e, &entiers, 5);
    ASSERT_NE(octets, nullptr);
    ASSERT_NE(entiers, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(octets[i], 0);
        EXPECT_EQ(entiers[i], 0);
    }
    // The wrappers' blocks go back through std::free, so they have to come from the malloc family.
    std::free(octets);
    std::free(entiers);
}
