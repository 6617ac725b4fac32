// Polygon conversions seen whole: the MIF objects (Region objects ring by
// ring, or one Pline per ring under option a), the MID rows (one per object
// written), the console display of the polygon phase, the broken-ring
// counts with their advice, the point limits with and without reduction,
// and the choices of a lines-and-polygons coverage. Every expectation is
// written out from the rules on small hand-made coverages, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/support/ecran.h"
#include "../../core/support/etat.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

namespace {

const std::string FIXTURES = std::string(KERDAN_FIXTURES) + "/polygones/";


struct t_sortie_de_course {
    int statut = 0;
    std::string ecran, mif, mid;
};

// Converts a copy of the E00 text in a fresh directory.
t_sortie_de_course convertir_texte(const std::string &rep, const std::string &base, const std::string &e00,
                                   const std::string &option) {
    std::string r = repertoire_temporaire(rep);
    ecrire_fichier(r + base + ".e00", e00);
    std::vector<std::string> args = {r + base + ".e00"};
    if (!option.empty()) args.push_back(option);
    t_resultat res = convertir(args);
    return {res.statut, res.ecran, lire_fichier(r + base + ".MIF"), lire_fichier(r + base + ".MID")};
}

t_sortie_de_course convertir_fixture(const std::string &base, const std::string &option) {
    std::string rep = "regions_" + base + "_" + (option.empty() ? std::string("0") : option);
    return convertir_texte(rep, base, lire_fichier(FIXTURES + base + ".e00"), option);
}

// The MIF header of the hand-made coverages: bounds in degrees, the
// identifier and an 8-character name as columns.
std::string entete(const std::string &prefixe) {
    return "Version 2\nDelimiter \",\"\nCoordSys Earth Projection 1, 0\nColumns 2\n  " + prefixe +
           "_ID Decimal (11,0)\n  NOM Char (8)\nData\n\n";
}

// The console rows. The caption of a file leaves its colon in column 39
// (12 - length of the base name blanks after the extension), the value from
// column 42; a count row has its caption from column 4, the colon in column
// 39 and the count right-aligned in columns 41 to 44.
std::string ligne_analyse(const std::string &type) {
    return "Analyse du fichier au format ARC/INFO :  100 %   " + type + "\n";
}
const std::string TRAVAIL = "Création des fichiers de travail      :  100 %\n";
std::string legende(const std::string &base, const std::string &extension) {
    int blancs = 12 - static_cast<int>(base.size());
    return "Création du  fichier  " + base + "." + extension + std::string(blancs < 1 ? 1 : blancs, ' ') +
           ":  100 %\n";
}
std::string rang(const std::string &texte, int colonnes, long compte) {
    char n[16];
    std::snprintf(n, sizeof n, "%4ld", compte);
    return "   " + texte + std::string(static_cast<size_t>(38 - 3 - colonnes), ' ') + ": " + n + "\n";
}
std::string rang_polygones(long n) { return rang("Nombre de polygones", 19, n); }
std::string rang_arcs_fermes(long n) { return rang("Nombre d'arcs fermés", 20, n); }

const std::string CONSEIL_SUITE =
    "      \"labelerror\", \"nodeerror\", ou :\n"
    "      \"editcov\" \"draw arc node dangle\",\n"
    "      \"editplot\" \"Plot Dangle node errors\" (N or Y)? YES, etc ...\n"
    "      ou effacement des arcs reliant les polygones par \"dissolve\".\n";
const std::string CONSEIL_POLYGONES =
    "      Repérage des polygones ouverts sous ARC/INFO par les commandes :\n" + CONSEIL_SUITE;
const std::string CONSEIL_ARCS_FERMES =
    "      Repérage des arcs fermés ouverts sous ARC/INFO par les commandes :\n" + CONSEIL_SUITE;
const std::string R_INUTILE = "Il était inutile de prendre l'option \"r\".\n";

// ---------------------------------------------------------------- worked example

// Arc 5: A (0,0), (0,4), (4,4), B (4,0); arc 7: A, C (2,-2), B; arc 9 (an
// island): D (1,1), (1,2), (2,2), (2,1), D. Polygon 2 lists 5, -7, 0, 9;
// polygon 3 is the island, -9. The universe polygon lists 0, -5, 7 and its
// record holds a comma.
const std::string ANNEAU_5_MOINS_7 =
    " 0.0000000E+00 0.0000000E+00\n"
    " 0.0000000E+00 4.0000000E+00\n"
    " 4.0000000E+00 4.0000000E+00\n"
    " 4.0000000E+00 0.0000000E+00\n"
    " 2.0000000E+00 -2.0000000E+00\n"  // arc 7 backwards, B skipped; a blank before -y
    " 0.0000000E+00 0.0000000E+00\n";
const std::string ANNEAU_9 =
    " 1.0000000E+00 1.0000000E+00\n"
    " 1.0000000E+00 2.0000000E+00\n"
    " 2.0000000E+00 2.0000000E+00\n"
    " 2.0000000E+00 1.0000000E+00\n"
    " 1.0000000E+00 1.0000000E+00\n";
const std::string ANNEAU_MOINS_9 =
    " 1.0000000E+00 1.0000000E+00\n"
    " 2.0000000E+00 1.0000000E+00\n"
    " 2.0000000E+00 2.0000000E+00\n"
    " 1.0000000E+00 2.0000000E+00\n"
    " 1.0000000E+00 1.0000000E+00\n";

// The counts of the MIF phase as the console keeps them, cursor moves
// shown: the rows under the caption's, the objects' legend again each time
// the count is 1, the open ones' legend once a phase, and the value moved
// right with a long base name.
TEST(RegionsTerminal, LaConsoleTientSesRangsEtSesLegendes) {
    std::string ecran;
    {
        auto *faux = new t_terminal_factice(true);
        faux->rediriger(&ecran);
        t_sortie_console sortie(faux, t_page_de_code::UTF8);
        t_etat e;
        e.sortie = &sortie;
        LEGENDE(e, "MIF :\n\n", "MIF :", 3);
        POURCENTAGE(e, 50);
        COMPTE(e, t_rang_de_compte::OBJETS, "Objets", 1);
        COMPTE(e, t_rang_de_compte::OBJETS, "Objets", 1);
        COMPTE(e, t_rang_de_compte::OUVERTS, "Ouverts", 2);
        COMPTE(e, t_rang_de_compte::OBJETS, "Objets", 2);
        COMPTE(e, t_rang_de_compte::OUVERTS, "Ouverts", 2);
        LEGENDE(e, "MID :\n", "MID :");
        COMPTE(e, t_rang_de_compte::OUVERTS, "Ouverts", 1);
        sortie.vider();
    }
    EXPECT_EQ(ecran,
              "MIF :\n\n<-2,45> 50 %<1,4>Objets<0,39>:<0,41>   1<0,4>Objets<0,39>:<0,41>   1"
              "<1,4>Ouverts<0,39>:<0,41>   2<-1,41>   2<1,41>   2"
              "MID :\n<1,4>Ouverts<0,39>:<0,41>   1");
}

TEST(RegionsExemple, Type1RegionDeDeuxAnneaux) {
    auto r = convertir_fixture("exemple", "");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.mif, en_crlf(entete("EXEMPLE") +
                             "Region 2         \n"
                             "   6      \n" + ANNEAU_5_MOINS_7 +
                             "   5      \n" + ANNEAU_9 +
                             "Region 1         \n"
                             "   5      \n" + ANNEAU_MOINS_9));
    EXPECT_EQ(r.mid, en_crlf("10,TROUE\n20,ILE\n"));
    // Junctions and closures all pass: no open-ring row, no advice; the
    // universe's comma is neither written nor counted.
    EXPECT_EQ(r.ecran, ligne_analyse("polygones") + TRAVAIL + legende("exemple", "MIF") + rang_polygones(2) +
                           legende("exemple", "MID"));
}

TEST(RegionsExemple, Type6UnePlineEtUneRangeeParAnneau) {
    auto r = convertir_fixture("exemple", "a");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.mif, en_crlf(entete("EXEMPLE") +
                             "Pline 6         \n" + ANNEAU_5_MOINS_7 +
                             "Pline 5         \n" + ANNEAU_9 +
                             "Pline 5         \n" + ANNEAU_MOINS_9));
    // The polygon with an island gives two Plines, hence its row twice.
    EXPECT_EQ(r.mid, en_crlf("10,TROUE\n10,TROUE\n20,ILE\n"));
    EXPECT_EQ(r.ecran, ligne_analyse("polygones") + "   -> conversion des polygones en arcs fermés\n" + TRAVAIL +
                           legende("exemple", "MIF") + rang_arcs_fermes(2) + legende("exemple", "MID"));
}

// ---------------------------------------------------------------- separators

// Arc 1: a closed square of 5 points, arcs 2 and 3 closed triangles of 4.
const std::string CARRE =
    " 0.0000000E+00 0.0000000E+00\n 0.0000000E+00 1.0000000E+00\n 1.0000000E+00 1.0000000E+00\n"
    " 1.0000000E+00 0.0000000E+00\n 0.0000000E+00 0.0000000E+00\n";
const std::string TRIANGLE_2 =
    " 2.0000000E+00 0.0000000E+00\n 2.0000000E+00 1.0000000E+00\n 3.0000000E+00 0.0000000E+00\n"
    " 2.0000000E+00 0.0000000E+00\n";
const std::string TRIANGLE_3 =
    " 4.0000000E+00 0.0000000E+00\n 4.0000000E+00 1.0000000E+00\n 5.0000000E+00 0.0000000E+00\n"
    " 4.0000000E+00 0.0000000E+00\n";

// Polygons: 2 of 0 entries; 3: 0, 1; 4: 2, 0, 0, 3; 5: 3, 0;
// 6: 0, 0, 1, 0, 0, 2, 0.
TEST(RegionsZeros, Type1AucunAnneauVide) {
    auto r = convertir_fixture("zeros", "");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.mif, en_crlf(entete("ZEROS") +
                             "Region 0         \n"
                             "Region 1         \n   5      \n" + CARRE +
                             "Region 2         \n   4      \n" + TRIANGLE_2 + "   4      \n" + TRIANGLE_3 +
                             "Region 1         \n   4      \n" + TRIANGLE_3 +
                             "Region 2         \n   5      \n" + CARRE + "   4      \n" + TRIANGLE_2));
    EXPECT_EQ(r.mid, en_crlf("2,VIDE\n3,TETE\n4,DOUBLE\n5,QUEUE\n6,TOUS\n"));
    EXPECT_EQ(r.ecran, ligne_analyse("polygones") + TRAVAIL + legende("zeros", "MIF") + rang_polygones(5) +
                           legende("zeros", "MID"));
}

TEST(RegionsZeros, Type6RienPourLePolygoneSansEntree) {
    auto r = convertir_fixture("zeros", "a");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.mif, en_crlf(entete("ZEROS") + "Pline 5         \n" + CARRE + "Pline 4         \n" + TRIANGLE_2 +
                             "Pline 4         \n" + TRIANGLE_3 + "Pline 4         \n" + TRIANGLE_3 +
                             "Pline 5         \n" + CARRE + "Pline 4         \n" + TRIANGLE_2));
    EXPECT_EQ(r.mid, en_crlf("3,TETE\n4,DOUBLE\n4,DOUBLE\n5,QUEUE\n6,TOUS\n6,TOUS\n"));
    // The object count is the polygon count, the empty polygon included.
    EXPECT_EQ(r.ecran, ligne_analyse("polygones") + "   -> conversion des polygones en arcs fermés\n" + TRAVAIL +
                           legende("zeros", "MIF") + rang_arcs_fermes(5) + legende("zeros", "MID"));
}

// Polygons of arcs without points (arc 2): 2 lists only arc 2; 3 lists 1,
// 0, 2; 4 lists 2, 1. Such an arc adds nothing and begins no ring; under
// the closed-arc conversion a run of them stands as an object without
// geometry, with its row.
TEST(RegionsArcSansPoint, NiAnneauNiRangee) {
    auto r1 = convertir_fixture("arc_sans_point", "");
    EXPECT_EQ(r1.mif, en_crlf(entete("NUL") + "Region 0         \n" + "Region 1         \n   5      \n" + CARRE +
                              "Region 1         \n   5      \n" + CARRE));
    EXPECT_EQ(r1.mid, en_crlf("2,SANS\n3,UN\n4,APRES\n"));
    auto r6 = convertir_fixture("arc_sans_point", "a");
    EXPECT_EQ(r6.mif, en_crlf(entete("NUL") + "None\n" + "Pline 5         \n" + CARRE + "None\n" +
                              "Pline 5         \n" + CARRE));
    EXPECT_EQ(r6.mid, en_crlf("2,SANS\n3,UN\n3,UN\n4,APRES\n"));
}

// Only the universe polygon: no object, the count 0 without its caption.
TEST(RegionsUnivers, JamaisEcrit) {
    for (const char *option : {"", "a"}) {
        auto r = convertir_fixture("univers", option);
        EXPECT_EQ(r.statut, 0);
        EXPECT_EQ(r.mif, en_crlf(entete("UNIVERS"))) << option;
        EXPECT_EQ(r.mid, "") << option;
        std::string conversion = *option ? "   -> conversion des polygones en arcs fermés\n" : "";
        EXPECT_EQ(r.ecran, ligne_analyse("polygones") + conversion + TRAVAIL + legende("univers", "MIF") +
                               std::string(40, ' ') + "   0\n" + legende("univers", "MID"))
            << option;
    }
}

// ---------------------------------------------------------------- broken rings

// Arc 1: (0,0) (0,1) (1,1); arc 2: (1,1) (1,0) (0,0); arc 3: (1,1) (1,0);
// arc 4: (2,2) (0,0). Polygons: 2 = 1, 2 (closed); 3 = 1, 3 (does not
// close: 1); 4 = 1, 4 (arcs that do not join: 1); 5 = 4, 3 (neither: 2).
// The universe, 4, 3, would count 2 more if it were walked.
const std::string OUVERTS_MIF_OBJETS[] = {
    " 0.0000000E+00 0.0000000E+00\n 0.0000000E+00 1.0000000E+00\n 1.0000000E+00 1.0000000E+00\n"
    " 1.0000000E+00 0.0000000E+00\n 0.0000000E+00 0.0000000E+00\n",
    " 0.0000000E+00 0.0000000E+00\n 0.0000000E+00 1.0000000E+00\n 1.0000000E+00 1.0000000E+00\n"
    " 1.0000000E+00 0.0000000E+00\n",
    // arc 4's first point (2,2) is skipped though it does not join
    " 0.0000000E+00 0.0000000E+00\n 0.0000000E+00 1.0000000E+00\n 1.0000000E+00 1.0000000E+00\n"
    " 0.0000000E+00 0.0000000E+00\n",
    " 2.0000000E+00 2.0000000E+00\n 0.0000000E+00 0.0000000E+00\n 1.0000000E+00 0.0000000E+00\n",
};

TEST(RegionsOuverts, Type1ComptesEtConseils) {
    auto r = convertir_fixture("ouverts", "");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.mif, en_crlf(entete("OUVERTS") + "Region 1         \n   5      \n" + OUVERTS_MIF_OBJETS[0] +
                             "Region 1         \n   4      \n" + OUVERTS_MIF_OBJETS[1] +
                             "Region 1         \n   4      \n" + OUVERTS_MIF_OBJETS[2] +
                             "Region 1         \n   3      \n" + OUVERTS_MIF_OBJETS[3]));
    EXPECT_EQ(r.mid, en_crlf("2,FERME\n3,OUVERT\n4,DISJOINT\n5,LES DEUX\n"));
    EXPECT_EQ(r.ecran, ligne_analyse("polygones") + TRAVAIL + legende("ouverts", "MIF") + rang_polygones(4) +
                           rang("Nombre de polygones ouverts", 27, 4) + CONSEIL_POLYGONES +
                           legende("ouverts", "MID"));
}

TEST(RegionsOuverts, Type6ComptesEtConseils) {
    auto r = convertir_fixture("ouverts", "a");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.mif, en_crlf(entete("OUVERTS") + "Pline 5         \n" + OUVERTS_MIF_OBJETS[0] + "Pline 4         \n" +
                             OUVERTS_MIF_OBJETS[1] + "Pline 4         \n" + OUVERTS_MIF_OBJETS[2] +
                             "Pline 3         \n" + OUVERTS_MIF_OBJETS[3]));
    EXPECT_EQ(r.mid, en_crlf("2,FERME\n3,OUVERT\n4,DISJOINT\n5,LES DEUX\n"));
    EXPECT_EQ(r.ecran, ligne_analyse("polygones") + "   -> conversion des polygones en arcs fermés\n" + TRAVAIL +
                           legende("ouverts", "MIF") + rang_arcs_fermes(4) +
                           rang("Nombre d'arcs fermés ouverts", 28, 4) + CONSEIL_ARCS_FERMES +
                           legende("ouverts", "MID"));
}

// On a terminal the open-ring row comes with the first polygon that breaks
// (the second one here, after the first's count), and the count is kept up
// to date after every polygon.
TEST(RegionsOuverts, TerminalOuvertsDesLaPremiereCassure) {
    std::string r = repertoire_temporaire("regions_ouverts_terminal");
    ecrire_fichier(r + "ouverts.e00", lire_fichier(FIXTURES + "ouverts.e00"));
    t_resultat res = convertir({r + "ouverts.e00"}, "", true);
    EXPECT_EQ(res.statut, 0);
    auto premier = res.ecran.find("Nombre de polygones ouverts");
    auto compte2 = res.ecran.find("   2");
    ASSERT_NE(premier, std::string::npos);
    ASSERT_NE(compte2, std::string::npos);
    EXPECT_LT(compte2, premier);
    EXPECT_EQ(res.ecran.find("Nombre de polygones ouverts", premier + 1), std::string::npos);
    EXPECT_NE(res.ecran.find("Repérage des polygones ouverts"), std::string::npos);
}

// ---------------------------------------------------------------- point limits

std::string valeur(double x) {
    char t[32];
    std::snprintf(t, sizeof t, "%14.7E", x);
    return t;
}

// A closed ring of n points on a circle (n - 1 distinct points, then the
// first again), as point texts.
std::vector<std::string> cercle(int n, double rayon, double cx) {
    std::vector<std::string> p;
    for (int i = 0; i < n - 1; ++i) {
        double a = 2 * M_PI * i / (n - 1);
        p.push_back(valeur(cx + rayon * std::cos(a)) + valeur(rayon * std::sin(a)));
    }
    p.push_back(p.front());
    for (size_t i = 1; i < p.size(); ++i) EXPECT_NE(p[i], p[i - 1]);
    return p;
}

std::string ligne_mif(const std::string &point) {
    return point[14] == '-' ? point.substr(0, 14) + " " + point.substr(14) + "\n" : point + "\n";
}

std::string lignes_mif(const std::vector<std::string> &points) {
    std::string r;
    for (auto &p : points) r += ligne_mif(p);
    return r;
}

// Reduced: the first point kept, each following line blanked over its length.
std::string lignes_reduites(const std::vector<std::string> &points) {
    std::string r = ligne_mif(points[0]);
    for (size_t i = 1; i < points.size(); ++i) r += std::string(ligne_mif(points[i]).size() - 1, ' ') + "\n";
    return r;
}

// A coverage of three arcs: two circles of n1 and n2 points and a small
// triangle; polygon 2 is the first circle, polygon 3 the second with the
// triangle as its island.
struct t_couverture_limites {
    std::vector<std::string> a1, a2, a3;
    std::string e00;
};

t_couverture_limites couverture_limites(int n1, int n2) {
    t_couverture_limites c;
    c.a1 = cercle(n1, 40, -60);
    c.a2 = cercle(n2, 40, 60);
    c.a3 = {valeur(60) + valeur(0), valeur(61) + valeur(-1), valeur(59) + valeur(-1), valeur(60) + valeur(0)};
    std::string t = "EXP  0 /ESSAI/LIMITES.E00\nARC  2\n";
    char l[128];
    int k = 0;
    for (auto *a : {&c.a1, &c.a2, &c.a3}) {
        ++k;
        std::snprintf(l, sizeof l, "%10d%10d%10d%10d%10d%10d%10zu\n", k, k, 1, 1, 0, 0, a->size());
        t += l;
        for (size_t i = 0; i < a->size(); i += 2) t += (*a)[i] + (i + 1 < a->size() ? (*a)[i + 1] : "") + "\n";
    }
    t += "        -1         0         0         0         0         0         0\n";
    std::string boite = valeur(-100) + valeur(-40) + valeur(100) + valeur(40);
    t += "PAL  2\n";
    t += "         1" + boite + "\n         1         0         0\n";
    t += "         1" + boite + "\n         1         0         0\n";
    t += "         3" + boite + "\n         2         0         0         0         0         0\n"
         "         3         0         0\n";
    t += "        -1         0         0         0         0         0         0\n";
    t += "IFO  2\n"
         "LIMITES.BND                     XX   4   4  16         1\n"
         "XMIN              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n"
         "YMIN              4-1   54-1  12 3 60-1  -1  -1-1                   2-\n"
         "XMAX              4-1   94-1  12 3 60-1  -1  -1-1                   3-\n"
         "YMAX              4-1  134-1  12 3 60-1  -1  -1-1                   4-\n" +
         boite +
         "\n"
         "LIMITES.PAT                     XX   5   5  24         3\n"
         "AREA              4-1   14-1  12 3 60-1  -1  -1-1                   1-\n"
         "PERIMETER         4-1   54-1  12 3 60-1  -1  -1-1                   2-\n"
         "LIMITES#          4-1   94-1   5-1 50-1  -1  -1-1                   3-\n"
         "LIMITES-ID        4-1  134-1   5-1 50-1  -1  -1-1                   4-\n"
         "NOM               8-1  174-1   8-1 20-1  -1  -1-1                   5-\n"
         " 0.0000000E+00 0.0000000E+00          1          0U\n"
         " 0.0000000E+00 0.0000000E+00          2          2UN\n"
         " 0.0000000E+00 0.0000000E+00          3          3DEUX\n"
         "EOI\nEOS\n";
    c.e00 = t;
    return c;
}

std::string compte_anneau(size_t n) {
    char t[16];
    std::snprintf(t, sizeof t, "%4zu", n);
    return std::string(t) + std::string(10 - std::string(t).size(), ' ') + "\n";
}
std::string compte_pline(size_t n) {
    char t[16];
    std::snprintf(t, sizeof t, "%-4zu", n);
    return "Pline " + std::string(t) + std::string(10 - std::string(t).size(), ' ') + "\n";
}

TEST(RegionsLimites, Anneaux4092Et4093) {
    auto c = couverture_limites(4092, 4093);
    const std::string debut = ligne_analyse("polygones") + TRAVAIL + legende("anneaux", "MIF") + rang_polygones(2);
    const std::string attention = "\nAttention : 1 polygone dépasse 4092 points. MAPINFO 2.0 ne peut l'afficher\n";
    // Without r: counted (once, the 4093 ring), written whole.
    auto r = convertir_texte("regions_limites_poly", "anneaux", c.e00, "");
    EXPECT_EQ(r.statut, 0);
    std::string objets = "Region 1         \n" + compte_anneau(4092) + lignes_mif(c.a1) + "Region 2         \n" +
                         compte_anneau(4093) + lignes_mif(c.a2) + compte_anneau(4) + lignes_mif(c.a3);
    EXPECT_TRUE(r.mif == en_crlf(entete("LIMITES") + objets));
    EXPECT_EQ(r.mid, en_crlf("2,UN\n3,DEUX\n"));
    EXPECT_EQ(r.ecran, debut + attention + "Utilisez l'option \"r\"\n" + legende("anneaux", "MID"));
    // With r: only the 4093 ring is reduced; the region keeps its 2 rings
    // and the island after it is untouched; the file keeps its length.
    auto rr = convertir_texte("regions_limites_poly_r", "anneaux", c.e00, "r");
    EXPECT_EQ(rr.statut, 0);
    std::string reduits = "Region 1         \n" + compte_anneau(4092) + lignes_mif(c.a1) + "Region 2         \n" +
                          compte_anneau(1) + lignes_reduites(c.a2) + compte_anneau(4) + lignes_mif(c.a3);
    EXPECT_TRUE(rr.mif == en_crlf(entete("LIMITES") + reduits));
    EXPECT_EQ(rr.mif.size(), r.mif.size());
    EXPECT_EQ(rr.ecran, debut + attention +
                            "L'option \"r\" utilisée permettra peut-être de résoudre ce problème\n"
                            "si le nombre de polygones inclus n'est pas trop grand\n" +
                            legende("anneaux", "MID"));
    // Under type 6 the limit is 8126: nothing over it, r was useless.
    auto ra = convertir_texte("regions_limites_poly_ar", "anneaux", c.e00, "ar");
    EXPECT_TRUE(ra.mif == en_crlf(entete("LIMITES") + compte_pline(4092) + lignes_mif(c.a1) + compte_pline(4093) +
                                  lignes_mif(c.a2) + compte_pline(4) + lignes_mif(c.a3)));
    EXPECT_EQ(ra.mid, en_crlf("2,UN\n3,DEUX\n3,DEUX\n"));
    EXPECT_EQ(ra.ecran, ligne_analyse("polygones") + "   -> conversion des polygones en arcs fermés\n" + TRAVAIL +
                            legende("anneaux", "MIF") + rang_arcs_fermes(2) + R_INUTILE + legende("anneaux", "MID"));
}

TEST(RegionsLimites, Plines8126Et8127) {
    auto c = couverture_limites(8126, 8127);
    const std::string debut = ligne_analyse("polygones") + "   -> conversion des polygones en arcs fermés\n" + TRAVAIL +
                              legende("plines", "MIF") + rang_arcs_fermes(2);
    const std::string attention = "\nAttention : 1 arc fermé dépasse 8126 points. MAPINFO 2.0 ne peut l'afficher\n";
    for (const char *option : {"a", "ra"}) {
        bool reduire = option[1] != '\0';
        auto r = convertir_texte(std::string("regions_limites_arcs_") + option, "plines", c.e00, option);
        EXPECT_EQ(r.statut, 0);
        std::string objets = compte_pline(8126) + lignes_mif(c.a1) +
                             (reduire ? "Pline    1      \n" + lignes_reduites(c.a2)
                                      : compte_pline(8127) + lignes_mif(c.a2)) +
                             compte_pline(4) + lignes_mif(c.a3);
        EXPECT_TRUE(r.mif == en_crlf(entete("LIMITES") + objets)) << option;
        EXPECT_EQ(r.mid, en_crlf("2,UN\n3,DEUX\n3,DEUX\n"));
        EXPECT_EQ(r.ecran, debut + attention +
                               (reduire ? "L'option \"r\" utilisée permettra peut-être de résoudre ce problème\n"
                                        : "Utilisez l'option \"r\"\n") +
                               legende("plines", "MID"))
            << option;
    }
    // As regions both circles are over 4092: the plural report.
    auto r1 = convertir_texte("regions_limites_arcs_1", "plines", c.e00, "");
    EXPECT_EQ(r1.ecran, ligne_analyse("polygones") + TRAVAIL + legende("plines", "MIF") + rang_polygones(2) +
                            "\nAttention : 2 polygones dépassent 4092 points. MAPINFO 2.0 ne peut les afficher\n"
                            "Utilisez l'option \"r\"\n" +
                            legende("plines", "MID"));
}

// ---------------------------------------------------------------- lines and polygons

// Arc 1: (0,0) (0,1) (1,1), arc 2: (1,1) (1,0) (0,0), each with its .AAT
// record (identifiers 101, 102, routes R1, R2, the route on a line of its
// own); polygon 2 = 1, 2 with its .PAT record (7, CARRE).
const std::string LP_ARC_1 = " 0.0000000E+00 0.0000000E+00\n 0.0000000E+00 1.0000000E+00\n 1.0000000E+00 1.0000000E+00\n";
const std::string LP_ARC_2 = " 1.0000000E+00 1.0000000E+00\n 1.0000000E+00 0.0000000E+00\n 0.0000000E+00 0.0000000E+00\n";
const std::string LP_ANNEAU = " 0.0000000E+00 0.0000000E+00\n 0.0000000E+00 1.0000000E+00\n 1.0000000E+00 1.0000000E+00\n"
                              " 1.0000000E+00 0.0000000E+00\n 0.0000000E+00 0.0000000E+00\n";
const std::string LP_ENTETE_LIGNES =
    "Version 2\nDelimiter \",\"\nCoordSys Earth Projection 1, 0\nColumns 2\n  LP_ID Decimal (11,0)\n"
    "  ROUTE Char (8)\nData\n\n";

TEST(RegionsLignesEtPolygones, ChoixSelonLOption) {
    struct t_cas {
        const char *option;
        const char *ligne;  // the analysis line after the type
        int type;
        bool r_inutile;
    };
    const t_cas cas[] = {
        {"", "   ( conversion en polygones par défaut )\n", TYPE_POLYGONES, false},
        {"r", "   ( conversion en polygones par défaut )\n", TYPE_POLYGONES, true},
        {"a", "   -> conversion des polygones en arcs fermés\n", TYPE_ARCS_FERMES, false},
        {"ar", "   -> conversion des polygones en arcs fermés\n", TYPE_ARCS_FERMES, true},
        {"ra", "   -> conversion des polygones en arcs fermés\n", TYPE_ARCS_FERMES, true},
        {"l", "   -> conversion en lignes\n", TYPE_LIGNES, false},
        {"lr", "   -> conversion en lignes\n", TYPE_LIGNES, true},
        {"rl", "   -> conversion en lignes\n", TYPE_LIGNES, true},
    };
    for (const auto &c : cas) {
        auto r = convertir_fixture("lignes_polygones", c.option);
        EXPECT_EQ(r.statut, 0) << c.option;
        std::string mif, mid, compte;
        switch (c.type) {
        case TYPE_POLYGONES:
            mif = entete("LP") + "Region 1         \n   5      \n" + LP_ANNEAU;
            mid = "7,CARRE\n";
            compte = rang_polygones(1);
            break;
        case TYPE_ARCS_FERMES:
            mif = entete("LP") + "Pline 5         \n" + LP_ANNEAU;
            mid = "7,CARRE\n";
            compte = rang_arcs_fermes(1);
            break;
        default:
            mif = LP_ENTETE_LIGNES + "Pline 3         \n" + LP_ARC_1 + "Pline 3         \n" + LP_ARC_2;
            mid = "101,R1\n102,R2\n";
            compte = rang("Nombre de lignes", 16, 2);
        }
        EXPECT_EQ(r.mif, en_crlf(mif)) << c.option;
        EXPECT_EQ(r.mid, en_crlf(mid)) << c.option;
        EXPECT_EQ(r.ecran, ligne_analyse("lignes et polygones") + c.ligne + TRAVAIL +
                               legende("lignes_polygones", "MIF") + compte + (c.r_inutile ? R_INUTILE : "") +
                               legende("lignes_polygones", "MID"))
            << c.option;
    }
}

TEST(RegionsLignesEtPolygones, PointDInterrogationSansRemarque) {
    auto r = convertir_fixture("lignes_polygones", "?");
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.ecran, ligne_analyse("lignes et polygones"));
    EXPECT_EQ(r.mif.find("Region"), std::string::npos);
    EXPECT_EQ(r.mif.find("Pline"), std::string::npos);
}

}  // namespace
