// E00 lines: whatever its length, a line reads as its first 80 characters
// without the blanks that end it; what lies past column 80 goes by, and
// whether it held text is known once the line end is read. Pieces of fixed
// width read from a padded line are those of the unpadded line, and the
// start of the line just read is where a step back lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/support/flux.h"
#include "../support/conversion.h"

namespace {

struct t_ligne_vue {
    std::string texte;
    bool apres_80;
};

// Every line of the bytes, read as E00 lines with a buffer of 82 bytes.
std::vector<t_ligne_vue> lignes_e00(const std::string &nom, const std::string &octets) {
    std::string rep = repertoire_temporaire(nom);
    ecrire_fichier(rep + "a", octets);
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    EXPECT_NE(f, nullptr);
    std::vector<t_ligne_vue> vues;
    if (f == nullptr) return vues;
    f->lignes_e00();
    char t[82];
    while (f->lire_ligne(t, sizeof t)) vues.push_back({t, f->e_texte_apres_colonne_80()});
    delete f;
    return vues;
}

}  // namespace

TEST(LignesE00, LignesVuesSur80Colonnes) {
    const std::string x80(80, 'x');
    struct t_cas {
        std::string octets;
        std::vector<t_ligne_vue> attendu;
    } cas[] = {
        {"ab  \r\ncd\n", {{"ab\n", false}, {"cd\n", false}}},
        {"   \r\n  1  2  \n", {{"\n", false}, {"  1  2\n", false}}},
        {x80 + "\r\n", {{x80 + "\n", false}}},
        {x80 + std::string(300, ' ') + "\r\nfin\r\n", {{x80 + "\n", false}, {"fin\n", false}}},
        {x80 + "    y\r\nfin\n", {{x80 + "\n", true}, {"fin\n", false}}},
        {"ab" + std::string(90, ' ') + "y\nfin\n", {{"ab\n", true}, {"fin\n", false}}},
        {std::string(200000, 'z') + "\r\n" + "fin\r\n", {{std::string(80, 'z') + "\n", true}, {"fin\n", false}}},
        {"a\rb  \r\n", {{"a\rb\n", false}}},
    };
    int k = 0;
    for (const t_cas &c : cas) {
        std::vector<t_ligne_vue> vues = lignes_e00("e00-" + std::to_string(k++), c.octets);
        ASSERT_EQ(vues.size(), c.attendu.size()) << c.octets.substr(0, 100);
        for (size_t i = 0; i < vues.size(); ++i) {
            EXPECT_EQ(vues[i].texte, c.attendu[i].texte) << c.octets.substr(0, 100);
            EXPECT_EQ(vues[i].apres_80, c.attendu[i].apres_80) << c.octets.substr(0, 100);
        }
    }
}

// Points of 28 characters, a peek at the line end after each, as the arc
// work files read them: a line padded with blanks reads as the short one.
TEST(LignesE00, PiecesDUneLigneRembourree) {
    const std::string p1 = " 2.0000000E+05 1.2000000E+06", p2 = " 2.5000000E+05 1.2000000E+06";
    for (const std::string &fin : {std::string("\r\n"), std::string(60, ' ') + "\r\n"}) {
        std::string rep = repertoire_temporaire("e00-pieces");
        ecrire_fichier(rep + "a", p1 + p2 + fin + p1 + fin + "suite\r\n");
        t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
        ASSERT_NE(f, nullptr);
        f->lignes_e00();
        char t[82];
        std::vector<std::string> lus;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(f->lire_ligne(t, 29));
            lus.emplace_back(t);
            int64_t ici = f->position();
            if (f->lire_caractere() != '\n') f->aller_a(ici);
        }
        EXPECT_EQ(lus, (std::vector<std::string>{p1, p2, p1}));
        ASSERT_TRUE(f->lire_ligne(t, sizeof t));
        EXPECT_STREQ(t, "suite\n");
        delete f;
    }
}

// The line just read starts where it starts on disk, however long it was:
// a seek there reads it again; its raw bytes can be copied for a message.
TEST(LignesE00, DebutDeLaLigneLue) {
    std::string rep = repertoire_temporaire("e00-debut");
    std::string longue = "EXP  0 " + std::string(5000, 'd') + "/W.E00";
    ecrire_fichier(rep + "a", "x\r\n" + longue + "\r\nARC  2\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    f->lignes_e00();
    char t[82];
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_EQ(f->debut_ligne_lue(), 3);
    EXPECT_FALSE(f->e_fin_lf_seul());
    EXPECT_TRUE(f->e_texte_apres_colonne_80());
    char brut[246];
    EXPECT_EQ(f->copier_ligne_brute(f->debut_ligne_lue(), brut, sizeof brut), 245u);
    EXPECT_EQ(std::string(brut), longue.substr(0, 245));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "ARC  2\n");
    EXPECT_TRUE(f->e_fin_lf_seul());
    EXPECT_FALSE(f->e_texte_apres_colonne_80());
    ASSERT_TRUE(f->aller_a(3));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_EQ(std::string(t), longue.substr(0, 80) + "\n");
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "ARC  2\n");
    delete f;
}
