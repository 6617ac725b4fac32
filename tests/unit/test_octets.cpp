// The byte scanners: each search finds what a plain byte-by-byte look finds,
// for every length, every place of the byte looked for and every alignment,
// and never takes a byte past its end for one within it.
#include <gtest/gtest.h>

#include <string>

#include "../../core/support/octets.h"

namespace {

// The first byte of [debut, fin) that is one of the wanted ones, or fin.
const char *premier(const char *debut, const char *fin, const std::string &voulus) {
    for (const char *q = debut; q < fin; ++q) {
        if (voulus.find(*q) != std::string::npos) return q;
    }
    return fin;
}

}  // namespace

// Lengths 0 to 70 from each of 16 alignments; no line end, or a CR, a LF or
// a CR LF at each place; the bytes after the end full of line ends (the
// searches that may read past their end must not take them).
TEST(Octets, RecherchesDesFinsDeLigne) {
    const std::string marques[] = {"", "\r", "\n", "\r\n"};
    char tampon[160];
    int cas = 0;
    for (int decalage = 0; decalage < 16; ++decalage) {
        for (int n = 0; n <= 70; ++n) {
            for (const std::string &marque : marques) {
                for (int ici = 0; ici <= (marque.empty() ? 0 : n - 1); ++ici) {
                    char *debut = tampon + decalage;
                    for (char &c : tampon) c = '\n';
                    for (int i = 0; i < n; ++i) debut[i] = static_cast<char>('a' + (i * 7) % 26);
                    for (size_t k = 0; k < marque.size() && ici + static_cast<int>(k) < n; ++k) {
                        debut[ici + static_cast<int>(k)] = marque[k];
                    }
                    const char *fin = debut + n;
                    ASSERT_EQ(jusqu_a_une_fin_de_ligne(debut, fin), premier(debut, fin, "\r\n")) << n << " " << ici;
                    ASSERT_EQ(jusqu_a_une_fin_de_ligne_lisible(debut, fin, fin + 16), premier(debut, fin, "\r\n"))
                        << n << " " << ici;
                    ASSERT_EQ(jusqu_a_un_lf(debut, fin), premier(debut, fin, "\n")) << n << " " << ici;
                    ASSERT_EQ(e_fin_de_ligne_dans(debut, static_cast<size_t>(n)), premier(debut, fin, "\r\n") != fin)
                        << n << " " << ici;
                    ++cas;
                }
            }
        }
    }
    EXPECT_GT(cas, 10000);
}

// Every length of copy from 0 to 80 bytes, between places of any alignment:
// the bytes copied and not one more.
TEST(Octets, CopiesCourtes) {
    char source[100];
    for (int i = 0; i < 100; ++i) source[i] = static_cast<char>(i + 1);
    for (int decalage = 0; decalage < 8; ++decalage) {
        for (size_t n = 0; n <= 80; ++n) {
            char destination[100] = {};
            copier_octets(destination + decalage, source + 3, n);
            for (int i = 0; i < 100; ++i) {
                bool dedans = i >= decalage && i < decalage + static_cast<int>(n);
                ASSERT_EQ(destination[i], dedans ? source[3 + i - decalage] : 0) << n << " " << i;
            }
        }
    }
}
