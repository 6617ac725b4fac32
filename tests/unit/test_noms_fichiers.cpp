// The overwrite question and the opening of the input. Every expected text is written out here from the rules, byte for byte.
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

// Plays scripted keys against the overwrite question and compares the screen text, the exit status
// and the bytes left in the file. A no, or keys that run out, ends the run with status 1, which
// sortie_attendue turns into a value; a yes simply returns to the caller. Either way the old file
// keeps its content. In each test allouer comes before the question is asked.
TEST(Question, AutresTouchesIgnoreesPuisOui) {
    t_banc b("x \r\nNo");  // N answers: the keys after it are never read
    std::string rep = repertoire_temporaire("env-question");
    b.allouer();
    ecrire_fichier(rep + "a.MIF", "ancien");
    std::string nom = rep + "a.MIF";
    EXPECT_EQ(sortie_attendue(b.e, [&] { demander_avant_d_effacer(b.e, nom.c_str()); }), 1);
    EXPECT_EQ(b.texte(), "\"" + nom + "\" existe déjà. Voulez-vous l'effacer (o/n) ? : non\n");
    EXPECT_EQ(lire_fichier(nom), "ancien");
}

TEST(Question, OuiLaisseLeFichierALaConversion) {
    // Both cases of the letter count as yes, and in "?o" the question mark is passed over without
    // any trace on the screen.
    for (const char *touches : {"o", "O", "?o"}) {
        t_banc b(touches);
        std::string rep = repertoire_temporaire("env-question-oui");
        b.allouer();
        std::string nom = rep + "a.MIF";
        ecrire_fichier(nom, "ancien");
        demander_avant_d_effacer(b.e, nom.c_str());
        EXPECT_EQ(b.texte(), "\"" + nom + "\" existe déjà. Voulez-vous l'effacer (o/n) ? : oui\n") << touches;
        // The question opens nothing for writing: the run empties the file
        // once all of its files are open.
        EXPECT_EQ(lire_fichier(nom), "ancien");
    }
}

TEST(Question, FinDeLEntreeVautNon) {
    // The end of the input is met at once, or after three keys that are no answer; if it did not
    // count as no, the wait for an answer would have no end.
    for (const char *touches : {"", "xyz"}) {
        t_banc b(touches);
        std::string rep = repertoire_temporaire("env-question-eof");
        b.allouer();
        std::string nom = rep + "a.MID";
        ecrire_fichier(nom, "1,2\r\n");
        EXPECT_EQ(sortie_attendue(b.e, [&] { demander_avant_d_effacer(b.e, nom.c_str()); }),
                  1);
        EXPECT_EQ(b.texte(), "\"" + nom + "\" existe déjà. Voulez-vous l'effacer (o/n) ? : non\n");
        EXPECT_EQ(lire_fichier(nom), "1,2\r\n");
    }
}

TEST(Question, FichierVideOuAbsentOuLectureSansQuestion) {
    t_banc b;  // no key at all: a question would answer no
    std::string rep = repertoire_temporaire("env-question-sans");
    b.allouer();
    std::string vide = rep + "vide.MIF", absent = rep + "absent.MID", lu = rep + "lu.E00";
    ecrire_fichier(vide, "");
    ecrire_fichier(lu, "EXP\n");
    demander_avant_d_effacer(b.e, vide.c_str());
    demander_avant_d_effacer(b.e, absent.c_str());
    // This file holds 4 bytes, so its size does not explain the silence: it is opened for reading
    // and nothing in it is at stake.
    ouvrir_fichier_test_ecriture(b.e, &b.e.s_arc_info, lu.c_str());
    EXPECT_EQ(b.texte(), "");
    // Looking for the missing output must not create it.
    EXPECT_FALSE(fichier_existe(absent));
    ASSERT_NE(b.e.s_arc_info, nullptr);
    EXPECT_EQ(lire_fichier(lu), "EXP\n");
}
