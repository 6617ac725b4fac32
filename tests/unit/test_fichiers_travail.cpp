// The heads of the work files. Every expected text is written out here from the rules, byte for byte.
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

// Opens two empty work files, lets messages_dans_fichiers_travail write a head in each, then
// checks the recorded lengths, the stream positions and the bytes on disk. The three must agree,
// in bytes and not in source characters.
TEST(FichiersTravail, TetesDesFichiersDeTravail) {
    t_banc b;
    std::string rep = repertoire_temporaire("espace-tetes");
    b.allouer();
    b.e.arcs_tmp.s_flux = t_flux::ouvrir((rep + "TMP1.$$$").c_str(), t_flux::ECRITURE_LECTURE);
    b.e.idx_arcs.s_flux = t_flux::ouvrir((rep + "TMP2.$$$").c_str(), t_flux::ECRITURE_LECTURE);
    messages_dans_fichiers_travail(b.e);
    // The first head is two lines of 59 and 49 bytes, each with its CR LF and one byte per
    // accented letter: 108. The second is 20 characters and a CR LF: 22.
    EXPECT_EQ(b.e.i_longueur_msg_arcs_tmp, 108);
    EXPECT_EQ(b.e.i_longueur_msg_idx_arcs, 22);
    // Both streams started at 0, so each now stands just after its head, where the next write
    // would go.
    EXPECT_EQ(b.e.arcs_tmp.s_flux->position(), 108);
    EXPECT_EQ(b.e.idx_arcs.s_flux->position(), 22);
    // Closed before the files are read back by name, since a stream may still hold written bytes
    // in memory.
    FCLOSE(b.e, &b.e.arcs_tmp.s_flux);
    FCLOSE(b.e, &b.e.idx_arcs.s_flux);
    // Code page 850: à 0x85, é 0x82, ê 0x88.
    EXPECT_EQ(lire_fichier(rep + "TMP1.$$$"),
              "Si vous arrivez \x85 comprendre quelque chose, pr\x82venez-moi.\r\n"
              "J'ai moi-m\x88me du mal \x85 savoir ce que j'ai fait.\r\n");
    EXPECT_EQ(lire_fichier(rep + "TMP2.$$$"), "Alors, on espionne ?\r\n");
}
