// The work drive and the free-space warning. Every expected text is written out here from the rules, byte for byte.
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

TEST(EspaceTravail, LecteurDeTravail) {
    t_banc b;
    b.allouer();
    // No drive letters here: the file system of the input stands for the
    // work drive and is called C, whatever the name.
    for (const char *nom : {"roads.e00", "a:roads.e00", "/tmp/x/roads.e00", "Z:"}) {
        b.e.i_disque_de_travail = -1;
        determine_disque_de_travail(b.e, nom);
        EXPECT_EQ(b.e.i_disque_de_travail, 2) << nom;
    }
}

TEST(EspaceTravail, AvertissementDePlace) {
    t_banc b;
    std::string rep = repertoire_temporaire("espace-place");
    b.argument = rep + "roads.e00";
    b.e.t_ptr_argv_1 = b.argument.c_str();
    b.e.i_longueur_argv_1 = static_cast<int>(b.argument.size());
    b.allouer();
    std::snprintf(b.e.t_fichier_arc_info, static_cast<size_t>(b.e.i_longueur_argv_1) + 12, "%s", b.argument.c_str());
    b.e.i_disque_de_travail = 2;
    // An input that no disk can hold three times: 1 234 567 x 10^9 bytes.
    b.e.l_taille_fichier_arc_info = 1234567LL * 1000000000LL;
    teste_place_disque_necessaire(b.e, b.e.l_taille_fichier_arc_info, 3.0f);
    const std::string tete = "\nAttention : Peut-être pas assez de place sur disque C: pour le traitement.\n"
                             "   Il me faudrait environ 3800000000000000 octets, il n'y en a que ";
    std::string ecran = b.texte();
    ASSERT_EQ(ecran.substr(0, tete.size()), tete);
    std::string libre = ecran.substr(tete.size());
    ASSERT_GE(libre.size(), 3u);
    EXPECT_EQ(libre.substr(libre.size() - 2), ".\n");
    libre.resize(libre.size() - 2);
    EXPECT_EQ(libre.find_first_not_of("0123456789"), std::string::npos) << libre;
    // Points: factor 0.5, 617 283 x 10^9 shown as about 620 x 10^12.
    b.ecran.clear();
    teste_place_disque_necessaire(b.e, b.e.l_taille_fichier_arc_info, 0.5f);
    EXPECT_NE(b.texte().find("Il me faudrait environ 620000000000000 octets, il n'y en a que "), std::string::npos);
    // An input of nothing needs nothing: no warning.
    b.ecran.clear();
    b.e.l_taille_fichier_arc_info = 0;
    teste_place_disque_necessaire(b.e, b.e.l_taille_fichier_arc_info, 3.0f);
    EXPECT_EQ(b.texte(), "");
}
