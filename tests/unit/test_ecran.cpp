// The screen wrappers: a screen that cannot be written ends the run. Every expected text is written out here from the rules, byte for byte.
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

TEST(Ecran, EcranImpossibleFinitLaCourse) {
    std::string ecran;
    auto *faux = new t_terminal_factice(true);
    faux->rediriger(&ecran);
    faux->faire_echouer();
    t_sortie_console sortie(faux, t_page_de_code::UTF8);
    t_etat e;
    e.sortie = &sortie;
    EXPECT_EQ(sortie_attendue(e, [&] { FPRINTF_STDOUT(e, "Usage :\n"); }), 1);
}

// The counts of the MIF phase on a pipe: the log holds the final screen,
// each count in place behind its legend, whatever the width the counts grow
// to and whichever row was written last; then the text that follows goes on
// below the last row written. Each case: objects, an open one every k (0:
// none), what follows the phase.
TEST(Ecran, ComptesSurUnTubeCommeLEcranFinal) {
    struct t_cas {
        int objets;
        int ouvert_tous_les;
        const char *suite;
    };
    const t_cas cas[] = {{3, 0, "\n"}, {1, 1, "fin\n"}, {12000, 1000, "\nfin\n"}, {10001, 3, "\n\nfin"}};
    auto rang = [](const std::string &legende, long valeur) {
        std::string r = "   " + legende;
        r += std::string(38 - r.size(), ' ') + ":";
        std::string v = std::to_string(valeur);
        return r + " " + std::string(v.size() < 4 ? 4 - v.size() : 0, ' ') + v;
    };
    for (const t_cas &c : cas) {
        std::string ecran;
        auto *faux = new t_terminal_factice(false);
        faux->rediriger(&ecran);
        {
            t_sortie_console sortie(faux, t_page_de_code::UTF8);
            const char *legende = "Création du  fichier  x.MIF           :\n\n";
            ASSERT_TRUE(sortie.legende(legende, "Création du  fichier  x.MIF :", 0));
            int ouverts = 0;
            for (int i = 1; i <= c.objets; ++i) {
                ASSERT_TRUE(sortie.pourcentage(i * 100 / c.objets, false));
                ASSERT_TRUE(sortie.compte(t_rang_de_compte::OBJETS, "Nombre de polygones", i));
                // The open ones counted when one more is found: the cursor
                // then mostly stands on the row above the last one written.
                if (c.ouvert_tous_les > 0 && i % c.ouvert_tous_les == 0) {
                    ASSERT_TRUE(sortie.compte(t_rang_de_compte::OUVERTS, "Nombre d'ouverts", ++ouverts));
                }
            }
            ASSERT_TRUE(sortie.texte(c.suite));
            sortie.terminer();
            std::string suite = c.suite;
            std::string attendu = "Création du  fichier  x.MIF           :  100 %\n" + rang("Nombre de polygones", c.objets);
            if (ouverts > 0) attendu += "\n" + rang("Nombre d'ouverts", ouverts);
            attendu += suite + (suite.back() == '\n' ? "" : "\n");
            EXPECT_EQ(ecran, attendu) << c.objets;
        }
    }
}
