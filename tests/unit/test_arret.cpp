// The user stop and the clean exit. Every expected text is written out here from the rules, byte for byte.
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

TEST(Arret, UnArretEnAttenteEstPrisALaProchaineOperationGardee) {
    t_banc b;
    b.allouer();
    g_arret_demande = 1;
    EXPECT_EQ(sortie_attendue(b.e, [&] { FPRINTF_STDOUT(b.e, "jamais écrit"); }), 1);
    EXPECT_EQ(b.texte(), "\nArrêt du programme par l'utilisateur\n");
    EXPECT_EQ(g_arret_demande, 0);
}

TEST(Arret, IgnorePendantLaSortiePropre) {
    // A stop that comes once the error is said (here with its own text) is
    // not taken: the clean exit runs fin silently, which looks for no stop.
    t_banc b;
    b.allouer();
    EXPECT_EQ(sortie_attendue(b.e, [&] {
                  avertissement(b.e, "la table \".AAT\" est vide");
                  g_arret_demande = 1;
                  erreur_traitement(b.e, "fin de fichier atteinte");
              }),
              1);
    EXPECT_EQ(b.texte(), "\nAttention : la table \".AAT\" est vide\n"
                         "\nErreur de traitement : fin de fichier atteinte\n");
    EXPECT_EQ(g_arret_demande, 1);
    EXPECT_EQ(b.e.t_ligne_lue, nullptr);
}
