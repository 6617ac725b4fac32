// The file layer: CR LF on disk, text reading of CR LF and LF-only lines,
// seeks inside and outside the window, truncation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Lines written as raw bytes (ecrire_octets, CR LF already there), or put
// in place in the page (place, ecrits) where it has room, give the file that
// the same lines written as text give, across page edges and with a field
// filled in afterwards, as the MIF writers do; read back in place (voir)
// where a page holds them whole, they are those bytes.
TEST(Flux, OctetsEcritsCommeLeTexte) {
    std::string rep = repertoire_temporaire("flux-ecriture-brute");
    t_flux *texte = t_flux::ouvrir((rep + "t").c_str(), t_flux::ECRITURE_LECTURE);
    t_flux *brut = t_flux::ouvrir((rep + "b").c_str(), t_flux::ECRITURE_LECTURE);
    t_flux *sur_place = t_flux::ouvrir((rep + "p").c_str(), t_flux::ECRITURE_LECTURE);
    ASSERT_NE(texte, nullptr);
    ASSERT_NE(brut, nullptr);
    ASSERT_NE(sur_place, nullptr);
    int en_place = 0, a_cote = 0;
    auto poser = [&](const std::string &octets) {
        if (char *d = sur_place->place(octets.size())) {
            std::memcpy(d, octets.data(), octets.size());
            sur_place->ecrits(octets.size());
            ++en_place;
            return true;
        }
        ++a_cote;
        return sur_place->ecrire_octets(octets.data(), octets.size());
    };
    for (int i = 0; texte->position() < 3 * t_flux::PAGE + 100; ++i) {
        std::string ligne = std::string(static_cast<size_t>(1 + i % 45), static_cast<char>('a' + i % 26));
        int64_t champ = texte->position();
        ASSERT_TRUE(texte->ecrire("    \n", 5));
        ASSERT_TRUE(brut->ecrire_octets("    \r\n", 6));
        ASSERT_TRUE(poser("    \r\n"));
        ASSERT_TRUE(texte->ecrire((ligne + "\n").c_str(), ligne.size() + 1));
        ASSERT_TRUE(brut->ecrire_octets((ligne + "\r\n").c_str(), ligne.size() + 2));
        ASSERT_TRUE(poser(ligne + "\r\n"));
        if (i % 7 == 0) {  // the count field, filled in once the object is written
            ASSERT_TRUE(texte->aller_a(champ) && brut->aller_a(champ) && sur_place->aller_a(champ));
            ASSERT_TRUE(texte->ecrire("1234", 4));
            ASSERT_TRUE(brut->ecrire_octets("1234", 4));
            ASSERT_TRUE(poser("1234"));
            ASSERT_TRUE(texte->aller_a_la_fin() && brut->aller_a_la_fin() && sur_place->aller_a_la_fin());
        }
        ASSERT_EQ(texte->position(), brut->position());
        ASSERT_EQ(texte->position(), sur_place->position());
    }
    EXPECT_GT(en_place, 100);
    EXPECT_GT(a_cote, 0);  // the page edges were met
    // In place, the bytes read back: whole in a page, or refused there.
    char octet = 0;
    ASSERT_TRUE(sur_place->aller_a(0));
    ASSERT_TRUE(sur_place->lire_octets(&octet, 1));  // its page becomes the current one
    ASSERT_TRUE(sur_place->aller_a(0));
    const std::string attendu_debut = "1234\r\na\r\n";
    const char *vus = sur_place->voir(attendu_debut.size());
    ASSERT_NE(vus, nullptr);
    EXPECT_EQ(std::string(vus, attendu_debut.size()), attendu_debut);
    ASSERT_TRUE(sur_place->aller_a(t_flux::PAGE - 3));
    ASSERT_TRUE(sur_place->lire_octets(&octet, 1));
    ASSERT_TRUE(sur_place->aller_a(t_flux::PAGE - 3));
    EXPECT_EQ(sur_place->voir(6), nullptr);
    EXPECT_NE(sur_place->voir(3), nullptr);
    ASSERT_TRUE(texte->fermer());
    ASSERT_TRUE(brut->fermer());
    ASSERT_TRUE(sur_place->fermer());
    delete texte;
    delete brut;
    delete sur_place;
    std::string a = lire_fichier(rep + "t");
    EXPECT_GT(a.size(), static_cast<size_t>(3 * t_flux::PAGE));
    EXPECT_EQ(a, lire_fichier(rep + "b"));
    EXPECT_EQ(a, lire_fichier(rep + "p"));
}
