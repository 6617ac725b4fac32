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

// The seeds are there and each reaches the conversion it was chosen for: the
// replay above would pass vacuously on an empty directory.
TEST(RejeuFuzzGraines, ChaqueTypeDeCouvertureEstConverti) {
    struct t_cas {
        const char *graine;
        const char *mot_du_type;
    };
    const t_cas cas[] = {{"gen_lignes.e00", "   lignes"},
                         {"gen_polygones.e00", "   polygones"},
                         {"gen_mixte.e00", "   lignes et polygones"},
                         {"gen_points.e00", "   points"},
                         {"testpoly.e00", "   polygones"}};
    for (const t_cas &c : cas) {
        std::string octets = kerdan_fuzz::lire((racine_fuzz() / "graines" / c.graine).string());
        ASSERT_FALSE(octets.empty()) << c.graine;
        std::string ecran;
        int statut = kerdan_fuzz::convertir_texte(reinterpret_cast<const uint8_t *>(octets.data()), octets.size(),
                                                  0, false, &ecran);
        EXPECT_EQ(statut, 0) << c.graine << "\n" << ecran;
        EXPECT_NE(ecran.find(c.mot_du_type), std::string::npos) << c.graine << "\n" << ecran;
    }
}

}  // namespace
