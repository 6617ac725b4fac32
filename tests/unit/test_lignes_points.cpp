// Line and point conversions end to end, checked on whole files: the arc
// work files while they exist, the MIF header and objects, the point limits
// and the reduction under option r, the MID rows and the console text of a
// run on a pipe. Every expected text below is written from the rules of the
// conversion (fixtures in tests/fixtures/lignes/, one rule each).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/conduite/phases.h"
#include "../../core/ecriture/entete_mif.h"
#include "../../core/ecriture/lignes_points.h"
#include "../../core/support/entiers.h"
#include "../../core/support/flux.h"
#include "../../core/support/messages.h"
#include "../../core/support/plateforme.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

namespace {

namespace fs = std::filesystem;


std::string fixture(const std::string &nom) { return lire_fichier(std::string(KERDAN_FIXTURES) + "/lignes/" + nom); }

// A fresh directory holding the named input; answers the input's path.
std::string preparer(const std::string &rep_nom, const std::string &nom, const std::string &octets) {
    std::string rep = repertoire_temporaire(rep_nom);
    ecrire_fichier(rep + nom, octets);
    return rep + nom;
}

std::string dossier(const std::string &chemin) { return fs::path(chemin).parent_path().string() + "/"; }

// The work files of the directory (TMP<n>.$$$), by increasing number.
std::vector<std::string> fichiers_de_travail(const std::string &rep) {
    std::vector<std::pair<long, std::string>> trouves;
    for (const auto &f : fs::directory_iterator(rep)) {
        std::string n = f.path().filename().string();
        if (n.size() > 7 && n.compare(0, 3, "TMP") == 0 && n.compare(n.size() - 4, 4, ".$$$") == 0) {
            trouves.emplace_back(std::stol(n.substr(3, n.size() - 7)), f.path().string());
        }
    }
    std::sort(trouves.begin(), trouves.end());
    std::vector<std::string> r;
    for (auto &t : trouves) r.push_back(t.second);
    return r;
}

// A console on a pipe that also lets a test look at the disk each time a
// phase caption is shown.
class t_sortie_espion : public t_sortie_console {
public:
    using t_sortie_console::t_sortie_console;
    std::function<void(const std::string &)> a_chaque_legende;
    bool legende(const char *console, const char *fenetre, int decalage) override {
        if (a_chaque_legende) a_chaque_legende(console);
        return t_sortie_console::legende(console, fenetre, decalage);
    }
};

t_resultat convertir_avec_espion(const std::vector<std::string> &args,
                                 const std::function<void(const std::string &)> &espion) {
    std::string ecran;
    int statut = 0;
    {
        auto *faux = new t_terminal_factice(false, "");
        faux->rediriger(&ecran);
        t_sortie_espion sortie(faux, t_page_de_code::UTF8);
        sortie.a_chaque_legende = espion;
        statut = executer_dans(sortie, args);
    }
    g_arret_demande = 0;
    return {statut, ecran};
}

bool commence_par(const std::string &texte, const std::string &debut) { return texte.compare(0, debut.size(), debut) == 0; }

// The heads of the two work files, in the console's code page (850):
// a grave 0x85, e acute 0x82, e circumflex 0x88.
const std::string TETE_COORDONNEES =
    "Si vous arrivez \x85 comprendre quelque chose, pr\x82venez-moi.\r\n"
    "J'ai moi-m\x88me du mal \x85 savoir ce que j'ai fait.\r\n";
const std::string TETE_INDEX = "Alors, on espionne ?\r\n";

const std::string ENTETE_PLAN_M =
    "Version 2\n"
    "Delimiter \",\"\n"
    "CoordSys NonEarth Units \"m\" bounds ( 1.0000000E+05, 2.0000000E+05) ( 1.4000000E+05, 2.4000000E+05)\n";

}  // namespace

// ---- Arc work files, captured while the MIF phase starts

// Short test names for the log: the fixture's name without ".e00", or the
// refusal case's own name (below).
template <typename T>
std::string nom_de_fixture(const ::testing::TestParamInfo<T> &info) {
    std::string n = info.param.fixture;
    return n.substr(0, n.find('.'));
}

struct t_cas_travail {
    const char *fixture;
    std::string coordonnees;  // records after the head
    std::string index;
    std::string objets;       // MIF after the Data line and its empty line
};

class TravailEtObjets : public ::testing::TestWithParam<t_cas_travail> {};

TEST_P(TravailEtObjets, TravailPuisMif) {
    const t_cas_travail &c = GetParam();
    std::string chemin = preparer(std::string("travail_") + c.fixture, c.fixture, fixture(c.fixture));
    std::string rep = dossier(chemin);
    std::vector<std::string> au_mif, au_mid;
    std::string coord, index;
    auto r = convertir_avec_espion({chemin}, [&](const std::string &legende) {
        // The run's files: the two work files (the first numbers), then the
        // two outputs under their names of the run's own.
        if (legende.find(".MIF") != std::string::npos) {
            au_mif = fichiers_de_travail(rep);
            if (au_mif.size() == 4) {
                coord = lire_fichier(au_mif[0]);
                index = lire_fichier(au_mif[1]);
            }
        }
        if (legende.find(".MID") != std::string::npos) au_mid = fichiers_de_travail(rep);
    });
    ASSERT_EQ(r.statut, 0) << r.ecran;
    ASSERT_EQ(au_mif.size(), 4u) << "les deux fichiers de travail et les deux sorties existent pendant l'écriture du MIF";
    EXPECT_EQ(coord, TETE_COORDONNEES + en_crlf(c.coordonnees));
    EXPECT_EQ(index, TETE_INDEX + en_crlf(c.index));
    EXPECT_EQ(au_mid.size(), 2u) << "fichiers de travail effacés avant le MID, les sorties pas encore en place";
    EXPECT_TRUE(fichiers_de_travail(rep).empty());
    std::string mif = lire_fichier(rep + fs::path(c.fixture).stem().string() + ".MIF");
    size_t data = mif.find("Data\r\n\r\n");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(mif.substr(data + 8), en_crlf(c.objets));
}

INSTANTIATE_TEST_SUITE_P(
    Regles, TravailEtObjets,
    ::testing::Values(
        // three arcs of 2, 0 and 3 points: index 0, 2, 2 and 5; the empty arc is a None object
        t_cas_travail{"index.e00",
                      " 1.0000000E+05 2.0000000E+05\n 1.1000000E+05 2.1000000E+05\n"
                      " 1.2000000E+05 2.2000000E+05\n 1.3000000E+05 2.3000000E+05\n"
                      " 1.4000000E+05 2.4000000E+05\n",
                      "         0\n         2\n         2\n         5\n",
                      "Pline 2         \n 1.0000000E+05 2.0000000E+05\n 1.1000000E+05 2.1000000E+05\n"
                      "None\n"
                      "Pline 3         \n 1.2000000E+05 2.2000000E+05\n 1.3000000E+05 2.3000000E+05\n"
                      " 1.4000000E+05 2.4000000E+05\n"},
        // A A B | B C: the repeat inside the first arc is dropped, the first point of the second kept
        t_cas_travail{"repetes.e00",
                      " 1.0000000E+05 2.0000000E+05\n 1.1000000E+05 2.1000000E+05\n"
                      " 1.1000000E+05 2.1000000E+05\n 1.2000000E+05 2.2000000E+05\n",
                      "         0\n         2\n         4\n",
                      "Pline 2         \n 1.0000000E+05 2.0000000E+05\n 1.1000000E+05 2.1000000E+05\n"
                      "Pline 2         \n 1.1000000E+05 2.1000000E+05\n 1.2000000E+05 2.2000000E+05\n"},
        // an arc of two equal points gives a Pline of 1 point
        t_cas_travail{"pline_un_point.e00",
                      " 1.0000000E+05 2.0000000E+05\n 1.2000000E+05 2.2000000E+05\n 1.3000000E+05 2.3000000E+05\n",
                      "         0\n         1\n         3\n",
                      "Pline 1         \n 1.0000000E+05 2.0000000E+05\n"
                      "Pline 2         \n 1.2000000E+05 2.2000000E+05\n 1.3000000E+05 2.3000000E+05\n"},
        // degrees with negative values: the records keep their 28 characters, the MIF
        // point lines get a blank before a y that begins with a minus sign
        t_cas_travail{"degres_negatifs.e00",
                      "-3.7500000E+00-4.0500000E+01\n-3.5000000E+00-4.0250000E+01\n"
                      " 2.5000000E+00-3.9750000E+01\n 2.5000000E+00-3.9750000E+01\n"
                      " 3.1250000E+00 1.2500000E+01\n",
                      "         0\n         3\n         5\n",
                      "Pline 3         \n-3.7500000E+00 -4.0500000E+01\n-3.5000000E+00 -4.0250000E+01\n"
                      " 2.5000000E+00 -3.9750000E+01\n"
                      "Pline 2         \n 2.5000000E+00 -3.9750000E+01\n 3.1250000E+00 1.2500000E+01\n"}),
    nom_de_fixture<t_cas_travail>);

// The worked example: two arcs of 3 and 12 points, whole MIF and MID.
TEST(LignesExemple, DeuxArcsDe3Et12Points) {
    std::string chemin = preparer("deux_arcs", "deux_arcs.e00", fixture("deux_arcs.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    std::string attendu = ENTETE_PLAN_M +
                          "Columns 2\n"
                          "  DEUXARCS_ID Decimal (11,0)\n"
                          "  NOM Char (10)\n"
                          "Data\n"
                          "\n"
                          "Pline 3         \n"
                          " 1.0000000E+05 2.0000000E+05\n"
                          " 1.0100000E+05 2.0050000E+05\n"
                          " 1.0200000E+05 2.0100000E+05\n"
                          "Pline 12        \n"
                          " 1.1000000E+05 2.1000000E+05\n"
                          " 1.1100000E+05 2.0975000E+05\n"
                          " 1.1200000E+05 2.0950000E+05\n"
                          " 1.1300000E+05 2.0925000E+05\n"
                          " 1.1400000E+05 2.0900000E+05\n"
                          " 1.1500000E+05 2.0875000E+05\n"
                          " 1.1600000E+05 2.0850000E+05\n"
                          " 1.1700000E+05 2.0825000E+05\n"
                          " 1.1800000E+05 2.0800000E+05\n"
                          " 1.1900000E+05 2.0775000E+05\n"
                          " 1.2000000E+05 2.0750000E+05\n"
                          " 1.2100000E+05 2.0725000E+05\n";
    std::string rep = dossier(chemin);
    EXPECT_EQ(lire_fichier(rep + "deux_arcs.MIF"), en_crlf(attendu));
    EXPECT_EQ(lire_fichier(rep + "deux_arcs.MID"), en_crlf("1,court\n2,long\n"));
}

// ---- The MIF header

TEST(EnteteMif, ExempleParcelles) {
    std::string chemin = preparer("entete", "entete.e00", fixture("entete.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    std::string rep = dossier(chemin);
    EXPECT_EQ(lire_fichier(rep + "entete.MIF"),
              en_crlf("Version 2\n"
                   "Delimiter \",\"\n"
                   "CoordSys NonEarth Units \"m\" bounds ( 4.5012300E+05, 1.8001200E+06) ( 4.6123400E+05, 1.8123400E+06)\n"
                   "Columns 3\n"
                   "  PARCEL_ID Decimal (11,0)\n"
                   "  OWNER Char (20)\n"
                   "  _ST_VALUE Float\n"
                   "Data\n"
                   "\n"
                   "Point  4.5012300E+05 1.8001200E+06 \n"
                   "Point  4.6123400E+05 1.8123400E+06 \n"));
    EXPECT_EQ(lire_fichier(rep + "entete.MID"), en_crlf("1,DUPONT,150.250\n2,MARTIN,75.000\n"));
}

TEST(EnteteMif, KilometresEtDegres) {
    std::string km = preparer("km", "km.e00", fixture("km.e00"));
    ASSERT_EQ(convertir({km}).statut, 0);
    std::string mif = lire_fichier(dossier(km) + "km.MIF");
    EXPECT_EQ(mif.substr(0, mif.find("Columns")),
              en_crlf("Version 2\nDelimiter \",\"\n"
                   "CoordSys NonEarth Units \"km\" bounds ( 1.5000000E+03, 2.5000000E+03) ( 9.9000000E+04, 1.0000000E+05)\n"));
    std::string deg = preparer("degres", "sud.e00", fixture("degres_negatifs.e00"));
    ASSERT_EQ(convertir({deg}).statut, 0);
    mif = lire_fichier(dossier(deg) + "sud.MIF");
    EXPECT_EQ(mif.substr(0, mif.find("Columns")), en_crlf("Version 2\nDelimiter \",\"\nCoordSys Earth Projection 1, 0\n"));
}

TEST(EnteteMif, NomsDeColonnesNettoyes) {
    std::string chemin = preparer("noms", "noms_colonnes.e00", fixture("noms_colonnes.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    std::string mif = lire_fichier(dossier(chemin) + "noms_colonnes.MIF");
    size_t debut = mif.find("Columns");
    EXPECT_EQ(mif.substr(debut, mif.find("Data") - debut),
              en_crlf("Columns 9\n"
                   "  NOMS_ID Decimal (11,0)\n"
                   "  ROAD_CLASS Char (2)\n"
                   "  _ND_NAME Char (2)\n"
                   "  _ID Char (2)\n"
                   "  A#B Char (2)\n"
                   "  __ Char (2)\n"
                   "  X____Y Char (2)\n"
                   "  LONGNAMEABCDEFG Char (100)\n"
                   "  _A%B Char (2)\n"));
    EXPECT_EQ(lire_fichier(dossier(chemin) + "noms_colonnes.MID"), en_crlf("1,r1,n2,i3,a4,d5,x6,l7,p8\n"));
}

// The replacement set follows the code page of the program that reads the input.
TEST(EnteteMif, JeuDeRemplacementSelonLaPageDeCode) {
    struct t_cas {
        t_jeu_remplacement jeu;
        const char *nom;
        const char *attendu;
    };
    const t_cas cas[] = {
        {JEU_CP850, "X\xFD\x9C\xE6\x15Y  ", "X____Y"},
        {JEU_CP850, "X\xB2\xA3\xB5\xA7Y  ", "X\xB2\xA3\xB5\xA7Y"},
        {JEU_CP1252, "X\xB2\xA3\xB5\xA7Y  ", "X____Y"},
        {JEU_CP1252, "X\xFD\x9C\xE6\x15Y  ", "X\xFD\x9C\xE6\x15Y"},
        {JEU_CP850, "\"'{([-|`\\^)]}$ ", "______________"},
        {JEU_CP850, "*:/.;?,<> ", "_________"},
        {JEU_CP850, "0A1 ", "_A1"},
        {JEU_CP850, "&B@%", "_B@%"},
        {JEU_CP850, "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNO"},
        {JEU_CP850, "ABCDEFGHIJKLMN OPQR", "ABCDEFGHIJKLMN"},
    };
    for (const auto &c : cas) {
        t_etat e;
        e.jeu_remplacement = c.jeu;
        char nom[64];
        std::snprintf(nom, sizeof nom, "%s\n", c.nom);
        nettoyer_nom_de_colonne(e, nom);
        EXPECT_STREQ(nom, c.attendu) << c.nom;
    }
}

// ---- Points

TEST(Points, CoordonneesNegativesEnDegres) {
    std::string chemin = preparer("points_neg", "points_negatifs.e00", fixture("points_negatifs.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    std::string rep = dossier(chemin);
    EXPECT_EQ(lire_fichier(rep + "points_negatifs.MIF"),
              en_crlf("Version 2\n"
                   "Delimiter \",\"\n"
                   "CoordSys Earth Projection 1, 0\n"
                   "Columns 2\n"
                   "  MONDE_ID Decimal (11,0)\n"
                   "  VILLE Char (12)\n"
                   "Data\n"
                   "\n"
                   "Point -7.0500000E+01 -3.3450000E+01 \n"
                   "Point  1.5120000E+02 -3.3870000E+01 \n"
                   "Point -1.2500000E-01 5.1500000E+01 \n"));
    EXPECT_EQ(lire_fichier(rep + "points_negatifs.MID"), en_crlf("1,Santiago\n2,Sydney\n3,Londres\n"));
    // no work file is used, none is left
    EXPECT_TRUE(fichiers_de_travail(rep).empty());
}

// ---- MID rows

struct t_cas_mid {
    const char *fixture;
    std::string mid;
};

class LignesMid : public ::testing::TestWithParam<t_cas_mid> {};

TEST_P(LignesMid, FichierEntier) {
    const t_cas_mid &c = GetParam();
    std::string chemin = preparer(std::string("mid_") + c.fixture, c.fixture, fixture(c.fixture));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    EXPECT_EQ(lire_fichier(dossier(chemin) + fs::path(c.fixture).stem().string() + ".MID"), en_crlf(c.mid));
}

INSTANTIATE_TEST_SUITE_P(
    Regles, LignesMid,
    ::testing::Values(
        // the worked example: 4-byte integer, characters, number, date
        t_cas_mid{"rangee.e00", "5,Rue de la Paix,12.500,27/05/1995\n6,\"Paris, 8e\",3.250,01/06/1995\n"},
        // dates: full, year only, zeros, blank
        t_cas_mid{"dates.e00", "1,27/05/1995\n2,  /  /1995\n3,\n4,\n"},
        // a comma, a double quote, neither, inner blanks, all blank
        t_cas_mid{"guillemets.e00", "1,\"A,B\"\n2,\"5\"\"\"\n3,sans\n4,x  y\n5,\n"},
        // 4 columns of which 3 hold data: one more comma at the end of each row
        t_cas_mid{"champs_vides_fin.e00", "1,a,b,\n2,cc,dd,\n"},
        // records of three lines: items across columns 80 and 160, lines cut
        // after their last non-blank, an empty continuation line
        t_cas_mid{"colonne_80.e00", "1,ALPHA,BRAVOCHARL,123,MILIEU    FIN,ECHO\n2,AB,,45,X,E2\n3,Z,,,,LAST\n"}),
    nom_de_fixture<t_cas_mid>);

TEST(LignesMid, ColonnesDesChampsVidesEtDes80Colonnes) {
    std::string chemin = preparer("mid_cols", "champs_vides_fin.e00", fixture("champs_vides_fin.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0);
    EXPECT_NE(r.ecran.find("\nRemarque : le dernier champ des attributs est toujours vide\n"), std::string::npos);
    std::string mif = lire_fichier(dossier(chemin) + "champs_vides_fin.MIF");
    size_t debut = mif.find("Columns");
    EXPECT_EQ(mif.substr(debut, mif.find("Data") - debut),
              en_crlf("Columns 4\n  VIDES_ID Decimal (11,0)\n  A Char (4)\n  B Char (4)\n  FIN Char (4)\n"));
    chemin = preparer("mid_cols80", "colonne_80.e00", fixture("colonne_80.e00"));
    ASSERT_EQ(convertir({chemin}).statut, 0);
    mif = lire_fichier(dossier(chemin) + "colonne_80.MIF");
    debut = mif.find("Columns");
    EXPECT_EQ(mif.substr(debut, mif.find("Data") - debut),
              en_crlf("Columns 6\n  COL80_ID Decimal (11,0)\n  A Char (25)\n  B Char (10)\n  C Integer\n"
                   "  D Char (80)\n  E Char (6)\n"));
}

// A comma inside a number item is counted and the value quoted from its
// first non-blank character, like a character value.
TEST(LignesMid, VirguleDansUnNombre) {
    // the value 12.500 stands across the line end after column 80
    std::string e00 = fixture("rangee.e00");
    size_t i = e00.find("12\n.500");
    ASSERT_NE(i, std::string::npos);
    e00[i + 3] = ',';
    std::string chemin = preparer("mid_nombre", "rangee.e00", e00);
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    EXPECT_EQ(lire_fichier(dossier(chemin) + "rangee.MID"),
              en_crlf("5,Rue de la Paix,\"12,500\",27/05/1995\n6,\"Paris, 8e\",3.250,01/06/1995\n"));
    EXPECT_NE(r.ecran.find("Attention : 2 champs de type caractère contiennent"), std::string::npos);
}

// A NUL byte in a value is written as nothing, where the value is taken in
// place as where it is read a character at a time: in a number (its blanks
// after the NUL then kept), in a text, in a text that is quoted.
TEST(LignesMid, OctetNulDansUneValeur) {
    std::string e00 = fixture("rangee.e00");
    const std::pair<const char *, size_t> nuls[] = {{"          5Rue", 4}, {"Rue de la Paix", 3}, {"Paris, 8e", 7}};
    for (const auto &[texte, decalage] : nuls) {
        size_t i = e00.find(texte);
        ASSERT_NE(i, std::string::npos) << texte;
        e00[i + decalage] = '\0';
    }
    std::string chemin = preparer("mid_nul", "rangee.e00", e00);
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    EXPECT_EQ(lire_fichier(dossier(chemin) + "rangee.MID"),
              en_crlf("     5,Ruede la Paix,12.500,27/05/1995\n6,\"Paris, e\",3.250,01/06/1995\n"));
}

// A record cut by the end of the file stops the run; the MID keeps what was
// written, the blanks withdrawn from the cut row's last character value
// included (the name took 20 places before it was trimmed and quoted: 11 for
// "Paris, 8e" in its quotes, 1 for the comma, 8 left).
TEST(LignesMid, EnregistrementCoupeParLaFinDuFichier) {
    std::string e00 = fixture("rangee.e00");
    size_t i = e00.find("6Paris, 8e");
    ASSERT_NE(i, std::string::npos);
    e00 = e00.substr(0, i + 10) + "\n";
    std::string chemin = preparer("mid_coupe", "rangee.e00", e00);
    auto r = convertir({chemin});
    EXPECT_EQ(r.statut, 1);
    EXPECT_NE(r.ecran.find("\nErreur de traitement : fin de fichier atteinte\n"), std::string::npos) << r.ecran;
    // The outputs of a run that fails are never put in place: neither is left.
    EXPECT_FALSE(fichier_existe(dossier(chemin) + "rangee.MID"));
    EXPECT_FALSE(fichier_existe(dossier(chemin) + "rangee.MIF"));
    EXPECT_TRUE(fichiers_de_travail(dossier(chemin)).empty());
}

// ---- Console text on a pipe

TEST(Console, ConversionDeLignesSurUnTube) {
    std::string chemin = preparer("console_lignes", "index.e00", fixture("index.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0);
    EXPECT_EQ(r.ecran,
              "Analyse du fichier au format ARC/INFO :  100 %   lignes\n"
              "\n"
              "Remarque : fichier en coordonnées tablettes\n"
              "Création des fichiers de travail      :  100 %\n"
              "Création du  fichier  index.MIF       :  100 %\n"
              "   Nombre de lignes                   :    3\n"
              "Création du  fichier  index.MID       :  100 %\n");
}

TEST(Console, ConversionDePointsSurUnTube) {
    std::string chemin = preparer("console_points", "rangee.e00", fixture("rangee.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0);
    EXPECT_EQ(r.ecran,
              "Analyse du fichier au format ARC/INFO :  100 %   points\n"
              "\n"
              "Remarque : fichier en coordonnées tablettes\n"
              "Création du  fichier  rangee.MIF      :  100 %\n"
              "   Nombre de points                   :    2\n"
              "Création du  fichier  rangee.MID      :  100 %\n"
              "Attention : 1 champ de type caractère contient un ou plusieurs\n"
              "   virgules et guillemets. MAPINFO 2.0 peut avoir des problèmes,\n"
              "   modifiez-le avec un éditeur de texte si nécessaire\n");
}

TEST(Console, AvertissementVirgulesAuPluriel) {
    std::string chemin = preparer("console_guil", "guillemets.e00", fixture("guillemets.e00"));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0);
    const std::string fin =
        "Création du  fichier  guillemets.MID  :  100 %\n"
        "Attention : 2 champs de type caractère contiennent un ou plusieurs\n"
        "   virgules et guillemets. MAPINFO 2.0 peut avoir des problèmes,\n"
        "   modifiez-les avec un éditeur de texte si nécessaire\n";
    ASSERT_GE(r.ecran.size(), fin.size());
    EXPECT_EQ(r.ecran.substr(r.ecran.size() - fin.size()), fin) << r.ecran;
}

TEST(Console, OptionRInutile) {
    std::string chemin = preparer("console_r", "index.e00", fixture("index.e00"));
    auto r = convertir({chemin, "r"});
    ASSERT_EQ(r.statut, 0);
    EXPECT_NE(r.ecran.find("   Nombre de lignes                   :    3\n"
                           "Il était inutile de prendre l'option \"r\".\n"
                           "Création du  fichier  index.MID       :  100 %\n"),
              std::string::npos)
        << r.ecran;
    // nothing reduced: the MIF is the one written without the option
    std::string avec = lire_fichier(dossier(chemin) + "index.MIF");
    ASSERT_EQ(convertir({chemin}, "oo").statut, 0);
    EXPECT_EQ(avec, lire_fichier(dossier(chemin) + "index.MIF"));
}

// ---- Point limits and the reduction under option r

namespace {

// The text of point i of a generated arc, in degrees, y always negative.
std::string point_genere(int i) {
    char t[64];
    std::snprintf(t, sizeof t, "%14.7E%14.7E", -100.0 + i * 0.001, -45.0 + i * 0.001);
    return t;
}

// A line coverage in degrees whose arcs have the given numbers of points.
std::string couverture_generee(const std::vector<int> &arcs) {
    std::string e = "EXP  0 /KERDAN/limite\nARC  2\n";
    char t[128];
    int rang = 0;
    for (size_t k = 0; k < arcs.size(); ++k) {
        std::snprintf(t, sizeof t, "%10d%10d%10d%10d%10d%10d%10d\n", int(k + 1), int(k + 1), int(k + 1), int(k + 2), 0,
                      0, arcs[k]);
        e += t;
        for (int i = 0; i < arcs[k]; ++i) e += point_genere(rang++) + "\n";
    }
    e += "        -1         0         0         0         0         0         0\n";
    e += "IFO  2\n"
         "LIMITE.BND                      XX   4   4  16         1\n"
         "XMIN              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n"
         "YMIN              4-1   54-1  12 3 60-1  -1  -1-1                   2-\n"
         "XMAX              4-1   94-1  12 3 60-1  -1  -1-1                   3-\n"
         "YMAX              4-1  134-1  12 3 60-1  -1  -1-1                   4-\n"
         "-1.0000000E+02-4.5000000E+01-8.0000000E+01-2.5000000E+01\n";
    std::snprintf(t, sizeof t, "LIMITE.AAT                      XX   7   7  80%10d\n", int(arcs.size()));
    e += t;
    e += "FNODE#            4-1   14-1   5-1 50-1  -1  -1-1                   1-\n"
         "TNODE#            4-1   54-1   5-1 50-1  -1  -1-1                   2-\n"
         "LPOLY#            4-1   94-1   5-1 50-1  -1  -1-1                   3-\n"
         "RPOLY#            4-1  134-1   5-1 50-1  -1  -1-1                   4-\n"
         "LENGTH            4-1  174-1  12 3 60-1  -1  -1-1                   5-\n"
         "LIMITE#           4-1  214-1   5-1 50-1  -1  -1-1                   6-\n"
         "LIMITE-ID         4-1  254-1   5-1 50-1  -1  -1-1                   7-\n";
    for (size_t k = 0; k < arcs.size(); ++k) {
        std::snprintf(t, sizeof t, "%11d%11d%11d%11d 1.0000000E+00%11d%11d\n", int(k + 1), int(k + 2), 0, 0,
                      int(k + 1), int(k + 1));
        e += t;
    }
    return e + "EOI\nEOS\n";
}

// A point line of the MIF: a blank before the y, which is always negative here.
std::string ligne_mif(int i) {
    std::string p = point_genere(i);
    return p.substr(0, 14) + " " + p.substr(14) + "\n";
}

}  // namespace

TEST(Limites, ExactementALaLimiteEtUnDeTropAvecR) {
    std::string chemin = preparer("limites_r", "limite.e00", couverture_generee({8126, 8127, 2}));
    auto r = convertir({chemin, "r"});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    std::string attendu =
        "Version 2\nDelimiter \",\"\nCoordSys Earth Projection 1, 0\nColumns 1\n  LIMITE_ID Decimal (11,0)\nData\n\n";
    int rang = 0;
    attendu += "Pline 8126      \n";
    for (int i = 0; i < 8126; ++i) attendu += ligne_mif(rang++);
    // reduced: the count field right-aligned, the first point kept, every
    // following point line blanked over its own 29 characters
    attendu += "Pline    1      \n" + ligne_mif(rang++);
    for (int i = 1; i < 8127; ++i, ++rang) attendu += std::string(29, ' ') + "\n";
    attendu += "Pline 2         \n" + ligne_mif(rang) + ligne_mif(rang + 1);
    EXPECT_TRUE(lire_fichier(dossier(chemin) + "limite.MIF") == en_crlf(attendu));
    EXPECT_EQ(lire_fichier(dossier(chemin) + "limite.MID"), en_crlf("1\n2\n3\n"));
    EXPECT_EQ(r.ecran,
              "Analyse du fichier au format ARC/INFO :  100 %   lignes\n"
              "Création des fichiers de travail      :  100 %\n"
              "Création du  fichier  limite.MIF      :  100 %\n"
              "   Nombre de lignes                   :    3\n"
              "\n"
              "Attention : 1 arc simple dépasse 8126 points. MAPINFO 2.0 ne peut l'afficher\n"
              "L'option \"r\" utilisée permettra peut-être de résoudre ce problème\n"
              "Création du  fichier  limite.MID      :  100 %\n");
}

TEST(Limites, SansOptionRRienNEstReduit) {
    std::string chemin = preparer("limites", "limite.e00", couverture_generee({8127, 2, 8127}));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0) << r.ecran;
    std::string mif = lire_fichier(dossier(chemin) + "limite.MIF");
    size_t a = mif.find("Pline ");
    ASSERT_NE(a, std::string::npos);
    EXPECT_EQ(mif.substr(a, 18), en_crlf("Pline 8127      \n"));
    size_t b = mif.find("Pline ", a + 1);
    size_t c = mif.find("Pline ", b + 1);
    EXPECT_EQ(c - b, 18u + 2 * 31u) << "le petit arc garde ses deux points";
    EXPECT_EQ(mif.substr(c, 18), en_crlf("Pline 8127      \n"));
    EXPECT_EQ(mif.size() - c, 18u + 8127u * 31u);
    EXPECT_NE(r.ecran.find("   Nombre de lignes                   :    3\n"
                           "\n"
                           "Attention : 2 arcs simples dépassent 8126 points. MAPINFO 2.0 ne peut les afficher\n"
                           "Utilisez l'option \"r\"\n"
                           "Création du  fichier  limite.MID      :  100 %\n"),
              std::string::npos)
        << r.ecran;
}

TEST(Limites, UnSeulDeTropSansR) {
    std::string chemin = preparer("limites_un", "limite.e00", couverture_generee({8127}));
    auto r = convertir({chemin});
    ASSERT_EQ(r.statut, 0);
    EXPECT_NE(r.ecran.find("\nAttention : 1 arc simple dépasse 8126 points. MAPINFO 2.0 ne peut l'afficher\n"
                           "Utilisez l'option \"r\"\n"),
              std::string::npos)
        << r.ecran;
}

// ---- Refusals, with their texts; no work file is ever left

struct t_cas_refus {
    const char *nom;
    const char *fixture;
    std::string remplace;  // a text of the fixture...
    std::string par;       // ...replaced by this one
    std::string message;   // the processing error shown
};

class Refus : public ::testing::TestWithParam<t_cas_refus> {};

TEST_P(Refus, MessageEtSortiePropre) {
    const t_cas_refus &c = GetParam();
    std::string e00 = fixture(c.fixture);
    size_t i = e00.find(c.remplace);
    ASSERT_NE(i, std::string::npos);
    e00.replace(i, c.remplace.size(), c.par);
    std::string chemin = preparer(std::string("refus_") + c.nom, c.fixture, e00);
    auto r = convertir({chemin});
    EXPECT_EQ(r.statut, 1);
    std::string attendu = "\nErreur de traitement : " + c.message + "\n";
    ASSERT_GE(r.ecran.size(), attendu.size());
    EXPECT_EQ(r.ecran.substr(r.ecran.size() - attendu.size()), attendu) << r.ecran;
    EXPECT_TRUE(fichiers_de_travail(dossier(chemin)).empty());
}

const std::string P2 = " 1.1000000E+05 2.1000000E+05";

static std::string nom_du_refus(const ::testing::TestParamInfo<t_cas_refus> &info) { return info.param.nom; }

INSTANTIATE_TEST_SUITE_P(
    Points, Refus,
    ::testing::Values(
        t_cas_refus{"signe_x", "index.e00", P2, "+1.1000000E+05 2.1000000E+05",
                    "le caractère n°1 du point \"+1.1000000E+05 2.1000000E+05\"    lu dans le fichier ARC/INFO est incorrect"},
        t_cas_refus{"exposant_x", "index.e00", P2, " 1.1000000E 05 2.1000000E+05",
                    "le caractère n°12 du point \" 1.1000000E 05 2.1000000E+05\"    lu dans le fichier ARC/INFO est incorrect"},
        t_cas_refus{"exposant_y", "index.e00", P2, " 1.1000000E+05 2.1000000E 05",
                    "le caractère n°26 du point \" 1.1000000E+05 2.1000000E 05\"    lu dans le fichier ARC/INFO est incorrect"},
        t_cas_refus{"e_x", "index.e00", P2, " 1.1000000e+05 2.1000000E+05",
                    "le caractère n°11 du point \" 1.1000000e+05 2.1000000E+05\"    lu dans le fichier ARC/INFO est incorrect"},
        t_cas_refus{"e_y", "index.e00", P2, " 1.1000000E+05 2.1000000e+05",
                    "le caractère n°25 du point \" 1.1000000E+05 2.1000000e+05\"    lu dans le fichier ARC/INFO est incorrect"},
        t_cas_refus{"point_virgule", "index.e00", P2, " 1,1000000E+05 2.1000000E+05",
                    "le caractère n°3 du point \" 1,1000000E+05 2.1000000E+05\"    lu dans le fichier ARC/INFO est incorrect"},
        // a point line cut short: the check fails at its line end
        t_cas_refus{"court", "index.e00", P2, " 1.1000000E+05 2.1000000E+0",
                    "le caractère n°28 du point \" 1.1000000E+05 2.1000000E+0\n\"    lu dans le fichier ARC/INFO est incorrect"},
        // a label line shorter than 28 characters is refused the same way
        t_cas_refus{"etiquette_courte", "entete.e00",
                    "\n 4.5012300E+05 1.8001200E+06 4.5012300E+05 1.8001200E+06\n", "\n 4.5012300E+05 1.8001200E+0\n",
                    "le caractère n°28 du point \" 4.5012300E+05 1.8001200E+0\n\"    lu dans le fichier ARC/INFO est incorrect"},
        // an arc header without its number of points at offset 60
        t_cas_refus{"entete_arc_court", "index.e00",
                    "         2         2         2         3         0         0         0\n",
                    "         2         2         2         3         0         0\n",
                    "ligne illisible dans le fichier ARC/INFO :\n         2         2         2         3         0         0\n"}),
    nom_du_refus);

// ---- Work files and the clean exit at every phase

TEST(FichiersDeTravail, ArretALaLegendeDeChaquePhase) {
    const char *phases[] = {"Analyse", "Création des fichiers", ".MIF", ".MID"};
    for (const char *phase : phases) {
        std::string chemin = preparer("arret", "index.e00", fixture("index.e00"));
        std::string rep = dossier(chemin);
        size_t vus = 0;
        auto r = convertir_avec_espion({chemin}, [&](const std::string &legende) {
            if (legende.find(phase) != std::string::npos) {
                vus = fichiers_de_travail(rep).size();
                g_arret_demande = 1;
            }
        });
        EXPECT_EQ(r.statut, 1) << phase;
        EXPECT_NE(r.ecran.find("\nArrêt du programme par l'utilisateur\n"), std::string::npos) << phase << r.ecran;
        // The run's files at the caption: both outputs under their names of
        // the run's own and, until the MIF is written, both work files.
        EXPECT_EQ(vus, std::string(phase) == ".MID" ? 2u : 4u) << phase;
        EXPECT_TRUE(fichiers_de_travail(rep).empty()) << phase;
        EXPECT_FALSE(fichier_existe(rep + "index.MIF")) << phase;
        EXPECT_FALSE(fichier_existe(rep + "index.MID")) << phase;
    }
}

TEST(FichiersDeTravail, RefusDeRemplacerLeMif) {
    std::string chemin = preparer("refus_mif", "index.e00", fixture("index.e00"));
    std::string rep = dossier(chemin);
    ecrire_fichier(rep + "index.MIF", "garder");
    auto r = convertir({chemin}, "n");
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(lire_fichier(rep + "index.MIF"), "garder");
    EXPECT_TRUE(fichiers_de_travail(rep).empty());
}

// The count fields and index records are written without a format: each
// case must give what the format it replaces gives, digits past the width
// and negative values included.
TEST(FormaterEntier, CommeLeFormat) {
    const int64_t valeurs[] = {0, 7, -7, 1234, 12345, 9999999999LL, 12345678901LL, INT64_MIN, INT64_MAX};
    for (int64_t v : valeurs) {
        for (int largeur : {0, 4, 10}) {
            for (bool a_gauche : {false, true}) {
                char attendu[64];
                std::snprintf(attendu, sizeof attendu, a_gauche ? "%-*lld" : "%*lld", largeur,
                              static_cast<long long>(v));
                char obtenu[64];
                char *fin = formater_entier(obtenu, v, largeur, a_gauche);
                EXPECT_EQ(std::string(obtenu, fin), attendu) << v << " " << largeur << " " << a_gauche;
            }
        }
    }
}

// ---- Points walked in place, by lines of two, against the rule

namespace {

// A line coverage of many arcs whose points are drawn from a few, so that
// repeats fall inside a line, across lines and across arcs; lines end in
// LF or CR LF, some with blanks after the points; the arc section passes
// the edges of the input's and the work file's pages, a repeat just after
// the first. coordonnees and
// index get the work files the rule makes of it (heads apart).
struct t_couverture_tiree {
    std::string e00, coordonnees, index;
};

t_couverture_tiree couverture_tiree(unsigned graine, int nb_arcs) {
    std::mt19937 hasard(graine);
    auto tirer = [&](unsigned n) { return static_cast<unsigned>(hasard() % n); };
    const char *valeurs[] = {" 1.0000000E+05", "-2.5000000E+00", " 9.9999999E-99", "-1.2345678E+03"};
    t_couverture_tiree c;
    c.e00 = "EXP  0 /KERDAN/TIREE\nARC  2\n";
    std::string precedent;
    int64_t gardes = 0;
    char champ[128];
    auto fin_de_ligne = [&] { return std::string(tirer(12) == 0 ? 1 + tirer(20) : 0, ' ') + (tirer(3) == 0 ? "\n" : "\r\n"); };
    for (int a = 1; a <= nb_arcs; ++a) {
        unsigned nb = tirer(6) == 0 ? tirer(3) : 2 + tirer(40);
        std::snprintf(champ, sizeof champ, "%10d%10d%10d%10d%10d%10d%10u", a, a, a, a + 1, 0, 0, nb);
        c.e00 += champ + fin_de_ligne();
        std::snprintf(champ, sizeof champ, "%10lld\n", static_cast<long long>(gardes));
        c.index += champ;
        for (unsigned i = 0; i < nb; ++i) {
            // A repeat wherever an input page ends in the first point of a line.
            size_t ici = c.e00.size();
            bool au_bord = i % 2 == 0 && (ici + 27) % t_flux::PAGE_ENTREE < 27;
            std::string point = (au_bord || tirer(4) == 0) && !precedent.empty()
                                    ? precedent
                                    : std::string(valeurs[tirer(4)]) + valeurs[tirer(4)];
            // Before the edge, a second point of its own, most often another
            // than the first: the repeat after the edge is told from it.
            if (i % 2 == 1 && (ici + 90) % t_flux::PAGE_ENTREE < 60) point = std::string(valeurs[a % 4]) + valeurs[i % 4];
            if (i == 0 || point != precedent) {
                c.coordonnees += point + "\n";
                ++gardes;
            }
            precedent = point;
            c.e00 += point + (i % 2 == 1 || i + 1 == nb ? fin_de_ligne() : "");
        }
    }
    std::snprintf(champ, sizeof champ, "%10lld\n", static_cast<long long>(gardes));
    c.index += champ;
    c.e00 += "        -1         0         0         0         0         0         0\n"
             "IFO  2\n"
             "TIREE.BND                       XX   4   4  16         1\n"
             "XMIN              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n"
             "YMIN              4-1   54-1  12 3 60-1  -1  -1-1                   2-\n"
             "XMAX              4-1   94-1  12 3 60-1  -1  -1-1                   3-\n"
             "YMAX              4-1  134-1  12 3 60-1  -1  -1-1                   4-\n"
             "-2.5000000E+00-1.2345678E+03 1.0000000E+05 1.0000000E+05\n";
    std::snprintf(champ, sizeof champ, "TIREE.AAT                       XX   7   7  28%10d\n", nb_arcs);
    c.e00 += champ;
    const char *items[] = {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "TIREE#", "TIREE-ID"};
    for (int i = 0; i < 7; ++i) {
        std::snprintf(champ, sizeof champ, "%-16s  4-1%4d4-1  %s-1                   %d-\n", items[i], 4 * i + 1,
                      i == 4 ? "12 3 60-1  -1  -1" : " 5-1 50-1  -1  -1", i + 1);
        c.e00 += champ;
    }
    for (int a = 1; a <= nb_arcs; ++a) {
        std::snprintf(champ, sizeof champ, "%11d%11d%11d%11d 1.0000000E+00%11d%11d\n", a, a + 1, 0, 0, a, a);
        c.e00 += champ;
    }
    c.e00 += "EOI\nEOS\n";
    return c;
}

// The work files of a run, taken while its MIF phase starts.
t_resultat convertir_et_prendre_le_travail(const std::string &chemin, std::string &coordonnees, std::string &index) {
    std::string rep = dossier(chemin);
    return convertir_avec_espion({chemin}, [&](const std::string &legende) {
        std::vector<std::string> f = fichiers_de_travail(rep);
        if (legende.find(".MIF") != std::string::npos && f.size() == 4) {
            coordonnees = lire_fichier(f[0]);
            index = lire_fichier(f[1]);
        }
    });
}

}  // namespace

// Tens of thousands of points, most of them walked in place two by two:
// the work files are what the rule gives, byte for byte.
TEST(PointsEnPlace, TravailCommeLaRegle) {
    t_couverture_tiree c = couverture_tiree(2026, 3000);
    ASSERT_GT(c.e00.size(), static_cast<size_t>(1.2 * 1024 * 1024));
    std::string chemin = preparer("en_place_regle", "tiree.e00", c.e00);
    std::string coordonnees, index;
    auto r = convertir_et_prendre_le_travail(chemin, coordonnees, index);
    ASSERT_EQ(r.statut, 0) << r.ecran;
    // Where they differ first, not the megabytes of both.
    auto ecart = [](const std::string &a, const std::string &b) {
        return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    };
    std::string attendu = TETE_COORDONNEES + en_crlf(c.coordonnees);
    EXPECT_TRUE(coordonnees == attendu) << ecart(coordonnees, attendu) << " / " << attendu.size();
    attendu = TETE_INDEX + en_crlf(c.index);
    EXPECT_TRUE(index == attendu) << ecart(index, attendu) << " / " << attendu.size();
}

// A character out of place in either point of a line of two, or in the
// point alone on its line, is refused as the point read alone would be:
// its column and the point named, the run stopped there.
TEST(PointsEnPlace, PointRefuseCommeSeul) {
    const std::string bon = couverture_tiree(7, 40).e00;
    const size_t debut = bon.find("\n", bon.find("ARC  2\n") + 7) + 1;  // the first arc's first line of points
    ASSERT_EQ(bon.substr(debut, 1).find_first_of(" -"), 0u);
    for (size_t position : {0, 1, 2, 10, 11, 13, 14, 26, 27, 28, 29, 38, 41, 54, 55}) {
        for (char octet : {'x', '+', '\t'}) {
            std::string e00 = bon;
            if (e00[debut + position] == octet || (octet == '+' && (position % 14 == 11))) continue;
            e00[debut + position] = octet;
            size_t point = debut + position / 28 * 28;
            std::string attendu = "le caractère n°" + std::to_string(position % 28 + 1) + " du point \"" +
                                  e00.substr(point, 28) + "\"    lu dans le fichier ARC/INFO est incorrect";
            std::string chemin = preparer("en_place_refus", "tiree.e00", e00);
            auto r = convertir({chemin});
            EXPECT_EQ(r.statut, 1) << position << " " << octet;
            EXPECT_NE(r.ecran.find(attendu), std::string::npos) << position << " " << octet << "\n" << r.ecran;
            EXPECT_TRUE(fichiers_de_travail(dossier(chemin)).empty());
        }
    }
}
