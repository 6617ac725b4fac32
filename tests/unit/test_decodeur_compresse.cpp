// The decoder of compressed E00 text: each code, the packed numbers and
// their odd forms, the text cut anywhere on either side, the line ends as
// places to start again, and every fault with the physical line it is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../core/support/decodeur_compresse.h"
#include "../support/texte_compresse.h"

namespace {

struct t_resultat {
    std::string texte;
    t_decodeur_compresse::t_faute faute;
    int64_t ligne;  // physical lines passed before the fault (or the end)
};

// Decodes the whole text, the input given by pieces of `morceau` bytes and
// the output taken into a room of `place` bytes, then ends it.
t_resultat decoder_tout(const std::string &compresse, size_t morceau = 1 << 20, size_t place = 1 << 16) {
    t_decodeur_compresse d;
    d.repartir();
    std::string texte;
    std::vector<char> tampon(place);
    size_t i = 0;
    int tours = 0;
    while (d.faute() == t_decodeur_compresse::AUCUNE && (i < compresse.size() || d.e_en_attente())) {
        size_t n = std::min(morceau, compresse.size() - i);
        size_t pris = 0;
        size_t k = d.decoder(compresse.data() + i, n, pris, tampon.data(), place, false);
        texte.append(tampon.data(), k);
        i += pris;
        if (++tours > 10000000) break;  // no progress: the loop below fails the test
    }
    while (d.faute() == t_decodeur_compresse::AUCUNE) {
        size_t k = d.finir(tampon.data(), place);
        texte.append(tampon.data(), k);
        if (!d.e_en_attente()) break;
    }
    return {texte, d.faute(), d.fins_physiques()};
}

// The first physical lines of a real FULL export after its header, and what
// they stand for.
const std::string EXEMPLE =
    "ARC  2~}~ )1~ )9~ )1~ )2~ '437~ '175~ )3~} ~1x@/*\" ~1kM-W\" ~1x?ch\" ~1kM@!\"~} ~1x\r\n"
    "?)}%\" ~1kM<$\"~}~ )2~ )9~ )1~ )2~ '438~ '437~ )2~} ~1x@/*\" ~1kM-W\" ~1x?)}%\" ~1kM<\r\n"
    "$\"~}";
const std::string EXEMPLE_DECODE =
    "ARC  2\n"
    "         1         9         1         2       437       175         3\n"
    " 8.7311409E+01 7.4441254E+01 8.7306671E+01 7.4443100E+01\n"
    " 8.7300896E+01 7.4442703E+01\n"
    "         2         9         1         2       438       437         2\n"
    " 8.7311409E+01 7.4441254E+01 8.7300896E+01 7.4442703E+01\n";

using F = t_decodeur_compresse;

// Faulty texts, each with its fault and the text given before it.
struct t_cas_faute {
    std::string compresse;
    F::t_faute faute;
    std::string avant;
};
const t_cas_faute FAUTES[] = {
    {"ab~}c~{", F::CODE_INCONNU, "ab\nc"},
    {"ab~|", F::CODE_INCONNU, "ab"},
    {std::string("~\x01", 2), F::CODE_INCONNU, ""},
    {"~\x7f", F::CODE_INCONNU, ""},
    {"x~ q", F::BLANCS_ILLISIBLES, "x"},          // 81 blanks: past the widest run
    {"x~  y", F::BLANCS_ILLISIBLES, "x"},
    {"~1x}*", F::NOMBRE_ILLISIBLE, ""},            // "}" then no high pair
    {"~1x\x7f", F::NOMBRE_ILLISIBLE, ""},
    {"~1! ", F::NOMBRE_ILLISIBLE, ""},            // an exponent and a digit before the point: 2 digits are too few
    {"~1 ", F::NOMBRE_ILLISIBLE, ""},             // no digit
    {"~N\"~}", F::NOMBRE_ILLISIBLE, ""},          // odd count whose padding is not a zero
    {"~/!!! ", F::NOMBRE_ILLISIBLE, ""},          // 14 digits before the point of 6
    {"~!" + std::string(40, '!') + " ", F::AUCUNE, std::string(80, '0') + " "},
    {"~!" + std::string(41, '!') + " ", F::NOMBRE_TROP_LONG, ""},
    {std::string("ab\0c", 4), F::OCTET_NUL, "ab"},
    {std::string("~1x\0", 4), F::OCTET_NUL, ""},
    {std::string("~\0", 2), F::OCTET_NUL, ""},
    {std::string("~1x@/*\"~\0", 9), F::OCTET_NUL, "8.7311409E+01"},  // after the "~" that closes a number
    {"~1x@/*\"~\x1a", F::CTRL_Z, "8.7311409E+01"},
    {"~1x@/*\"~ q", F::BLANCS_ILLISIBLES, "8.7311409E+01"},
    {"EOS~}\x1a", F::CTRL_Z, "EOS\n"},
    {"EOS~}\r\n\x1a", F::CTRL_Z, "EOS\n"},
};

}  // namespace

TEST(DecodeurCompresse, CodesEtNombres) {
    struct t_cas {
        std::string compresse;
        std::string texte;
    } cas[] = {
        {"EOS~}", "EOS\n"},
        {"~}~}", "\n\n"},                               // empty lines
        {"a~ #b~ pc", "a   b" + std::string(80, ' ') + "c"},
        {"~ !x~ \"y", " x  y"},                           // runs of one and two are codes too
        {"~~~}", "~\n"},                                 // the line "~" of a PRJ section
        {"~-12-34}", "-12-34}"},                          // "~-" and a plain "}"
        {"~1x@/*\"", "8.7311409E+01"},
        {"~^$<d!!!!!S", "0.32767000000000E+05"},          // odd count, the padding dropped; leading zero kept
        {"GRS~!4q", "GRS1980"},                           // no point, no exponent
        {"~!&+?uC!!", "05103084340000"},                  // leading zero and trailing zeros kept
        {"~@0&~abc", "1.5E-05abc"},                       // closed by "~": the next character is text
        {"~@0&~1bc", "1.5E-051bc"},                       // even a digit
        {"-~1$<d!&~-~1$<d!&", "-0.3276700E+05-0.3276700E+05"},
        {"~1x@/*\"~~~}", "8.7311409E+01~\n"},
        {"~1x@/*\"~ #x", "8.7311409E+01   x"},            // a blank run after a number
        {"~1x@/*\" ~1kM-W\"~}", "8.7311409E+01 7.4441254E+01\n"},
        {"~1x}%\"", "8.796E+01"},                         // "}%" is the pair 96
        {"~1}(}!", "9.9E+92"},                            // the highest pairs, 99 and 92
        {"~$!!~}", "000.0\n"},                           // three digits before the point
        {"~--CYo{-C", "--CYo{-C"},                        // twelve digits before the point: read as text
        {"~N-?", "123"},                                  // odd: 3 digits and the padding; "-" as a pair
    };
    for (const t_cas &c : cas) {
        t_resultat r = decoder_tout(c.compresse);
        EXPECT_EQ(r.faute, t_decodeur_compresse::AUCUNE) << c.compresse;
        EXPECT_EQ(r.texte, c.texte) << c.compresse;
    }
}

// Physical line ends fall anywhere and mean nothing; the text comes out the
// same whatever the pieces the input and the output are given by.
TEST(DecodeurCompresse, CoupesPartout) {
    ASSERT_EQ(decoder_tout(EXEMPLE).texte, EXEMPLE_DECODE);
    for (size_t morceau : {1, 2, 3, 7, 80, 82}) {
        for (size_t place : {1, 2, 5, 13, 64}) {
            t_resultat r = decoder_tout(EXEMPLE, morceau, place);
            ASSERT_EQ(r.faute, t_decodeur_compresse::AUCUNE) << morceau << " " << place;
            ASSERT_EQ(r.texte, EXEMPLE_DECODE) << morceau << " " << place;
        }
    }
    // A line end put between every two bytes, and CR LF after a "~", after
    // "~ ", after the "}" of a high pair.
    std::string eclate;
    for (char c : EXEMPLE) {
        if (c == '\r' || c == '\n') continue;
        eclate += c;
        eclate += "\r\n";
    }
    EXPECT_EQ(decoder_tout(eclate).texte, EXEMPLE_DECODE);
    EXPECT_EQ(decoder_tout(eclate).ligne, static_cast<int64_t>(eclate.size() / 3));
}

// A line end stops the decoder when asked: what it took is then where the
// next line starts, and starting again there (as after a seek) gives the
// rest of the text.
TEST(DecodeurCompresse, FinsDeLigneOuRepartir) {
    t_decodeur_compresse d;
    d.repartir();
    char tampon[256];
    std::vector<size_t> debuts;
    std::string lignes;
    size_t i = 0;
    while (i < EXEMPLE.size()) {
        size_t pris = 0;
        size_t k = d.decoder(EXEMPLE.data() + i, EXEMPLE.size() - i, pris, tampon, sizeof tampon, true);
        ASSERT_GT(pris, 0u);
        i += pris;
        ASSERT_TRUE(k > 0 && tampon[k - 1] == '\n');
        ASSERT_TRUE(d.e_sans_etat());
        lignes.append(tampon, k);
        debuts.push_back(i);
    }
    EXPECT_EQ(lignes, EXEMPLE_DECODE);
    ASSERT_EQ(debuts.size(), 6u);
    for (size_t n = 0; n < debuts.size(); ++n) {
        size_t fin = 0;
        for (size_t m = 0; m <= n; ++m) fin = EXEMPLE_DECODE.find('\n', fin) + 1;
        EXPECT_EQ(decoder_tout(EXEMPLE.substr(debuts[n])).texte, EXEMPLE_DECODE.substr(fin)) << n;
    }
}

// The end: an open line is given as it stands, an open number written out;
// a stream cut inside a code or a pair is a fault.
TEST(DecodeurCompresse, LaFin) {
    EXPECT_EQ(decoder_tout("EOS").texte, "EOS");
    t_resultat nombre = decoder_tout("~1x?)\r\n}%\"\r\n ~1}$u\r\n");
    EXPECT_EQ(nombre.faute, t_decodeur_compresse::AUCUNE);
    EXPECT_EQ(nombre.texte, "8.7300896E+01 9.5E+84");
    for (const char *coupe : {"ab~", "ab~\r\n", "ab~ ", "~1x}", "~1x@~", "~1x@~\r\n"}) {
        t_resultat r = decoder_tout(coupe);
        EXPECT_EQ(r.faute, t_decodeur_compresse::COUPE_DANS_UN_CODE) << coupe;
    }
}

// Each fault stops the decoder at the faulty byte, with the text before it
// given and the physical line it stands on known.
TEST(DecodeurCompresse, Fautes) {
    const auto &cas = FAUTES;
    for (const t_cas_faute &c : cas) {
        for (size_t morceau : {size_t{1}, size_t{1000}}) {
            t_resultat r = decoder_tout(c.compresse, morceau);
            EXPECT_EQ(r.faute, c.faute) << c.compresse << " " << morceau;
            EXPECT_EQ(r.texte, c.avant) << c.compresse << " " << morceau;
        }
        if (c.faute != F::AUCUNE) EXPECT_STRNE(F::texte_de_la_faute(c.faute), "");
    }
    // The physical line of the fault: the LF bytes before it.
    EXPECT_EQ(decoder_tout("ARC  2~}\r\nab~ )1\r\nx~\r\n{").ligne, 3);
    EXPECT_EQ(decoder_tout("ARC  2~}\nab\n~1x\n}*").ligne, 3);
    // Nothing more is decoded after a fault, until the decoder starts again.
    t_decodeur_compresse d;
    d.repartir();
    char tampon[16];
    size_t pris = 0;
    d.decoder("~{ab", 4, pris, tampon, sizeof tampon, false);
    EXPECT_EQ(pris, 1u);
    EXPECT_EQ(d.decoder("ab", 2, pris, tampon, sizeof tampon, false), 0u);
    EXPECT_EQ(pris, 0u);
    d.repartir();
    EXPECT_EQ(d.decoder("ab", 2, pris, tampon, sizeof tampon, false), 2u);
    EXPECT_EQ(d.faute(), t_decodeur_compresse::AUCUNE);
}

// The last bytes of a long text, for a message.
std::string fin_de(const std::string &texte) { return texte.substr(texte.size() > 60 ? texte.size() - 60 : 0); }

// A long text, decoded at once (whole codes taken in one step while the
// input and the room go on far enough) or by pieces of one byte (every code
// by the steps of the states), gives the same lines; each fault put in it
// after a line end stops both at the same byte, after the same text, on the
// same physical line.
TEST(DecodeurCompresse, LongTexteAUnTraitOuPasAPas) {
    for (unsigned graine : {1u, 2u, 3u}) {
        t_texte_compresse t = texte_compresse(graine, 2000);
        std::string clair;
        for (const std::string &ligne : t.lignes) clair += ligne + "\n";
        for (auto [morceau, place] : {std::pair<size_t, size_t>{1 << 20, 1 << 16}, {1, 1 << 16}, {300, 200}, {4096, 97}}) {
            t_resultat r = decoder_tout(t.compresse, morceau, place);
            ASSERT_EQ(r.faute, F::AUCUNE) << graine << " " << morceau << " " << place;
            ASSERT_TRUE(r.texte == clair) << graine << " " << morceau << " " << place << ": " << fin_de(r.texte);
        }
        // After the n-th line end of the stream, for a few n.
        for (size_t n : {size_t{0}, size_t{7}, size_t{500}, size_t{1999}}) {
            size_t apres = 0;
            for (size_t m = 0; m <= n; ++m) apres = t.flot.find("~}", apres) + 2;
            std::string avant;
            for (size_t m = 0; m <= n; ++m) avant += t.lignes[m] + "\n";
            for (const t_cas_faute &c : FAUTES) {
                if (c.faute == F::AUCUNE) continue;
                std::string texte = couper_en_lignes(t.flot.substr(0, apres) + c.compresse + t.flot.substr(apres));
                t_resultat vite = decoder_tout(texte);
                t_resultat pas_a_pas = decoder_tout(texte, 1);
                std::string cas = c.compresse + " after line " + std::to_string(n);
                EXPECT_EQ(vite.faute, c.faute) << cas;
                EXPECT_TRUE(vite.texte == avant + c.avant) << cas << ": " << fin_de(vite.texte);
                EXPECT_EQ(pas_a_pas.faute, vite.faute) << cas;
                EXPECT_TRUE(pas_a_pas.texte == vite.texte) << cas << ": " << fin_de(pas_a_pas.texte);
                EXPECT_EQ(pas_a_pas.ligne, vite.ligne) << cas;
            }
        }
    }
}

// The line ends noted in one call of the decoder (input taken up to each
// "}", text written up to each "\n") are those that stopping at every line
// end finds, wherever the pieces of input and of room fall: the codes taken
// at once, cut by a physical line end or by the end of a piece, a number
// closed by "~" right before "}", "~~", "~-".
TEST(DecodeurCompresse, FinsNoteesCommeLigneALigne) {
    struct t_fin {
        size_t entree, sortie;
        bool operator==(const t_fin &a) const { return entree == a.entree && sortie == a.sortie; }
    };
    auto ligne_a_ligne = [](const std::string &compresse) {
        t_decodeur_compresse d;
        d.repartir();
        std::vector<t_fin> fins;
        std::vector<char> tampon(1 << 16);
        size_t i = 0, ecrits = 0;
        while (i < compresse.size() && d.faute() == F::AUCUNE) {
            size_t pris = 0;
            size_t k = d.decoder(compresse.data() + i, compresse.size() - i, pris, tampon.data(), tampon.size(), true);
            i += pris;
            ecrits += k;
            if (k > 0 && tampon[k - 1] == '\n') fins.push_back({i, ecrits});
            if (pris == 0 && k == 0) break;
        }
        return fins;
    };
    auto notees = [](const std::string &compresse, size_t morceau, size_t place, std::string &texte) {
        t_decodeur_compresse d;
        d.repartir();
        std::vector<uint32_t> entrees(place), sorties(place);
        t_decodeur_compresse::t_fins f;
        f.entrees = entrees.data();
        f.sorties = sorties.data();
        d.noter_les_fins(&f);
        std::vector<t_fin> fins;
        std::vector<char> tampon(place);
        size_t i = 0;
        int tours = 0;
        while (d.faute() == F::AUCUNE && (i < compresse.size() || d.e_en_attente()) && ++tours < 10000000) {
            size_t pris = 0;
            f.n = 0;
            size_t k = d.decoder(compresse.data() + i, std::min(morceau, compresse.size() - i), pris, tampon.data(),
                                 place, false);
            for (size_t m = 0; m < f.n; ++m) {
                EXPECT_EQ(tampon[f.sorties[m] - 1], '\n');
                fins.push_back({i + f.entrees[m], texte.size() + f.sorties[m]});
            }
            texte.append(tampon.data(), k);
            i += pris;
        }
        return fins;
    };
    std::vector<std::string> textes = {EXEMPLE, "~1x@/*\"~~~}a~}~1x@/*\"~}~-~}~}-~1$<d!&~-~1$<d!&~}",
                                       "x~ #~}~ p~}~^$<d!!!!!S~ #~}"};
    for (unsigned graine : {1u, 2u}) textes.push_back(texte_compresse(graine, 1500).compresse);
    for (const std::string &texte : textes) {
        const std::vector<t_fin> attendues = ligne_a_ligne(texte);
        ASSERT_FALSE(attendues.empty());
        const std::string clair = decoder_tout(texte).texte;
        for (auto [morceau, place] : {std::pair<size_t, size_t>{1 << 20, 1 << 16}, {1, 1 << 16}, {3, 97}, {300, 200},
                                      {4096, 16384}, {81, 1}}) {
            std::string decode;
            std::vector<t_fin> fins = notees(texte, morceau, place, decode);
            EXPECT_TRUE(fins == attendues) << morceau << " " << place << ": " << fins.size() << " of " << attendues.size();
            EXPECT_TRUE(decode == clair) << morceau << " " << place;
        }
    }
}

// Numbers cut by physical line ends, as writers cut them (inside the digit
// pairs, between the two bytes of a high pair, before the byte that closes
// them), in a long text: taken at once or by the steps, the same text and
// the same count of physical lines, up to a fault placed after them.
TEST(DecodeurCompresse, NombresCoupesParDesFinsDeLigne) {
    struct t_cas {
        std::string compresse, texte;
    } cas[] = {
        {"~1x@/\n*\"~}", "8.7311409E+01\n"},
        {"~1x@/\r\n*\" ", "8.7311409E+01 "},
        {"~1x}\r\n%\"~}", "8.796E+01\n"},
        {"~1x}\n\n%\"~}", "8.796E+01\n"},
        {"~1x@/*\"\r\n ~}", "8.7311409E+01 \n"},
        {"~1x@/*\"\n~-", "8.7311409E+01-"},
        {"~1x@/*\"\n~ #x~}", "8.7311409E+01   x\n"},
        {"~1x\r\n\r\n\r\n\r\n@/*\"~}", "8.7311409E+01\n"},    // eight bytes of line ends
        {"~1x\r\n\r\n\r\n\r\n\n@/*\"~}", "8.7311409E+01\n"},  // nine
        {"~N-\n?~}", "123\n"},
    };
    for (const t_cas &c : cas) {
        std::string texte, clair;
        for (int k = 0; k < 200; ++k) {
            texte += "ab~ )1" + c.compresse;
            clair += "ab         1" + c.texte;
        }
        t_resultat vite = decoder_tout(texte);
        t_resultat pas_a_pas = decoder_tout(texte, 1);
        EXPECT_EQ(vite.faute, F::AUCUNE) << c.compresse;
        EXPECT_TRUE(vite.texte == clair) << c.compresse << ": " << fin_de(vite.texte);
        EXPECT_TRUE(pas_a_pas.texte == clair) << c.compresse << ": " << fin_de(pas_a_pas.texte);
        EXPECT_EQ(vite.ligne, pas_a_pas.ligne) << c.compresse;
        // A fault after them: named on the same physical line.
        t_resultat faute = decoder_tout(texte + "~{" + texte);
        t_resultat faute_pas_a_pas = decoder_tout(texte + "~{" + texte, 1);
        EXPECT_EQ(faute.faute, F::CODE_INCONNU) << c.compresse;
        EXPECT_EQ(faute.ligne, static_cast<int64_t>(std::count(texte.begin(), texte.end(), '\n'))) << c.compresse;
        EXPECT_EQ(faute_pas_a_pas.ligne, faute.ligne) << c.compresse;
    }
}
