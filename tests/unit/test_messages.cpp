// The four message frames and their 245-character cut. Every expected text is written out here from the rules, byte for byte.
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

TEST(Messages, RemarqueEtAvertissementLaisserentLaSuite) {
    t_banc b;
    b.allouer();
    remarque(b.e, "fichier en coordonnées tablettes");
    avertissement(b.e, "la table \".AAT\" est vide");
    EXPECT_EQ(b.texte(), "\nRemarque : fichier en coordonnées tablettes\n"
                         "\nAttention : la table \".AAT\" est vide\n");
}

TEST(Messages, ErreurSystemeSortAvecLeStatut1) {
    t_banc b;
    b.allouer();
    EXPECT_EQ(sortie_attendue(b.e, [&] { erreur_systeme(b.e, "ouverture du fichier \"A.E00\""); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur système : ouverture du fichier \"A.E00\" impossible\n");
    EXPECT_EQ(b.e.t_ligne_lue, nullptr);  // fin has freed the buffers
}

TEST(Messages, ErreurDeTraitementSortAvecLeStatut1) {
    t_banc b;
    b.allouer();
    EXPECT_EQ(sortie_attendue(b.e, [&] { erreur_traitement(b.e, "fin de fichier atteinte"); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur de traitement : fin de fichier atteinte\n");
}

TEST(Messages, CadreCoupeA245Caracteres) {
    t_banc b;
    b.allouer();
    std::string long_texte(400, 'x');
    avertissement(b.e, "%s", long_texte.c_str());
    // "\nAttention : " is 13 characters: 232 x follow, and no closing line end.
    EXPECT_EQ(b.texte(), "\nAttention : " + std::string(232, 'x'));
    // Before the buffers exist (a failed allocation) the cut is the same.
    t_banc c;
    remarque(c.e, "%s", long_texte.c_str());
    EXPECT_EQ(c.texte(), "\nRemarque : " + std::string(233, 'x'));
}
