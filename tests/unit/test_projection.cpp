// The reading of the PRJ section under --projection, piece by piece: the
// parameter values, the joining of the section's lines, and the CoordSys
// clause for every projection, datum and unit of the table, with the reason
// given for every section the table does not know; then the sections of the
// real exports of tests/corpus.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../core/lecture/projection.h"
#include "../support/conversion.h"

namespace {

// Takes PRJ text through the steps a run needs: parameter values alone, raw lines joined, then a
// whole section turned into a clause or refused with a reason. The clause tests are tables of rows
// built with section() and the shared parameter lists, and their loops use EXPECT, so one wrong
// row does not hide the next. The corpus test chains the steps on real files: section_du_fichier
// gives raw lines, lignes_de_projection joins them, and e_clause_de_projection reads the result.
TEST(Projection, ValeursDesParametres) {
    struct t_cas {
        const char *texte;
        double valeur;
    };
    const t_cas BONS[] = {
        {" 49  0  0.000 /* 1st standard parallel", 49},
        {"-100  0  0.000 /* central meridian", -100},
        {"-0 30 0.0", -0.5},
        {"-0 0 36.0 /* a minus on zero degrees", -0.01},
        {" 45 30 36.000", 45.51},
        {"0.00000 /* false easting (meters)", 0},
        {"0.9996", 0.9996},
        {"-1.5E+05", -150000},
        {"500000.", 500000},
        {".5", 0.5},
    };
    for (const t_cas &c : BONS) {
        // The start value is none of the expected ones, so a call that returned true without
        // storing anything would fail, even on the row that expects 0.
        double v = 12345;
        EXPECT_TRUE(e_valeur_de_parametre(c.texte, v)) << c.texte;
        EXPECT_DOUBLE_EQ(v, c.valeur) << c.texte;
    }
    // Two or four numbers, minutes or seconds of 60, and a sign anywhere but on the degrees are
    // refused, as is a sign cut off from its digits. "inf", "nan" and "0x10" are here because
    // strtod would accept them, and "1.2.3", "1e" and "1,5" because it would stop early and give
    // the part before.
    const char *const REFUSES[] = {"",       "/* only a comment", "49 0",  "49 60 0", "49 0 60",   "49 -3 0",
                                   "49 0 -1", "- 1",              "1.2.3", "inf",     "nan",       "0x10",
                                   "1e",      "49 0 0 0",         "4 9",   "abc",     "1,5"};
    for (const char *texte : REFUSES) {
        double v = 0;
        EXPECT_FALSE(e_valeur_de_parametre(texte, v)) << '"' << texte << '"';
    }
}

TEST(Projection, LignesJointes) {
    // A lone "~" gives no line of its own, while text after "~" goes on from the line before: the
    // cut comment takes " in two", then " and three". "Datum" and "Units" follow each other with
    // no "~" between them and must still stay two lines.
    const std::vector<std::string> lues = {
        "Projection    TRANSVERSE", "~",  "Parameters", "~", " 0.9996 /* a comment cut", "~ in two",
        "~ and three",              "~",  "Datum         NAD83",   "Units         METERS", "~"};
    // The blank that opens the parameter line is kept: joining does not trim.
    const std::vector<std::string> attendues = {"Projection    TRANSVERSE", "Parameters",
                                                " 0.9996 /* a comment cut in two and three",
                                                "Datum         NAD83", "Units         METERS"};
    EXPECT_EQ(lignes_de_projection(lues), attendues);
}

// The keyword lines of a section, then its parameters after "Parameters".
std::vector<std::string> section(const std::vector<std::string> &mots, const std::vector<std::string> &parametres) {
    // The words are copied, so the shared constants can serve many rows.
    std::vector<std::string> lignes = mots;
    // This line is added even when there are no parameters; rows that need a section without it
    // list their lines by hand.
    lignes.push_back("Parameters");
    lignes.insert(lignes.end(), parametres.begin(), parametres.end());
    return lignes;
}

// Zone 13 has its central meridian at 6 * 13 - 183 = -105. Zunits, Spheroid and the zero shifts
// must be accepted and leave no mark on the clause.
const std::vector<std::string> UTM13 = {"Projection    UTM", "Zone          13", "Datum         NAD27",
                                        "Zunits        NO", "Units         METERS", "Spheroid      CLARKE1866",
                                        "Xshift        0.0000000000", "Yshift        0.0000000000"};
// The section gives the two parallels first, but the clause wants the meridian and the origin
// latitude before them: -100, 40, 49, 77, 1000, -2000. The six values all differ, so two of them
// swapped would show. Tests also pick lines by index, so the order must stay.
const std::vector<std::string> CONIQUE = {" 49  0  0.000 /* 1st standard parallel",
                                          " 77  0  0.000 /* 2nd standard parallel",
                                          "-100  0  0.000 /* central meridian",
                                          " 40  0  0.000 /* latitude of projection's origin",
                                          "1000.0 /* false easting (meters)", "-2000.0 /* false northing (meters)"};
// Here the scale factor comes first in the section and third in the clause, after the meridian and
// the origin latitude. Only the first two lines and the third carry a comment, so values are told
// apart by place and not by their wording.
const std::vector<std::string> TRANSVERSE = {"0.9999 /* scale factor", "-0 30 0.0 /* central meridian",
                                             " 49  0  0.000 /* origin", "400000.0", "-100000.0"};

struct t_clause {
    const char *nom;
    std::vector<std::string> lignes;
    // Whether the coverage's limits fit in degrees, which the section cannot tell; a GEOGRAPHIC
    // section is refused when this is false.
    bool en_degres;
    const char *clause;
};

// Covers the accepted sections. Keywords and values are read in any case, the false origin follows
// the units, and a UTM section without a zone takes it from a point: longitude 15.5 falls in zone
// 33, whose meridian is 15. A negative latitude there, even "-0 0 1", gives the southern false
// northing of 10000000 metres.
TEST(Projection, ClausesDeLaTable) {
    // Lengths in feet are metres times 3937/1200: the UTM easting of 500000 becomes
    // 1640416.66666667, and ALBERS turns 1000 into 3280.83333333333, so parameters are taken as
    // metres even under "Units FEET". With a zone given, a Yshift of 10000000 of either sign means
    // the south and comes out positive. State plane rows take every figure from the FIPS zone and
    // the datum, with "0101" and "101" the same zone.
    const t_clause CAS[] = {
        {"UTM", section(UTM13, {}), false, "8, 62, \"m\", -105, 0, 0.9996, 500000, 0"},
        {"UTM zone 1", section({"Projection UTM", "Zone 1", "Datum NAD83", "Units METERS"}, {}), false,
         "8, 74, \"m\", -177, 0, 0.9996, 500000, 0"},
        {"UTM zone 60, WGS84",
         section({"projection    utm", "zone          60", "datum         wgs84", "units         meters"}, {}), false,
         "8, 104, \"m\", 177, 0, 0.9996, 500000, 0"},
        {"UTM sud", section({"Projection UTM", "Zone 31", "Datum WGS72", "Units METERS", "Yshift -10000000"}, {}),
         false, "8, 103, \"m\", 3, 0, 0.9996, 500000, 10000000"},
        {"UTM sud en pieds",
         section({"Projection UTM", "Zone 31", "Datum EUR", "Units FEET", "Yshift -10000000.000"}, {}), false,
         "8, 28, \"survey ft\", 3, 0, 0.9996, 1640416.66666667, 32808333.3333333"},
        {"UTM ED50", section({"Projection UTM", "Zone 30", "Datum ED50", "Units METERS"}, {}), false,
         "8, 28, \"m\", -3, 0, 0.9996, 500000, 0"},
        {"TRANSVERSE", section({"Projection TRANSVERSE", "Datum NAD83", "Units METERS"}, TRANSVERSE), false,
         "8, 74, \"m\", -0.5, 49, 0.9999, 400000, -100000"},
        {"LAMBERT", section({"Projection LAMBERT", "Datum NAD27", "Units METERS"}, CONIQUE), false,
         "3, 62, \"m\", -100, 40, 49, 77, 1000, -2000"},
        {"ALBERS", section({"Projection ALBERS", "Datum NAD83", "Units METERS"}, CONIQUE), false,
         "9, 74, \"m\", -100, 40, 49, 77, 1000, -2000"},
        {"ALBERS en pieds", section({"Projection ALBERS", "Datum NAD83", "Units FEET"}, CONIQUE), false,
         "9, 74, \"survey ft\", -100, 40, 49, 77, 3280.83333333333, -6561.66666666667"},
        {"GEOGRAPHIC", section({"Projection    GEOGRAPHIC", "Datum         WGS84", "Units         DD"}, {}), true,
         "1, 104"},
        {"GEOGRAPHIC sans Parameters", {"Projection GEOGRAPHIC", "Datum NAD27", "Units DD"}, true, "1, 62"},
        {"UTM sud, decalage positif",
         section({"Projection UTM", "Zone 31", "Datum WGS84", "Units METERS", "Yshift 10000000.0"}, {}), false,
         "8, 104, \"m\", 3, 0, 0.9996, 500000, 10000000"},
        {"UTM sans zone", section({"Projection UTM", "Datum NAD27", "Units METERS"}, {"-104 0 0", " 40 0 0"}), false,
         "8, 62, \"m\", -105, 0, 0.9996, 500000, 0"},
        {"UTM sans zone, au sud", section({"Projection UTM", "Datum WGS84", "Units FEET"}, {"15.5", "-33.9"}), false,
         "8, 104, \"survey ft\", 15, 0, 0.9996, 1640416.66666667, 32808333.3333333"},
        {"UTM sans zone, zone 1", section({"Projection UTM", "Datum NAD83", "Units METERS"}, {"-179.5", "0.0"}), false,
         "8, 74, \"m\", -177, 0, 0.9996, 500000, 0"},
        {"UTM sans zone, zone 60", section({"Projection UTM", "Datum NAD83", "Units METERS"}, {"179 59 0", "-0 0 1"}),
         false, "8, 74, \"m\", 177, 0, 0.9996, 500000, 10000000"},
        {"GEOGRAPHIC en DEGREES", {"Projection GEOGRAPHIC", "Datum NAD27", "Units DEGREES"}, true, "1, 62"},
        {"zone FIPS 3301 NAD83 en metres",
         section({"Projection STATEPLANE", "Fipszone 3301", "Datum NAD83", "Units METERS"}, {}), false,
         "3, 74, \"m\", -100.5, 47, 48.7333333333333, 47.4333333333333, 600000, 0"},
        {"zone FIPS 3301 NAD83 en pieds",
         section({"projection stateplane", "fipszone 3301", "datum nad83", "units feet"}, {}), false,
         "3, 74, \"survey ft\", -100.5, 47, 48.7333333333333, 47.4333333333333, 1968500, 0"},
        {"zone FIPS 0101 NAD27 en pieds",
         section({"Projection STATEPLANE", "Fipszone 0101", "Datum NAD27", "Units FEET"}, {}), false,
         "8, 62, \"survey ft\", -85.8333333333333, 30.5, 0.99996, 500000, 0"},
        {"zone FIPS 101 NAD27 en metres, sans Parameters",
         {"Projection STATEPLANE", "Fipszone 101", "Datum NAD27", "Units METERS"}, false,
         "8, 62, \"m\", -85.8333333333333, 30.5, 0.99996, 152400.30480061, 0"},
        {"zone FIPS 0407 NAD27", section({"Projection STATEPLANE", "Fipszone 0407", "Datum NAD27", "Units FEET"}, {}),
         false,
         "3, 62, \"survey ft\", -118.333333333333, 34.1333333333333, 34.4166666666667, 33.8666666666667, "
         "4186692.58, 4160926.74"},
        {"POLAR nord", section({"Projection POLAR", "Datum WGS84", "Units METERS"}, {"-100 0 0", "90 0 0", "1000", "-2000"}),
         false, "20, 104, \"m\", -100, 90, 1, 1000, -2000"},
        {"POLAR sud en pieds", section({"Projection POLAR", "Datum WGS84", "Units FEET"}, {"0.0", "-90.0", "0", "0"}),
         false, "20, 104, \"survey ft\", 0, -90, 1, 0, 0"},
        {"valeur sur la ligne Parameters",
         {"Projection TRANSVERSE", "Datum NAD83", "Units METERS", "Parameters  0.9999", TRANSVERSE[1], TRANSVERSE[2],
          TRANSVERSE[3], TRANSVERSE[4]},
         false, "8, 74, \"m\", -0.5, 49, 0.9999, 400000, -100000"},
    };
    for (const t_clause &c : CAS) {
        std::string clause, raison;
        EXPECT_TRUE(e_clause_de_projection(c.lignes, c.en_degres, clause, raison)) << c.nom << ": " << raison;
        // The clause is compared as text, so the number of digits matters: 500000 feet are
        // 152400.3048006096 metres, expected as 152400.30480061, which is fifteen significant
        // digits with the closing zero dropped.
        EXPECT_EQ(clause, c.clause) << c.nom;
    }
}

// The datums beside NAD27, NAD83, WGS84, WGS72 and ED50: each word and the
// number MapInfo gives the same datum.
TEST(Projection, AutresDatums) {
    const std::pair<const char *, const char *> DATUMS[] = {{"ED79", "29"},   {"AGD66", "12"}, {"AGD84", "13"},
                                                            {"OSGB36", "79"}, {"TOKYO", "97"}, {"SAD69", "92"}};
    for (const auto &d : DATUMS) {
        std::string clause, raison;
        // A geographic clause holds nothing but the type 1 and the datum number, so a wrong number
        // cannot be put down to another part of the section.
        EXPECT_TRUE(e_clause_de_projection({"Projection GEOGRAPHIC", std::string("Datum ") + d.first, "Units DD"}, true,
                                           clause, raison))
            << d.first << ": " << raison;
        EXPECT_EQ(clause, std::string("1, ") + d.second) << d.first;
    }
}

struct t_repli {
    const char *nom;
    std::vector<std::string> lignes;
    bool en_degres;
    // The full text expected, quoting words and values as the section spells them.
    const char *raison;
};

// Checks that a section outside the table is refused with the exact reason, rather than turned
// into a clause that is nearly right. A spheroid does not stand in for a missing datum, and a
// shift that is accepted for UTM with a zone is refused for LAMBERT, for state plane zones and for
// UTM without a zone.
TEST(Projection, SectionsQuiGardentLaLigneHabituelle) {
    // Some rows sit right on an edge. Longitude -102 is (-102 + 180) / 6 = 13 exactly, the border
    // of zones 13 and 14, so no zone is chosen; -180 is refused as well. An easting of 1.7e308 is
    // a valid double in metres but overflows once multiplied by 3937/1200. Parameters are numbered
    // from 1 in the reasons, so the bad CONIQUE[1] is reported as n°2.
    const t_repli CAS[] = {
        {"vide", {}, false, "projection absente"},
        {"projection inconnue", section({"Projection MERCATOR", "Datum NAD27", "Units FEET"}, {}), false,
         "projection \"MERCATOR\" inconnue"},
        {"datum HPGN", section({"Projection UTM", "Zone 13", "Datum HPGN", "Units METERS"}, {}), false,
         "datum \"HPGN\" inconnu"},
        {"degres en zone d'etat", section({"Projection STATEPLANE", "Fipszone 0101", "Datum NAD27", "Units DEGREES"}, {}),
         false, "unités \"DEGREES\" impossibles en projection \"STATEPLANE\""},
        {"zone d'etat sans code FIPS", section({"Projection STATEPLANE", "Zone 3301", "Datum NAD83", "Units FEET"}, {}),
         false, "zone \"3301\" : seul le code FIPS (Fipszone) est repris"},
        {"zone et zone FIPS",
         section({"Projection STATEPLANE", "Zone 3326", "Fipszone 0407", "Datum NAD27", "Units FEET"}, {}), false,
         "zone \"3326\" : seul le code FIPS (Fipszone) est repris"},
        {"zone d'etat absente", section({"Projection STATEPLANE", "Datum NAD83", "Units FEET"}, {}), false,
         "zone FIPS absente"},
        {"zone FIPS inconnue", section({"Projection STATEPLANE", "Fipszone 9999", "Datum NAD83", "Units FEET"}, {}),
         false, "zone FIPS \"9999\" inconnue sur le datum \"NAD83\""},
        {"zone FIPS sans zones sur le datum",
         section({"Projection STATEPLANE", "Fipszone 3301", "Datum WGS84", "Units METERS"}, {}), false,
         "zone FIPS \"3301\" inconnue sur le datum \"WGS84\""},
        {"zone FIPS oblique", section({"Projection STATEPLANE", "Fipszone 5001", "Datum NAD27", "Units FEET"}, {}),
         false, "zone FIPS \"5001\" oblique, sans forme MapInfo sur le datum \"NAD27\""},
        {"zone FIPS de 5 chiffres",
         section({"Projection STATEPLANE", "Fipszone 33010", "Datum NAD83", "Units FEET"}, {}), false,
         "zone FIPS \"33010\" illisible"},
        {"zone FIPS signee", section({"Projection STATEPLANE", "Fipszone -101", "Datum NAD83", "Units FEET"}, {}),
         false, "zone FIPS \"-101\" illisible"},
        {"zone d'etat et parametre",
         section({"Projection STATEPLANE", "Fipszone 0101", "Datum NAD83", "Units FEET"}, {"0.0"}), false,
         "1 paramètres au lieu de 0"},
        {"zone d'etat decalee",
         section({"Projection STATEPLANE", "Fipszone 0101", "Datum NAD83", "Units FEET", "Yshift 10000000"}, {}),
         false, "décalage \"10000000\" non nul"},
        {"UTM, autre decalage", section({"Projection UTM", "Zone 13", "Datum NAD27", "Units METERS", "Yshift 5000000"}, {}),
         false, "décalage \"5000000\" non nul"},
        {"UTM sans zone, limite de zones", section({"Projection UTM", "Datum NAD27", "Units METERS"}, {"-102 0 0", "40"}),
         false, "point \"-102 0 0\" \"40\" hors d'une zone UTM"},
        {"UTM sans zone, longitude -180", section({"Projection UTM", "Datum NAD27", "Units METERS"}, {"-180", "40"}),
         false, "point \"-180\" \"40\" hors d'une zone UTM"},
        {"UTM sans zone, latitude 91", section({"Projection UTM", "Datum NAD27", "Units METERS"}, {"-104", "91"}),
         false, "point \"-104\" \"91\" hors d'une zone UTM"},
        {"UTM sans zone, decale",
         section({"Projection UTM", "Datum NAD27", "Units METERS", "Yshift 10000000"}, {"-104", "-40"}), false,
         "décalage \"10000000\" non nul"},
        {"UTM sans zone, un parametre", section({"Projection UTM", "Datum NAD27", "Units METERS"}, {"-104"}), false,
         "1 paramètres au lieu de 2"},
        {"POLAR hors du pole",
         section({"Projection POLAR", "Datum WGS84", "Units METERS"}, {"-100 0 0", "71 0 0", "0", "0"}), false,
         "latitude d'échelle vraie \"71 0 0\" hors des pôles"},
        {"POLAR sans fausse origine", section({"Projection POLAR", "Datum WGS84", "Units METERS"}, {"-100", "90"}),
         false, "2 paramètres au lieu de 4"},
        {"valeur infinie en pieds",
         section({"Projection TRANSVERSE", "Datum NAD83", "Units FEET"},
                 {TRANSVERSE[0], TRANSVERSE[1], TRANSVERSE[2], "1.7e308", "0"}),
         false, "valeur hors limites"},
        {"sans datum", section({"Projection UTM", "Zone 13", "Units METERS", "Spheroid CLARKE1866"}, {}), false,
         "datum absent"},
        {"datum inconnu", section({"Projection UTM", "Zone 13", "Datum NAD27X", "Units METERS"}, {}), false,
         "datum \"NAD27X\" inconnu"},
        {"sans unites", section({"Projection UTM", "Zone 13", "Datum NAD27"}, {}), false, "unités absentes"},
        {"unites inconnues", section({"Projection UTM", "Zone 13", "Datum NAD27", "Units KILOMETERS"}, {}), false,
         "unités \"KILOMETERS\" inconnues"},
        {"degres en UTM", section({"Projection UTM", "Zone 13", "Datum NAD27", "Units DD"}, {}), false,
         "unités \"DD\" impossibles en projection \"UTM\""},
        {"metres en geographique", section({"Projection GEOGRAPHIC", "Datum WGS84", "Units METERS"}, {}), true,
         "unités \"METERS\" impossibles en projection \"GEOGRAPHIC\""},
        {"geographique hors des degres", section({"Projection GEOGRAPHIC", "Datum WGS84", "Units DD"}, {}), false,
         "limites de la couverture hors des degrés"},
        {"sans zone", section({"Projection UTM", "Datum NAD27", "Units METERS"}, {}), false, "zone absente"},
        {"zone 0", section({"Projection UTM", "Zone 0", "Datum NAD27", "Units METERS"}, {}), false,
         "zone \"0\" illisible"},
        {"zone 61", section({"Projection UTM", "Zone 61", "Datum NAD27", "Units METERS"}, {}), false,
         "zone \"61\" illisible"},
        {"zone negative", section({"Projection UTM", "Zone -13", "Datum NAD27", "Units METERS"}, {}), false,
         "zone \"-13\" illisible"},
        {"decalage en x", section({"Projection UTM", "Zone 13", "Datum NAD27", "Units METERS", "Xshift 100.0"}, {}),
         false, "décalage \"100.0\" non nul"},
        {"decalage du sud hors UTM",
         section({"Projection LAMBERT", "Datum NAD27", "Units METERS", "Yshift -10000000"}, CONIQUE), false,
         "décalage \"-10000000\" non nul"},
        {"decalage illisible", section({"Projection UTM", "Zone 13", "Datum NAD27", "Units METERS", "Yshift x"}, {}),
         false, "décalage \"x\" illisible"},
        {"parametre manquant",
         section({"Projection LAMBERT", "Datum NAD27", "Units METERS"},
                 {CONIQUE[0], CONIQUE[1], CONIQUE[2], CONIQUE[3], CONIQUE[4]}),
         false, "5 paramètres au lieu de 6"},
        {"parametre de trop", section(UTM13, {"0.0"}), false, "1 paramètres au lieu de 0"},
        {"parametre illisible",
         section({"Projection ALBERS", "Datum NAD27", "Units METERS"},
                 {CONIQUE[0], "77 0", CONIQUE[2], CONIQUE[3], CONIQUE[4], CONIQUE[5]}),
         false, "paramètre n°2 \"77 0\" illisible"},
        {"mot inconnu", {"Projection UTM", "Zone 13", "Quadrant NE", "Datum NAD27", "Units METERS"}, false,
         "mot \"Quadrant\" inconnu"},
        {"mot repete", {"Projection UTM", "Zone 13", "Datum NAD27", "Datum NAD83", "Units METERS"}, false,
         "mot \"Datum\" répété"},
    };
    for (const t_repli &c : CAS) {
        // The clause starts with a known text so that the last check can prove a refusal leaves
        // the caller's string untouched.
        std::string clause = "avant", raison;
        EXPECT_FALSE(e_clause_de_projection(c.lignes, c.en_degres, clause, raison)) << c.nom << ": " << clause;
        EXPECT_EQ(raison, c.raison) << c.nom;
        EXPECT_EQ(clause, "avant") << c.nom << ": a refused clause is given in part";
    }
}

// The lines of the file's PRJ section, between its header and "EOP".
std::vector<std::string> section_du_fichier(const std::string &nom) {
    // A file that cannot be opened needs no test of its own: the first getline fails, the loop is
    // skipped and the failure below is recorded.
    std::ifstream f(nom);
    std::vector<std::string> lues;
    std::string ligne;
    bool dedans = false;
    while (std::getline(f, ligne)) {
        // With a start position of 0, rfind can match only at the head of the line, which makes
        // this a prefix test. The header line itself is not kept.
        if (ligne.rfind("PRJ  ", 0) == 0) {
            dedans = true;
        } else if (dedans && ligne == "EOP") {
            // The whole line has to be "EOP", so one that still carried a CR would not end the
            // section.
            return lues;
        } else if (dedans) {
            lues.push_back(ligne);
        }
    }
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the empty result tells the caller to stop.
    ADD_FAILURE() << "pas de section PRJ entière dans " << nom;
    return {};
}

// Runs the sections of real exports through the joining and the clause, which the tables above try
// apart.
TEST(Projection, SectionsDuCorpus) {
    struct t_fichier {
        const char *nom;
        const char *clause;
    };
    const t_fichier FICHIERS[] = {
        {"gdal-autotest/testpoly.e00", "8, 62, \"m\", -105, 0, 0.9996, 500000, 0"},
        {"gdal-autotest/test.e00", "8, 62, \"m\", -105, 0, 0.9996, 500000, 0"},
        {"arce00/cis_20170911.e00", "3, 62, \"m\", -100, 40, 49, 77, 0, 0"},
    };
    for (const t_fichier &f : FICHIERS) {
        std::string clause, raison;
        std::vector<std::string> lues = section_du_fichier(repertoire_corpus() + f.nom);
        // Stops the test when the section was not found whole, since a refusal of an empty section
        // would only blur the cause.
        ASSERT_FALSE(lues.empty()) << f.nom;
        // The raw lines still hold their "~" marks and cut comments, so they have to be joined
        // before the clause is read. The limits are passed as not in degrees, which suits these
        // projected coverages.
        EXPECT_TRUE(e_clause_de_projection(lignes_de_projection(lues), false, clause, raison)) << f.nom << raison;
        EXPECT_EQ(clause, f.clause) << f.nom;
    }
}

}  // namespace
