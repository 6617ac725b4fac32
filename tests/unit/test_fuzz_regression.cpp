// Every kept input of the fuzz target, converted again in-process: the seeds
// of fuzz/graines/ (each under every option, in both screen forms) and every
// input of fuzz/crashes/ that once broke a run (under the option it names).
// A run that crashes, leaks or breaks one of the checks of execution_fuzz.h
// (status, work files left, input changed) fails here, under the sanitizers
// in the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../fuzz/execution_fuzz.h"

namespace {

namespace fs = std::filesystem;

fs::path racine_fuzz() { return fs::path(KERDAN_FIXTURES) / ".." / ".." / "fuzz"; }

std::vector<std::string> entrees_gardees() {
    std::vector<std::string> noms;
    for (const char *sous : {"graines", "crashes"}) {
        fs::path rep = racine_fuzz() / sous;
        if (!fs::is_directory(rep)) continue;
        for (const auto &f : fs::directory_iterator(rep)) {
            if (!f.is_regular_file() || f.path().extension() == ".md") continue;
            noms.push_back(std::string(sous) + "/" + f.path().filename().string());
        }
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

// The file's name without ".e00", "crash_" before an input of fuzz/crashes/.
std::string nom_de_test(const testing::TestParamInfo<std::string> &info) {
    fs::path p(info.param);
    std::string nom = p.parent_path() == "crashes" ? "crash_" : "";
    for (char c : p.stem().string()) nom += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nom;
}

class RejeuFuzz : public testing::TestWithParam<std::string> {};

TEST_P(RejeuFuzz, SansDefaut) {
    std::string octets = kerdan_fuzz::lire((racine_fuzz() / GetParam()).string());
    int executions = kerdan_fuzz::rejouer_une_entree(reinterpret_cast<const uint8_t *>(octets.data()), octets.size());
    EXPECT_GE(executions, 1);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, RejeuFuzz, testing::ValuesIn(entrees_gardees()), nom_de_test);

// The seeds are there and each reaches the conversion it was chosen for,
// under the long options it was chosen for: the replay above would pass
// vacuously on an empty directory, or on seeds the long options never reach.
TEST(RejeuFuzzGraines, ChaqueTypeDeCouvertureEstConverti) {
    constexpr unsigned PROJECTION = 1, DOUBLE = 2, SANS_TABLE = 4, COMPRESSE = 8;
    struct t_cas {
        const char *graine;
        unsigned longues;
        const char *mot;  // a text the screen holds (the analysis alone, "?", says the projection)
    };
    const t_cas cas[] = {{"gen_lignes.e00", 0, "   lignes"},
                         {"gen_polygones.e00", 0, "   polygones"},
                         {"gen_mixte.e00", 0, "   lignes et polygones"},
                         {"gen_points.e00", 0, "   points"},
                         {"testpoly.e00", 0, "   polygones"},
                         {"points_double.e00", DOUBLE, "   points"},
                         {"testpoly_double.e00", DOUBLE, "   polygones"},
                         {"testpoly_double.e00", DOUBLE | PROJECTION, "CoordSys Earth Projection 8, 62,"},
                         {"prj_utm_sud.e00", PROJECTION, "CoordSys Earth Projection 8, 103, \"survey ft\""},
                         {"prj_lambert.e00", PROJECTION, "CoordSys Earth Projection 3, 62, \"m\", -100, 40, 49, 77"},
                         {"prj_albers_pieds.e00", PROJECTION, "CoordSys Earth Projection 9, 74, \"survey ft\""},
                         {"prj_transverse_dms.e00", PROJECTION, "CoordSys Earth Projection 8, 28, \"m\", -0.5, 49"},
                         {"prj_geographique.e00", PROJECTION, "projection non reprise dans le fichier MIF"},
                         {"testpoly_full.e00", COMPRESSE, "   polygones"},
                         {"testpoly_partial.e00", COMPRESSE, "   polygones"},
                         {"gen_mixte_full.e00", COMPRESSE, "   lignes et polygones"},
                         {"gen_points_full.e00", COMPRESSE, "   points"},
                         {"test.e00", SANS_TABLE, "   lignes"},
                         {"test_full.e00", COMPRESSE | SANS_TABLE, "   lignes"}};
    for (const t_cas &c : cas) {
        std::string octets = kerdan_fuzz::lire((racine_fuzz() / "graines" / c.graine).string());
        ASSERT_FALSE(octets.empty()) << c.graine;
        for (bool apres : {false, true}) {
            kerdan_fuzz::t_demande demande;
            demande.longues = c.longues;
            demande.longues_apres = apres;
            if (c.longues & PROJECTION) demande.option = 1;  // "?"
            std::string ecran;
            int statut = kerdan_fuzz::convertir_texte(reinterpret_cast<const uint8_t *>(octets.data()), octets.size(),
                                                      demande, &ecran);
            EXPECT_EQ(statut, 0) << c.graine << "\n" << ecran;
            EXPECT_NE(ecran.find(c.mot), std::string::npos) << c.graine << "\n" << ecran;
        }
    }
}

// The control bytes in front of a text reach every option letter and every
// set of long options, before the name or after the letter: the arguments
// of the run are those the bytes name.
TEST(RejeuFuzzGraines, OctetsDeCommande) {
    struct t_cas {
        std::string tete;
        std::vector<std::string> arguments;
    };
    const std::vector<t_cas> cas = {
        {"", {"kerdan", "f.e00"}},
        {std::string(1, '\x00'), {"kerdan", "f.e00"}},
        {"\x02", {"kerdan", "f.e00", "a"}},
        {"\x13", {"kerdan", "f.e00", "l"}},
        {std::string("\x00\x01", 2), {"kerdan", "--projection", "f.e00"}},
        {std::string("\x00\x02", 2), {"kerdan", "--double", "f.e00"}},
        {std::string("\x01\x03", 2), {"kerdan", "--projection", "--double", "f.e00", "?"}},
        {"\x06\x13", {"kerdan", "f.e00", "lr", "--projection", "--double"}},
        {"\x1f\x12", {"kerdan", "f.e00", "?a", "--double"}},
        {"\x02\x1c", {"kerdan", "f.e00", "a", "--sans-table", "--compresse"}},
        {std::string("\x00\x08", 2), {"kerdan", "--compresse", "f.e00"}},
        {"\x02\x1f", {"kerdan", "f.e00", "a", "--projection", "--double", "--sans-table", "--compresse"}},
    };
    for (const t_cas &c : cas) {
        std::string texte = c.tete + "EXP  0\n";
        const uint8_t *donnees = reinterpret_cast<const uint8_t *>(texte.data());
        size_t n = texte.size();
        kerdan_fuzz::t_demande demande;
        kerdan_fuzz::e_demande_en_tete(donnees, n, demande);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(donnees), n), "EXP  0\n");
        EXPECT_EQ(kerdan_fuzz::arguments("f.e00", demande), c.arguments);
    }
}

}  // namespace
