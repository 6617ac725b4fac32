// The decimals of the bounds under double-precision points: read as
// written, compared exactly, and rounded outward to the digits of a .BND
// text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../core/ecriture/bornes.h"

namespace {

// A refused text is reported without ending the test: the caller still gets d and goes on to
// compare or round it.
t_decimal lu(const char *texte) {
    t_decimal d;
    EXPECT_TRUE(e_lire_decimal(texte, std::strlen(texte), d)) << texte;
    return d;
}

TEST(Bornes, DecimauxComparesCommeEcrits) {
    struct t_cas {
        const char *a, *b;
        // The exact result expected from i_comparer, -1, 0 or 1, not merely its sign.
        int ordre;
    };
    // The third pair lies about 1.9E-10 apart, less than the gap between neighbouring doubles at
    // that size (about 4.7E-10), so a comparison through double could call it equal.
    const t_cas CAS[] = {
        {" 6.26679940000000E+05", " 6.2667994E+05", 0},
        {" 6.26679939999999E+05", " 6.2667994E+05", -1},
        {" 2.68705647293983E+06", " 2.68705647293982981E+06", 1},
        {"-4.65000098765432E+06", "-4.65000098765431996E+06", -1},
        {" 0.00000000000000E+00", "-0.0", 0},
        {" 1.0E-05", " 9.9999999E-06", 1},
        {"-1.0E+02", " 1.0E-02", -1},
        {"100", " 1.00000000E+02", 0},
        {"0.05", " 5.0E-02", 0},
        {"-12.5", "-1.25E+01", 0},
    };
    for (const t_cas &c : CAS) {
        EXPECT_EQ(i_comparer(lu(c.a), lu(c.b)), c.ordre) << c.a << " " << c.b;
        // Swapping the operands must negate the result, and equal values must stay at 0.
        EXPECT_EQ(i_comparer(lu(c.b), lu(c.a)), -c.ordre) << c.b << " " << c.a;
    }
    // The long integer has 19 digits, one more than the 18 read successfully above.
    const char *const REFUSES[] = {"", "   ", "E+05", "1.2.3", "1,5", "1E", "0x10", "1234567890123456789", "1E+99999",
                                   " 6.2667994E+05x"};
    for (const char *texte : REFUSES) {
        t_decimal d;
        EXPECT_FALSE(e_lire_decimal(texte, std::strlen(texte), d)) << '"' << texte << '"';
    }
}

TEST(Bornes, ArrondiVersLExterieur) {
    struct t_cas {
        const char *valeur;
        // Significant digits in all, one of them before the point: 8 leaves seven decimals.
        int chiffres;
        // True rounds towards plus infinity, not away from zero: -4.65000098765432E+06 gives
        // -4.6500009E+06 upwards and -4.6500010E+06 downwards.
        bool vers_le_haut;
        const char *texte;
    };
    const t_cas CAS[] = {
        {" 6.26679939999999E+05", 8, false, " 6.2667993E+05"},
        {" 6.26679939999999E+05", 8, true, " 6.2667994E+05"},
        {" 7.58225080000001E+05", 8, true, " 7.5822509E+05"},
        {" 7.58225080000001E+05", 8, false, " 7.5822508E+05"},
        {"-4.65000098765432E+06", 8, false, "-4.6500010E+06"},
        {"-4.65000098765432E+06", 8, true, "-4.6500009E+06"},
        {" 9.99999999000000E+05", 8, true, " 1.0000000E+06"},
        {"-9.99999999000000E+05", 8, false, "-1.0000000E+06"},
        {" 7.58225000000000E+05", 8, true, " 7.5822500E+05"},
        {" 2.68705647293983E+06", 18, true, " 2.68705647293983000E+06"},
        {" 1.5E-07", 8, false, " 1.5000000E-07"},
        {" 0.00000000000000E+00", 8, true, " 0.0000000E+00"},
    };
    for (const t_cas &c : CAS) {
        EXPECT_EQ(arrondi_vers_l_exterieur(lu(c.valeur), c.chiffres, c.vers_le_haut), c.texte) << c.valeur;
    }
}

}  // namespace
