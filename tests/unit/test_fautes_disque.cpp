// Faults in-process. A full disk: the conversion runs under a file size limit
// (RLIMIT_FSIZE, SIGXFSZ ignored), so that a real write fails part way. At
// every limit the run ends with status 1 and the disk-full or write-failure
// text, or, past the size of every file, exactly as without a limit; every
// file it opened is closed again (the process's open descriptors are the
// same before and after) and no work file stays.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>

#include "../../core/plateforme.h"
#include "../support/conversion.h"

namespace {

int descripteurs_ouverts() {
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    if (d == nullptr) return -1;
    while (dirent *f = readdir(d)) n += f->d_name[0] != '.';
    closedir(d);
    return n;
}

std::string graine(const char *nom) {
    return lire_fichier(std::string(KERDAN_FIXTURES) + "/../../fuzz/graines/" + nom);
}

struct t_limite {
    explicit t_limite(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &avant_);
        rlimit r = avant_;
        r.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~t_limite() { setrlimit(RLIMIT_FSIZE, &avant_); }
    rlimit avant_;
};

TEST(FautesDisque, ChaqueLimiteFinitProprement) {
    if (descripteurs_ouverts() < 0) GTEST_SKIP() << "pas de /proc/self/fd";
    auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    struct t_cas {
        const char *graine, *option;
    };
    const t_cas cas[] = {{"gen_mixte.e00", nullptr}, {"gen_mixte.e00", "a"}, {"gen_lignes.e00", nullptr},
                         {"gen_points.e00", nullptr}, {"testpoly.e00", "r"}};
    int fins_normales = 0, disque_plein = 0, ecriture = 0;
    for (const t_cas &c : cas) {
        std::string rep = repertoire_temporaire(std::string("disque_") + c.graine + (c.option ? c.option : ""));
        std::string e00 = rep + "c.e00";
        std::string octets = graine(c.graine);
        ASSERT_FALSE(octets.empty()) << c.graine;
        ecrire_fichier(e00, octets);
        std::vector<std::string> args = {e00};
        if (c.option) args.emplace_back(c.option);
        t_resultat reference = convertir(args);
        ASSERT_EQ(reference.statut, 0) << reference.ecran;
        std::string mif = lire_fichier(rep + "c.MIF"), mid = lire_fichier(rep + "c.MID");
        size_t plus_grand = std::max(mif.size(), mid.size());
        for (size_t limite = 0; limite <= plus_grand + 600; limite += 41) {
            std::remove((rep + "c.MIF").c_str());
            std::remove((rep + "c.MID").c_str());
            int avant = descripteurs_ouverts();
            t_resultat r;
            {
                t_limite l(limite);
                r = convertir(args);
            }
            SCOPED_TRACE(std::string(c.graine) + " limite " + std::to_string(limite) + "\n" + r.ecran);
            EXPECT_EQ(descripteurs_ouverts(), avant);
            if (r.statut == 0) {
                ++fins_normales;
                EXPECT_GE(limite, plus_grand);
                EXPECT_EQ(lire_fichier(rep + "c.MIF"), mif);
                EXPECT_EQ(lire_fichier(rep + "c.MID"), mid);
            } else {
                EXPECT_EQ(r.statut, 1);
                bool plein = r.ecran.find("\nErreur de traitement : Plus assez de place sur disque.\n") != std::string::npos;
                // "écriture de \"<text>\" sur fichier", or the end of a file
                // that its close or flush could not write.
                const std::string fin = " impossible\n";
                bool systeme = r.ecran.find("\nErreur système : écriture de ") != std::string::npos &&
                               r.ecran.size() > fin.size() &&
                               r.ecran.compare(r.ecran.size() - fin.size(), fin.size(), fin) == 0;
                EXPECT_TRUE(plein || systeme);
                disque_plein += plein;
                ecriture += systeme;
                EXPECT_LE(lire_fichier(rep + "c.MIF").size(), limite);
                EXPECT_LE(lire_fichier(rep + "c.MID").size(), limite);
            }
            EXPECT_EQ(lire_fichier(e00), octets);
            for (const char *travail : {"TMP1.$$$", "TMP2.$$$", "TMP3.$$$"}) EXPECT_FALSE(fichier_existe(rep + travail));
        }
    }
    std::signal(SIGXFSZ, ancien);
    // Both ways out were taken, and the limits went past the biggest file.
    EXPECT_GT(ecriture + disque_plein, 20);
    EXPECT_GE(fins_normales, 5);
}

}  // namespace

// The user stop in-process, at random moments of whole conversions: the stop
// flag raised from another thread, as the signal handler raises it. Every run
// that the stop reached ends with status 1 and the stop text, has closed
// every file it opened and removed its work files; the others end normally
// with the outputs of a run without a stop.
namespace {

TEST(FautesArret, ArretAuHasardEnCoursDeConversion) {
    if (descripteurs_ouverts() < 0) GTEST_SKIP() << "pas de /proc/self/fd";
    struct t_cas {
        const char *graine, *option;
    };
    const t_cas cas[] = {{"gen_mixte.e00", nullptr}, {"gen_mixte.e00", "a"}, {"gen_lignes.e00", nullptr},
                         {"gen_points.e00", nullptr}, {"testpoly.e00", nullptr}};
    std::mt19937 hasard(7);
    int arretes = 0, finis = 0;
    for (const t_cas &c : cas) {
        std::string rep = repertoire_temporaire(std::string("arret_") + c.graine + (c.option ? c.option : ""));
        std::string e00 = rep + "c.e00";
        std::string octets = graine(c.graine);
        ASSERT_FALSE(octets.empty()) << c.graine;
        ecrire_fichier(e00, octets);
        std::vector<std::string> args = {e00};
        if (c.option) args.emplace_back(c.option);
        auto t0 = std::chrono::steady_clock::now();
        t_resultat reference = convertir(args);
        auto duree = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
        ASSERT_EQ(reference.statut, 0) << reference.ecran;
        std::string mif = lire_fichier(rep + "c.MIF"), mid = lire_fichier(rep + "c.MID");
        for (int essai = 0; essai < 40; ++essai) {
            std::remove((rep + "c.MIF").c_str());
            std::remove((rep + "c.MID").c_str());
            int avant = descripteurs_ouverts();
            // Within the first half of a run's time, so that most stops land
            // even on a slow or loaded machine, where a run's time varies.
            auto delai = std::chrono::microseconds(hasard() % static_cast<unsigned>(duree.count() / 2 + 1));
            g_arret_demande = 0;
            std::thread arret([delai] {
                std::this_thread::sleep_for(delai);
                g_arret_demande = 1;
            });
            t_resultat r = convertir(args);
            arret.join();
            g_arret_demande = 0;
            SCOPED_TRACE(std::string(c.graine) + " arrêt après " + std::to_string(delai.count()) + " µs\n" + r.ecran);
            EXPECT_EQ(descripteurs_ouverts(), avant);
            if (r.statut == 0) {
                ++finis;
                EXPECT_EQ(lire_fichier(rep + "c.MIF"), mif);
                EXPECT_EQ(lire_fichier(rep + "c.MID"), mid);
            } else {
                ++arretes;
                EXPECT_EQ(r.statut, 1);
                EXPECT_NE(r.ecran.find("\nArrêt du programme par l'utilisateur\n"), std::string::npos);
            }
            EXPECT_EQ(lire_fichier(e00), octets);
            for (const char *travail : {"TMP1.$$$", "TMP2.$$$", "TMP3.$$$"}) EXPECT_FALSE(fichier_existe(rep + travail));
        }
    }
    EXPECT_GT(arretes, 40);
}

}  // namespace
