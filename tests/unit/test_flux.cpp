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

// Raw records: read whole across the edges of the pages kept in memory (each
// record compared with the bytes on disk), and a record cut short by the end
// of the file refused with the position and the end mark left as they were.
TEST(Flux, OctetsBrutsAuTraversDesPages) {
    std::string rep = repertoire_temporaire("flux-octets");
    constexpr size_t LONGUEUR = 30;  // not a divisor of the page size
    std::string octets;
    for (size_t i = 0; octets.size() < static_cast<size_t>(3 * t_flux::PAGE) + 7; ++i) {
        octets += static_cast<char>('A' + i % 26);
    }
    ecrire_fichier(rep + "b.bin", octets);
    t_flux *f = t_flux::ouvrir((rep + "b.bin").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    size_t entiers = octets.size() / LONGUEUR;
    char tampon[LONGUEUR];
    for (size_t k = 0; k < entiers; ++k) {
        ASSERT_TRUE(f->lire_octets(tampon, LONGUEUR)) << k;
        ASSERT_EQ(std::string(tampon, LONGUEUR), octets.substr(k * LONGUEUR, LONGUEUR)) << k;
    }
    int64_t ici = f->position();
    EXPECT_EQ(ici, static_cast<int64_t>(entiers * LONGUEUR));
    EXPECT_FALSE(f->lire_octets(tampon, LONGUEUR));  // fewer bytes than a record are left
    EXPECT_EQ(f->position(), ici);
    EXPECT_FALSE(f->e_fin());
    // Backwards, as the polygon writer reads arcs: the same bytes again.
    for (size_t k = entiers; k-- > 0;) {
        ASSERT_TRUE(f->aller_a(static_cast<int64_t>(k * LONGUEUR)));
        ASSERT_TRUE(f->lire_octets(tampon, LONGUEUR)) << k;
        ASSERT_EQ(std::string(tampon, LONGUEUR), octets.substr(k * LONGUEUR, LONGUEUR)) << k;
    }
    delete f;
}
