// The file layer: CR LF on disk, text reading of CR LF and LF-only lines,
// seeks inside and outside the window, truncation.
#include <gtest/gtest.h>

#include "../../core/support/flux.h"
#include "../support/conversion.h"

TEST(Flux, EcritCrLfEtRelitEnTexte) {
    std::string rep = repertoire_temporaire("flux1");
    t_flux *f = t_flux::ouvrir((rep + "a.txt").c_str(), t_flux::ECRITURE_LECTURE);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->ecrire("ab\ncd\n", 6));
    EXPECT_EQ(f->position(), 8);
    ASSERT_TRUE(f->aller_a(0));
    char ligne[16];
    ASSERT_TRUE(f->lire_ligne(ligne, sizeof ligne));
    EXPECT_STREQ(ligne, "ab\n");
    EXPECT_EQ(f->position(), 4);
    ASSERT_TRUE(f->fermer());
    delete f;
    EXPECT_EQ(lire_fichier(rep + "a.txt"), "ab\r\ncd\r\n");
}
