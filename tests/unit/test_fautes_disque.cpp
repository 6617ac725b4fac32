// Faults in-process. A full disk: the conversion runs under a file size limit
// (RLIMIT_FSIZE, SIGXFSZ ignored), so that a real write fails part way. At
// every limit the run ends with status 1 and the disk-full or write-failure
// text, or, past the size of every file, exactly as without a limit; every
// file it opened is closed again (the process's open descriptors are the
// same before and after) and no work file stays.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <random>
#include <string>

#include "../../core/support/plateforme.h"
#include "../../console/sortie_console.h"
#include "../support/conversion.h"
#include "../support/limite_taille.h"
#include "../support/terminal_factice.h"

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

// The user stop in-process, at random points of whole conversions: the stop
// flag raised at a write of the display drawn at random, as the signal
// handler raises it, and honoured at the next guarded operation. Every run
// that the stop reached ends with status 1 and the stop text, has closed
// every file it opened and removed its work files; the others end normally
// with the outputs of a run without a stop.
namespace {

// A terminal that asks for the user stop at its k-th write or cursor move
// (0: never), and counts them: the stop lands at a point of the run drawn by
// the test, whatever the speed of the machine.
class t_terminal_qui_arrete : public t_terminal_factice {
public:
    explicit t_terminal_qui_arrete(int64_t k, std::string *ecran) : t_terminal_factice(true), k_(k) {
        rediriger(ecran);
    }
    bool ecrire(const std::string &octets) override { return compter() && t_terminal_factice::ecrire(octets); }
    bool deplacer(int lignes, int colonne) override {
        return compter() && t_terminal_factice::deplacer(lignes, colonne);
    }
    static int64_t appels;

private:
    bool compter() {
        if (++appels == k_) g_arret_demande = 1;
        return true;
    }
    int64_t k_;
};
int64_t t_terminal_qui_arrete::appels = 0;

t_resultat convertir_avec_arret(const std::vector<std::string> &args, int64_t k) {
    std::string ecran;
    t_terminal_qui_arrete::appels = 0;
    int statut;
    {
        t_sortie_console sortie(new t_terminal_qui_arrete(k, &ecran), t_page_de_code::UTF8);
        statut = executer_dans(sortie, args);
    }
    return {statut, ecran};
}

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
        t_resultat reference = convertir_avec_arret(args, 0);
        int64_t appels = t_terminal_qui_arrete::appels;
        ASSERT_EQ(reference.statut, 0) << reference.ecran;
        ASSERT_GT(appels, 10) << c.graine;
        std::string mif = lire_fichier(rep + "c.MIF"), mid = lire_fichier(rep + "c.MID");
        ASSERT_FALSE(mif.empty());
        for (int essai = 0; essai < 40; ++essai) {
            std::remove((rep + "c.MIF").c_str());
            std::remove((rep + "c.MID").c_str());
            int avant = descripteurs_ouverts();
            int64_t k = 1 + static_cast<int64_t>(hasard() % static_cast<unsigned>(appels));
            g_arret_demande = 0;
            t_resultat r = convertir_avec_arret(args, k);
            g_arret_demande = 0;
            SCOPED_TRACE(std::string(c.graine) + " arrêt à l'écriture " + std::to_string(k) + "\n" + r.ecran);
            EXPECT_EQ(descripteurs_ouverts(), avant);
            if (r.statut == 0) {
                ++finis;
                EXPECT_EQ(lire_fichier(rep + "c.MIF"), mif);
                EXPECT_EQ(lire_fichier(rep + "c.MID"), mid);
            } else {
                ++arretes;
                EXPECT_EQ(r.statut, 1);
                EXPECT_NE(r.ecran.find("Arrêt du programme par l'utilisateur\n"), std::string::npos);
            }
            EXPECT_EQ(lire_fichier(e00), octets);
            for (const char *travail : {"TMP1.$$$", "TMP2.$$$", "TMP3.$$$"}) EXPECT_FALSE(fichier_existe(rep + travail));
        }
    }
    // Stops drawn at the last writes of a run may come after its last
    // guarded operation: those runs end normally, with the same outputs.
    EXPECT_GT(arretes, 150);
    EXPECT_EQ(arretes + finis, 200);
}

}  // namespace
