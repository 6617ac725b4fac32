// The MID file left by a run stopped in the MID phase: a record cut by the
// end of the file, text past column 80 in a record line, a file size limit
// met while the rows are written. The file keeps the rows written whole, the
// characters the cut value had read (as read: not yet trimmed, quoted or
// rewritten), and what longer values put past their rows and nothing
// covered since; a failed write names the byte that was first put where the
// write stopped.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "../../core/support/flux.h"
#include "../support/conversion.h"
#include "../support/limite_taille.h"

namespace {

namespace fs = std::filesystem;

// Two records of RUES.PAT, each on two lines: the bookkeeping values (39),
// RUES-ID (11), NOM (20), then VALEUR (14) across the line end after
// column 80, and JOUR (8).
const std::string LIGNE_A1 = " 0.0000000E+00 0.0000000E+00          1          5Rue de la Paix              12";
const std::string LIGNE_B1 = " 0.0000000E+00 0.0000000E+00          2          6Paris, 8e                    3";

std::string rangee() { return lire_fichier(std::string(KERDAN_FIXTURES) + "/lignes/rangee.e00"); }

// The line padded with blanks to column 80, then text past it.
std::string apres_80(const std::string &ligne, const std::string &texte) {
    return ligne + std::string(80 - ligne.size(), ' ') + texte;
}

struct t_cas_faute {
    const char *nom;
    std::string remplace;  // in rangee.e00
    std::string par;
    bool couper_apres;     // the file ends right after `par`
    std::string message;
};

class FauteDansLeMid : public ::testing::TestWithParam<t_cas_faute> {};

TEST_P(FauteDansLeMid, LeMidGardeCeQuiEtaitEcrit) {
    const t_cas_faute &c = GetParam();
    std::string e00 = rangee();
    size_t i = e00.find(c.remplace);
    ASSERT_NE(i, std::string::npos) << c.remplace;
    e00.replace(i, c.remplace.size(), c.par);
    if (c.couper_apres) e00.resize(i + c.par.size());
    std::string rep = repertoire_temporaire(std::string("mid_faute_") + c.nom);
    ecrire_fichier(rep + "rangee.e00", e00);
    // A MID from before, that the run was allowed to replace: a run that
    // fails leaves it as it was, and no MIF.
    ecrire_fichier(rep + "rangee.MID", std::string(300, 'Z'));
    auto r = convertir({rep + "rangee.e00"}, "o");
    EXPECT_EQ(r.statut, 1) << r.ecran;
    std::string attendu = "\nErreur de traitement : " + c.message + "\n";
    ASSERT_GE(r.ecran.size(), attendu.size()) << r.ecran;
    EXPECT_EQ(r.ecran.substr(r.ecran.size() - attendu.size()), attendu) << r.ecran;
    EXPECT_EQ(lire_fichier(rep + "rangee.MID"), std::string(300, 'Z'));
    EXPECT_FALSE(fs::exists(rep + "rangee.MIF"));
    for (const auto &f : fs::directory_iterator(rep)) EXPECT_NE(f.path().extension(), ".$$$") << f.path();
}

// Past row 1 the date's first writing (8 digits, then 8 blanks) leaves 4
// blanks after the row's line end; NOM of row 2 first took its 20 places
// ("Paris, 8e" and 11 blanks) from the row's third byte, up to byte 22.
const std::string ILLISIBLE = "ligne illisible dans le fichier ARC/INFO :\n";

INSTANTIATE_TEST_SUITE_P(
    Mid, FauteDansLeMid,
    ::testing::Values(
        // VALEUR has read "         3" then ".2": the value from its first
        // non-blank, over NOM's blanks up to byte 22 (5 left).
        t_cas_faute{"fin_dans_un_nombre", "\n.250", "\n.2", true, "fin de fichier atteinte"},
        // a date cut: its digits as read, not rewritten
        t_cas_faute{"fin_dans_une_date", ".25019950601", ".250199506", true, "fin de fichier atteinte"},
        // the line of row 2 is read to column 80 inside VALEUR: "3" so far
        t_cas_faute{"colonne_81_dans_un_nombre", LIGNE_B1, LIGNE_B1 + "X", false, ILLISIBLE + LIGNE_B1 + "X"},
        // the line ends inside NOM, which is neither trimmed nor quoted yet
        t_cas_faute{"colonne_81_dans_un_texte", LIGNE_B1, apres_80(LIGNE_B1.substr(0, 59), "X"), false,
                    ILLISIBLE + apres_80(LIGNE_B1.substr(0, 59), "X")},
        // the rest of the last record's line, read after the last row: the
        // date of row 2 left 4 blanks after it too
        t_cas_faute{"colonne_81_apres_le_dernier", ".25019950601", apres_80(".25019950601", "X"), false,
                    ILLISIBLE + apres_80(".25019950601", "X")},
        // the rest of row 1's last line, passed over by row 2's first read
        t_cas_faute{"colonne_81_entre_deux", ".50019950527", apres_80(".50019950527", "X"), false,
                    ILLISIBLE + apres_80(".50019950527", "X")}),
    [](const ::testing::TestParamInfo<t_cas_faute> &info) { return std::string(info.param.nom); });

// ---- A file size limit met in the MID phase

// n points of a .PAT whose used items are ID and TEXTE, of the widths
// given, holding id and texte in every record.
std::string points(int n, int largeur_id, const std::string &id, int largeur_texte, const std::string &texte) {
    std::string t = "EXP  0 /ESSAI/LONGS.E00\nLAB  2\n";
    char ligne[128];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(ligne, sizeof ligne, "%10d%10d 5.0000000E+00 5.0000000E+00\n", i, 0);
        t += ligne;
        t += " 5.0000000E+00 5.0000000E+00 5.0000000E+00 5.0000000E+00\n";
    }
    t += "        -1         0 0.0000000E+00 0.0000000E+00\n";
    t += " 0.0000000E+00 0.0000000E+00 0.0000000E+00 0.0000000E+00\n";
    t += "TOL  2\n        -1         0 0.0000000E+00\nIFO  2\n";
    t += "LONGS.BND                       XX   4   4  16         1\n"
         "XMIN              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n"
         "YMIN              4-1   54-1  12 3 60-1  -1  -1-1                   2-\n"
         "XMAX              4-1   94-1  12 3 60-1  -1  -1-1                   3-\n"
         "YMAX              4-1  134-1  12 3 60-1  -1  -1-1                   4-\n"
         " 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01\n";
    std::snprintf(ligne, sizeof ligne, "LONGS.PAT                       XX   5   5%4d%10d\n", 39 + largeur_id + largeur_texte, n);
    t += ligne;
    t += "AREA              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n"
         "PERIMETER         4-1   54-1  12 3 60-1  -1  -1-1                   2-\n"
         "LONGS#            4-1   94-1   5-1 50-1  -1  -1-1                   3-\n";
    std::snprintf(ligne, sizeof ligne, "ID             %4d-1  134-1   1-1 20-1  -1  -1-1                   4-\n", largeur_id);
    t += ligne;
    std::snprintf(ligne, sizeof ligne, "TEXTE          %4d-1  144-1   1-1 20-1  -1  -1-1                   5-\n", largeur_texte);
    t += ligne;
    std::string enregistrement = " 0.0000000E+00 0.0000000E+00          1" + id + texte;
    for (int i = 1; i <= n; ++i) {
        for (size_t d = 0; d < enregistrement.size(); d += 80) {
            std::string l = enregistrement.substr(d, 80);
            l.erase(l.find_last_not_of(' ') + 1);  // blanks that end a line left out
            t += l + "\n";
        }
    }
    return t + "EOI\nEOS\n";
}

struct t_cas_limite {
    const char *nom;
    int largeur_id;
    std::string id;
    int largeur_texte;
    std::string texte;
    std::string rangee;  // every row of the MID
    char premier;        // what was first written at every page edge
};

// Rows of 256 bytes start every page of the MID file.
static_assert(t_flux::PAGE % 256 == 0, "a page holds whole rows of 256 bytes");

class LimiteDansLeMid : public ::testing::TestWithParam<t_cas_limite> {};

// Limits from past the MIF up to the MID's size: a run that fails on a write
// of the MID phase names a byte, always the one the rule gives.
TEST_P(LimiteDansLeMid, LaFauteNommeLOctetPremierEcrit) {
    const t_cas_limite &c = GetParam();
    auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    std::string rep = repertoire_temporaire(std::string("mid_limite_") + c.nom);
    // Rows for four times what the MID stream keeps in memory: pages are
    // written back, and fail, while the rows are written, not at the close.
    const int n = static_cast<int>(4 * t_flux::CAPACITE / static_cast<int64_t>(c.rangee.size())) + 1;
    ecrire_fichier(rep + "l.e00", points(n, c.largeur_id, c.id, c.largeur_texte, c.texte));
    t_resultat complet = convertir({rep + "l.e00"});
    ASSERT_EQ(complet.statut, 0) << complet.ecran;
    std::string mid = lire_fichier(rep + "l.MID");
    std::string attendu;
    for (int i = 0; i < n; ++i) attendu += c.rangee;
    ASSERT_EQ(mid, attendu);
    size_t taille_mif = lire_fichier(rep + "l.MIF").size();
    ASSERT_GT(taille_mif, 0u);
    int nommes = 0;
    for (size_t limite = taille_mif + 1000; limite < mid.size(); limite += 37 * 1024 + 123) {
        std::remove((rep + "l.MIF").c_str());
        std::remove((rep + "l.MID").c_str());
        t_resultat r;
        {
            t_limite l(limite);
            r = convertir({rep + "l.e00"});
        }
        SCOPED_TRACE("limite " + std::to_string(limite) + "\n" + r.ecran);
        EXPECT_EQ(r.statut, 1);
        const std::string avant = "\nErreur système : écriture de \"";
        size_t i = r.ecran.find(avant);
        if (i == std::string::npos) continue;  // the end of the file, written at the close
        ++nommes;
        EXPECT_EQ(r.ecran.substr(i + avant.size()), std::string(1, c.premier) + "\" sur fichier impossible\n");
        // the run's own outputs are removed: neither output is left
        EXPECT_FALSE(fs::exists(rep + "l.MID"));
        EXPECT_FALSE(fs::exists(rep + "l.MIF"));
        for (const auto &f : fs::directory_iterator(rep)) EXPECT_NE(f.path().extension(), ".$$$") << f.path();
    }
    std::signal(SIGXFSZ, ancien);
    EXPECT_GT(nommes, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Mid, LimiteDansLeMid,
    ::testing::Values(
        // TEXTE first written with its 3700 blanks, then trimmed: every byte
        // past the first 4002 was first one of them, and the file keeps none
        t_cas_limite{"blancs_retires", 1, "a", 4000, std::string(300, 'b') + std::string(3700, ' '),
                     "a," + std::string(300, 'b') + "\r\n", ' '},
        // rows of 256 bytes: every page edge starts a row, whose ID was first
        // written x,y and then moved right for its quotes
        t_cas_limite{"guillemets_ajoutes", 3, "x,y", 248, std::string(248, 'b'),
                     "\"x,y\"," + std::string(248, 'b') + "\r\n", 'x'}),
    [](const ::testing::TestParamInfo<t_cas_limite> &info) { return std::string(info.param.nom); });

}  // namespace
