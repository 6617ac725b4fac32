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
