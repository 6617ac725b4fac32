// Texts and integers: the 245-byte cut, capitals, the integers read from texts, the free-space figure. Every expected text is written out here from the rules, byte for byte.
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

TEST(Composer, CoupeA245Octets) {
    char t[TAILLE_MESSAGE + 8];
    std::memset(t, '#', sizeof t);
    std::string long_texte(10000, 'a');
    composer(t, "<%s>", long_texte.c_str());
    EXPECT_EQ(std::strlen(t), 245u);
    EXPECT_EQ(t[0], '<');
    EXPECT_EQ(t[246], '#');  // nothing written past the 246 bytes
    composer(t, "%s", std::string(245, 'b').c_str());
    EXPECT_EQ(std::string(t), std::string(245, 'b'));
    composer(t, "%s", std::string(246, 'b').c_str());
    EXPECT_EQ(std::string(t), std::string(245, 'b'));
    composer(t, "court %d", 12);
    EXPECT_STREQ(t, "court 12");
}

TEST(Composer, NeCoupePasUnCaractere) {
    char t[TAILLE_MESSAGE];
    // é (2 bytes) at bytes 244-245: left out whole.
    composer(t, "%s", (std::string(244, 'a') + "é" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(244, 'a'));
    // é at bytes 243-244: fits, kept.
    composer(t, "%s", (std::string(243, 'a') + "é" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(243, 'a') + "é");
    // A 3-byte character (€) at bytes 243-245: left out.
    composer(t, "%s", (std::string(243, 'a') + "€" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(243, 'a'));
    // A 3-byte character at bytes 242-244: kept.
    composer(t, "%s", (std::string(242, 'a') + "€" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(242, 'a') + "€");
}

TEST(Textes, MiseEnMajuscules) {
    char t[] = "abc-déf9z";
    mise_en_majuscules(t, 0);
    EXPECT_STREQ(t, "abc-déf9z");
    mise_en_majuscules(t, 2);
    EXPECT_STREQ(t, "ABc-déf9z");
    mise_en_majuscules(t, static_cast<int64_t>(std::strlen(t)));
    EXPECT_STREQ(t, "ABC-DéF9Z");  // accented letters stay as they are
}

TEST(Textes, ArrondiSuperieur) {
    struct {
        int64_t n;
        int64_t attendu;
    } cas[] = {
        {3703701, 3800000}, {617283, 620000}, {1200000, 1200000}, {95, 95},
        {100, 100},         {101, 110},       {1001, 1010},       {1200012, 1200000},
        {1, 1},             {199, 200},       {3703701000000000LL, 3800000000000000LL},
    };
    for (const auto &c : cas) EXPECT_EQ(l_arrondi_superieur(c.n, 2), c.attendu) << c.n;
}

TEST(Textes, LireEntier) {
    bool lu = false;
    EXPECT_EQ(lire_entier("         7        12", 0, 10, lu), 7);
    EXPECT_TRUE(lu);
    EXPECT_EQ(lire_entier("         7        12", 10, 10, lu), 12);
    EXPECT_TRUE(lu);
    EXPECT_EQ(lire_entier("-123456", 0, 3, lu), -12);  // the sign counts in the width
    EXPECT_TRUE(lu);
    EXPECT_EQ(lire_entier("+5", 0, 10, lu), 5);
    EXPECT_EQ(lire_entier("  42abc", 0, 10, lu), 42);
    EXPECT_EQ(lire_entier("abc", 0, 10, lu), 0);
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("   -", 0, 10, lu), 0);
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("12", 5, 10, lu), 0);  // beyond the text
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("12", 2, 10, lu), 0);  // at its end
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("99999999999999999999", 0, 30, lu), 2147483647L);
    EXPECT_EQ(lire_entier("-99999999999999999999", 0, 30, lu), -2147483647L);
}
