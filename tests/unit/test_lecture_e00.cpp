// The reading of E00 values: a single-precision point checked in one look.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../core/lecture/lecture_e00.h"
#include "../../core/lecture/points_simples.h"
#include "../../core/support/fichiers.h"
#include "../support/banc.h"
#include "../support/conversion.h"

// The one-look checks of a single-precision point and of a line of two
// accept exactly what the rule of the format accepts, position by
// position: every byte value put at every position of a good line; each
// reads only its own characters (the buffer ends with the line).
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
    // A line of two points, looked at as one point, as the other, and whole.
    const std::string bon = " 1.2345678E+03-9.8765432E-01-1.0000000E+00 9.9999999E-99";
    char ligne[2 * LONGUEUR_POINT_SIMPLE] = {};
    std::memcpy(ligne, bon.c_str(), bon.size());
    EXPECT_TRUE(e_point_simple_valide(ligne));
    EXPECT_TRUE(e_point_simple_valide(ligne + LONGUEUR_POINT_SIMPLE));
    EXPECT_TRUE(e_deux_points_simples_valides(ligne));
    int refus = 0;
    for (int position = 0; position < 2 * LONGUEUR_POINT_SIMPLE; ++position) {
        for (int octet = 0; octet < 256; ++octet) {
            std::memcpy(ligne, bon.c_str(), bon.size());
            ligne[position] = static_cast<char>(octet);
            bool attendu = permis(position % 14, static_cast<unsigned char>(octet));
            bool premier = position < LONGUEUR_POINT_SIMPLE;
            ASSERT_EQ(e_point_simple_valide(ligne), premier ? attendu : true) << position << " " << octet;
            ASSERT_EQ(e_point_simple_valide(ligne + LONGUEUR_POINT_SIMPLE), premier ? true : attendu)
                << position << " " << octet;
            ASSERT_EQ(e_deux_points_simples_valides(ligne), attendu) << position << " " << octet;
            refus += attendu ? 0 : 1;
        }
    }
    EXPECT_GT(refus, 12000);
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
