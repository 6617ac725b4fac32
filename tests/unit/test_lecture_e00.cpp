// The reading of E00 values: a single-precision point checked in one look.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../core/lecture/lecture_e00.h"
#include "../../core/support/fichiers.h"
#include "../support/banc.h"
#include "../support/conversion.h"

// The one-look check of a single-precision point accepts exactly what the
// rule of the format accepts, position by position: every byte value put
// at every position of a good point.
TEST(LectureE00, FormeDUnPointEnUnCoup) {
    auto permis = [](int position, unsigned char c) {  // 0-based within a value of 14
        bool chiffre = c >= '0' && c <= '9';
        switch (position) {
        case 0: return c == ' ' || c == '-';
        case 2: return c == '.';
        case 10: return c == 'E';
        case 11: return c == '-' || c == '+';
        default: return chiffre;
        }
    };
    const std::string bon = " 1.2345678E+03-9.8765432E-01";
    char point[TAILLE_POINT + 2] = {};
    std::memcpy(point, bon.c_str(), bon.size());
    EXPECT_TRUE(e_point_simple_valide(point));
    int refus = 0;
    for (int position = 0; position < LONGUEUR_POINT_SIMPLE; ++position) {
        for (int octet = 0; octet < 256; ++octet) {
            std::memcpy(point, bon.c_str(), bon.size());
            point[position] = static_cast<char>(octet);
            bool attendu = permis(position % 14, static_cast<unsigned char>(octet));
            ASSERT_EQ(e_point_simple_valide(point), attendu) << position << " " << octet;
            refus += attendu ? 0 : 1;
        }
    }
    EXPECT_GT(refus, 6000);
}

// The integer of a line's first ten columns, or the line refused as it was
// read; empty lines are passed over.
TEST(LectureE00, LigneEtSonEntier) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-entier");
    b.allouer();
    ecrire_fichier(rep + "a", "        12         3\n\n        -1\n  ARC 2\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    b.e.s_arc_info = f;
    EXPECT_EQ(lire_ligne_et_son_entier(b.e, f, TAILLE_LIGNE_LUE), 12);
    EXPECT_EQ(lire_ligne_et_son_entier(b.e, f, 30), -1);
    EXPECT_EQ(sortie_attendue(b.e, [&] { lire_ligne_et_son_entier(b.e, f, TAILLE_LIGNE_LUE); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur de traitement : ligne illisible dans le fichier ARC/INFO :\n  ARC 2\n\n");
}
