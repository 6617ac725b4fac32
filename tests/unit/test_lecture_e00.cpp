// The reading of E00 values: a single-precision point checked in one look.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../core/lecture/lecture_e00.h"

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
