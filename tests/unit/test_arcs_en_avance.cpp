// The arcs read ahead on threads of their own: the bounded queue between a
// reader and the writer (order, bounds, bytes that stay whole while they are
// held, the stop of a waiting reader), and whole polygon conversions whose
// readers hand arcs over, in the three arc orders, out of order, with reads
// that fail, with work files that no longer hold what was written, and
// stopped by the user while the readers run: every output, screen and
// status the same as the writer reading alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <functional>
#include <memory>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/ecriture/arcs_en_avance.h"
#include "../../core/support/file_d_avance.h"
#include "../../core/support/pages_de_code.h"
#include "../../core/support/plateforme.h"
#include "../support/conversion.h"
#include "../support/limite_taille.h"
#include "../support/terminal_factice.h"

namespace fs = std::filesystem;

namespace {

// The bytes of article r: n of them, each told from its rank and place.
int64_t longueur_de(int64_t r) { return r % 5 == 0 ? 0 : (r * 37) % 256 + 1; }
char octet_de(int64_t r, int64_t i) { return static_cast<char>((r * 7 + i * 13) & 0x7f); }

TEST(FileDAvance, DansLOrdreSansDepasserSesBornes) {
    constexpr int64_t CAPACITE = 1024;
    constexpr int32_t ARTICLES = 16;  // more than the bytes hold: both bounds bind
    constexpr int64_t N = 3000;
    std::unique_ptr<t_file_d_avance> file(t_file_d_avance::creer(CAPACITE, ARTICLES));
    ASSERT_NE(file, nullptr);
    // The reader leaves every seventh rank out; some articles have no bytes.
    std::thread lecteur([&] {
        for (int64_t r = 0; r < N; ++r) {
            if (r % 7 == 3) continue;
            t_article a;
            a.rang = r;
            a.cle = r * 3;
            int64_t n = longueur_de(r);
            if (n > 0) {
                char *place = file->place(n, a.octets);
                ASSERT_NE(place, nullptr);
                for (int64_t i = 0; i < n; ++i) place[i] = octet_de(r, i);
                a.longueur = n;
            }
            ASSERT_TRUE(file->deposer(a));
        }
    });
    int64_t pris = 0;
    for (int64_t r = 0; r < N; ++r) {
        if (r % 7 == 3) continue;
        const t_article *a = nullptr;
        while ((a = file->prendre(r, r * 3)) == nullptr) std::this_thread::yield();
        if (r % 11 == 0) {
            // Another key at that rank is not given, and the article stays.
            EXPECT_EQ(file->prendre(r, r * 3 + 1), nullptr) << r;
            a = file->prendre(r, r * 3);
            ASSERT_NE(a, nullptr) << r;
        }
        ASSERT_EQ(a->rang, r);
        ASSERT_EQ(a->longueur, longueur_de(r)) << r;
        const char *o = a->longueur > 0 ? file->octets_de(*a) : nullptr;
        for (int64_t i = 0; i < a->longueur; ++i) ASSERT_EQ(o[i], octet_de(r, i)) << r << " " << i;
        ++pris;
    }
    // A rank left out is never given, even once the later ones are there.
    EXPECT_EQ(file->prendre(N + 3, 0), nullptr);
    lecteur.join();
    EXPECT_EQ(pris, N - N / 7 - (N % 7 > 3 ? 1 : 0));
    EXPECT_GT(file->l_octets_au_plus(), 0);
    EXPECT_LE(file->l_octets_au_plus(), CAPACITE);
    EXPECT_GT(file->l_articles_au_plus(), 0);
    EXPECT_LE(file->l_articles_au_plus(), ARTICLES);
}

TEST(FileDAvance, DeNouveauAuDebutEtLArretDUnLecteurQuiAttend) {
    std::unique_ptr<t_file_d_avance> file(t_file_d_avance::creer(64, 2));
    ASSERT_NE(file, nullptr);
    int64_t a = 0, b = 0, c = 0;
    ASSERT_NE(file->place(40, a), nullptr);
    EXPECT_TRUE(file->deposer({0, 0, 0, 0, a, 40}));
    // 40 more bytes do not fit after the first 40: from the start again,
    // once the first are let go.
    ASSERT_NE(file->prendre(0, 0), nullptr);
    EXPECT_TRUE(file->deposer({1, 1, 0, 0, -1, 0}));
    ASSERT_NE(file->prendre(1, 1), nullptr);  // lets article 0 and its bytes go
    ASSERT_NE(file->place(40, b), nullptr);
    EXPECT_EQ(b, 64);
    EXPECT_TRUE(file->deposer({2, 2, 0, 0, b, 40}));
    // The table is full (articles 1 and 2 held): the reader waits, until
    // the stop ends the wait and every later one.
    std::atomic<int> fin{0};
    std::thread lecteur([&] {
        bool depose = file->deposer({3, 3, 0, 0, -1, 0});
        char *place = file->place(64, c);
        fin = depose || place != nullptr ? 1 : 2;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fin.load(), 0) << "the reader must wait while the table is full";
    file->arreter();
    lecteur.join();
    EXPECT_EQ(fin.load(), 2);
    EXPECT_LE(file->l_articles_au_plus(), 2);
}

// A reader that finds the queue full is woken once half of it is free
// again, not at every article let go: for the table of articles and for the
// ring of bytes alike, with a taker slower than the reader. Every article
// still comes, in order, with its bytes.
TEST(FileDAvance, LeLecteurPleinReveilleQuandLaMoitieEstLibre) {
    struct t_cas {
        const char *nom;
        int64_t capacite;
        int32_t articles;
        int64_t octets;  // of each article
        int64_t lot;     // articles let go before the reader is woken
    };
    const t_cas cas[] = {
        {"table", 1 << 20, 8, 0, 4},     // 8 held: woken with 4 held
        {"anneau", 1000, 64, 100, 5},    // 1000 bytes held: woken with 500
    };
    for (const t_cas &c : cas) {
        std::unique_ptr<t_file_d_avance> file(t_file_d_avance::creer(c.capacite, c.articles));
        ASSERT_NE(file, nullptr) << c.nom;
        constexpr int64_t N = 4000;
        std::thread lecteur([&] {
            for (int64_t r = 0; r < N; ++r) {
                t_article a;
                a.rang = r;
                a.cle = r;
                if (c.octets > 0) {
                    char *place = file->place(c.octets, a.octets);
                    if (place == nullptr) return;
                    std::memset(place, static_cast<int>('a' + r % 26), static_cast<size_t>(c.octets));
                    a.longueur = c.octets;
                }
                if (!file->deposer(a)) return;
            }
        });
        for (int64_t r = 0; r < N; ++r) {
            const t_article *a = nullptr;
            for (int i = 0; i < 20000000 && (a = file->prendre(r, r)) == nullptr; ++i) std::this_thread::yield();
            ASSERT_NE(a, nullptr) << c.nom << " " << r;
            // A taker slower than the reader: the queue is full most of the time.
            auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
            while (std::chrono::steady_clock::now() < fin) {
            }
            if (c.octets > 0) {
                ASSERT_EQ(a->longueur, c.octets) << c.nom;
                ASSERT_EQ(file->octets_de(*a)[c.octets - 1], static_cast<char>('a' + r % 26)) << c.nom << " " << r;
            }
        }
        file->arreter();
        lecteur.join();
        EXPECT_GT(file->l_reveils(), 0) << c.nom << ": the reader never waited";
        EXPECT_LE(file->l_reveils(), N / c.lot + 1) << c.nom << ": woken more often than once a batch";
        EXPECT_LE(file->l_articles_au_plus(), c.articles) << c.nom;
        EXPECT_LE(file->l_octets_au_plus(), c.capacite) << c.nom;
    }
}

// ---- Whole conversions

struct t_course {
    int statut = 0;
    std::string ecran, mif, mid;
    std::vector<std::string> restes;  // every file left in the directory but the input
};

// A console on a pipe that may ask for the user stop at the first count
// the MIF phase shows.
class t_sortie_arretee : public t_sortie_console {
public:
    using t_sortie_console::t_sortie_console;
    bool arreter_au_mif = false;
    std::function<void()> au_mif;
    bool legende(const char *console, const char *fenetre, int decalage) override {
        mif_ = std::string(console).find(".MIF") != std::string::npos;
        if (mif_ && au_mif) au_mif();
        return t_sortie_console::legende(console, fenetre, decalage);
    }
    bool pourcentage(int valeur, bool toujours) override {
        if (mif_ && arreter_au_mif && valeur > 0) g_arret_demande = 1;
        return t_sortie_console::pourcentage(valeur, toujours);
    }

private:
    bool mif_ = false;
};

// Converts the generated coverage in a fresh directory, the readers under
// the bounds given (nullptr: the writer alone, no reader at all), the files
// it writes under the size limit given (0: none).
t_course convertir_la_couverture(const std::string &source, const std::string &nom,
                                 const t_arcs_en_avance::t_reglages *reglages, const std::string &option = "",
                                 bool arreter = false, const std::function<void(const std::string &)> &au_mif = {},
                                 size_t limite = 0) {
    t_arcs_en_avance::t_reglages seul;
    seul.nb_lecteurs = 0;
    t_arcs_en_avance::fixer_reglages_pour_essais(reglages != nullptr ? reglages : &seul);
    std::string rep = repertoire_temporaire(nom);
    fs::copy_file(source, rep + "c.e00");
    std::vector<std::string> args = {rep + "c.e00"};
    if (!option.empty()) args.push_back(option);
    t_course r;
    {
        auto *faux = new t_terminal_factice(false, "");
        faux->rediriger(&r.ecran);
        t_sortie_arretee sortie(faux, t_page_de_code::UTF8);
        sortie.arreter_au_mif = arreter;
        if (au_mif) sortie.au_mif = [&] { au_mif(rep); };
        std::unique_ptr<t_limite> l(limite > 0 ? new t_limite(limite) : nullptr);
        r.statut = executer_dans(sortie, args);
    }
    g_arret_demande = 0;
    t_arcs_en_avance::fixer_reglages_pour_essais(nullptr);
    r.mif = lire_fichier(rep + "c.MIF");
    r.mid = lire_fichier(rep + "c.MID");
    for (const auto &f : fs::directory_iterator(rep)) {
        if (f.path().filename() != "c.e00") r.restes.push_back(f.path().filename().string());
    }
    std::sort(r.restes.begin(), r.restes.end());
    return r;
}

// A polygon coverage of the generator of about mo MB, its arcs numbered in
// that order.
std::string couverture(const std::string &ordre, const std::string &mo = "0.4") {
    std::string rep = repertoire_temporaire("avance_source_" + ordre + "_" + mo);
    std::string chemin = rep + "p.e00";
    std::string commande = std::string("'") + KERDAN_GENERER + "' polygones " + mo + " '" + chemin + "' --ordre " +
                           ordre + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(commande.c_str()), 0) << "generer_e00 manque ou échoue : " << KERDAN_GENERER;
    EXPECT_GT(fs::exists(chemin) ? fs::file_size(chemin) : 0, 300000u) << chemin;
    return chemin;
}

void attendre_les_memes(const t_course &seul, const t_course &avec, const std::string &cas) {
    ASSERT_EQ(seul.statut, 0) << cas << seul.ecran;
    ASSERT_GT(seul.mif.size(), 100000u) << cas;
    ASSERT_GT(seul.mid.size(), 1000u) << cas;
    EXPECT_EQ(avec.statut, seul.statut) << cas;
    EXPECT_TRUE(avec.mif == seul.mif) << cas << ": MIF différent";
    EXPECT_TRUE(avec.mid == seul.mid) << cas << ": MID différent";
    EXPECT_EQ(avec.ecran, seul.ecran) << cas;
    EXPECT_EQ(avec.restes, seul.restes) << cas;
}

// The bounds of the tests: the readers start at the first entry, the queue
// holds a few arcs (some arcs do not fit: their ranks alone are given), the
// readers' pieces a few more (the larger arcs are read on their own), the
// writer waits for every entry, so that each one a reader deals with is
// handed over.
t_arcs_en_avance::t_reglages petites_bornes(int lecteurs) {
    t_arcs_en_avance::t_reglages r;
    r.capacite = 2048;
    r.nb_articles = 8;
    r.pieces = 16 * 1024;
    r.nb_lecteurs = lecteurs;
    r.marge = INT64_MIN / 2;
    r.toujours = true;
    r.attendre = true;
    return r;
}

TEST(ArcsEnAvance, MemesSortiesDansLesTroisOrdres) {
    for (const char *ordre : {"pal", "colonnes", "hasard"}) {
        std::string source = couverture(ordre);
        for (const char *option : {"", "a"}) {
            t_course seul = convertir_la_couverture(source, "avance_seul", nullptr, option);
            for (int lecteurs : {1, 2, 4}) {
                std::string cas = std::string(ordre) + " option '" + option + "' lecteurs " + std::to_string(lecteurs);
                auto bornes = petites_bornes(lecteurs);
                t_course avec = convertir_la_couverture(source, "avance_avec", &bornes, option);
                attendre_les_memes(seul, avec, cas);
                auto bilan = t_arcs_en_avance::bilan_pour_essais();
                EXPECT_TRUE(bilan.lance) << cas;
                EXPECT_GT(bilan.donnes, 1000) << cas;
                EXPECT_GT(bilan.lus, 100) << cas;
                EXPECT_GT(bilan.copies, 100) << cas << ": the second polygon of an arc finds it in the reader's pieces";
                EXPECT_LE(bilan.octets_au_plus, bornes.capacite) << cas;
                EXPECT_LE(bilan.articles_au_plus, bornes.nb_articles) << cas;
            }
        }
    }
}

// Readers that put each arc one rank further, or whose reads fail after a
// few: the writer takes nothing out of order and reads the rest itself.
TEST(ArcsEnAvance, HorsDOrdreOuEnPanneRienDeFaux) {
    std::string source = couverture("hasard");
    t_course seul = convertir_la_couverture(source, "avance_seul", nullptr);
    struct t_cas {
        const char *nom;
        int64_t decalage;
        int64_t lectures;
    };
    for (const t_cas &c : {t_cas{"hors d'ordre", 1, -1}, t_cas{"lectures en panne", 0, 5}, t_cas{"aucune lecture", 0, 0}}) {
        auto bornes = petites_bornes(2);
        bornes.decalage = c.decalage;
        bornes.lectures_permises = c.lectures;
        t_course avec = convertir_la_couverture(source, "avance_avec", &bornes);
        attendre_les_memes(seul, avec, c.nom);
        auto bilan = t_arcs_en_avance::bilan_pour_essais();
        EXPECT_TRUE(bilan.lance) << c.nom;
        if (c.decalage != 0) {
            // No two entries of a rank apart take the same arc in this grid.
            EXPECT_EQ(bilan.donnes, 0) << c.nom;
        } else {
            // The ranks are still handed over; the records of 5 reads at most.
            EXPECT_GT(bilan.donnes, 1000) << c.nom;
            EXPECT_LE(bilan.lus, 2 * c.lectures) << c.nom;
        }
    }
}

// Work files that no longer hold on disk what the writer put there (changed
// under the run once the MIF phase starts): a record cut by a line end is
// never handed over (the writer reads its own copy), an index record that
// is not as written keeps the readers from starting.
TEST(ArcsEnAvance, FichiersDeTravailChangesSurLeDisque) {
    std::string source = couverture("hasard");
    t_course seul = convertir_la_couverture(source, "avance_seul", nullptr);
    struct t_cas {
        const char *nom;
        int fichier;  // 1: coordinates, 2: index
        bool lance;
    };
    for (const t_cas &c : {t_cas{"enregistrement coupé", 1, true}, t_cas{"index illisible", 2, false}}) {
        auto bornes = petites_bornes(1);
        bool change = false;
        t_course avec = convertir_la_couverture(source, "avance_avec", &bornes, "", false, [&](const std::string &rep) {
            std::string nom = rep + "TMP" + std::to_string(c.fichier) + ".$$$";
            std::string octets = lire_fichier(nom);
            if (octets.size() < 4000) return;
            for (size_t i = 200; i < octets.size(); i += 997) octets[i] = '\n';
            ecrire_fichier(nom, octets);
            change = true;
        });
        EXPECT_TRUE(change) << c.nom;
        attendre_les_memes(seul, avec, c.nom);
        auto bilan = t_arcs_en_avance::bilan_pour_essais();
        EXPECT_EQ(bilan.lance, c.lance) << c.nom;
        if (c.lance) EXPECT_GT(bilan.donnes, 1000) << c.nom;
    }
}

// A full disk (a file-size limit that the MIF's pages cross as they are
// written back, past the size of the coordinates file) while the readers
// run: the same message, naming the same text, the same status, the same
// files left, as the writer alone.
TEST(ArcsEnAvance, DisquePleinAuMemeOctet) {
    std::string source = couverture("hasard", "3");
    t_course complet = convertir_la_couverture(source, "avance_seul", nullptr);
    ASSERT_EQ(complet.statut, 0);
    auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    int pleins = 0;
    for (size_t seiziemes : {10, 12, 13}) {
        size_t limite = complet.mif.size() * seiziemes / 16;
        auto bornes = petites_bornes(2);
        bornes.attendre = false;
        t_course seul = convertir_la_couverture(source, "avance_seul", nullptr, "", false, {}, limite);
        t_course avec = convertir_la_couverture(source, "avance_avec", &bornes, "", false, {}, limite);
        std::string cas = "limite " + std::to_string(limite);
        EXPECT_TRUE(t_arcs_en_avance::bilan_pour_essais().lance) << cas;
        EXPECT_EQ(seul.statut, 1) << cas;
        EXPECT_EQ(avec.statut, seul.statut) << cas;
        EXPECT_EQ(avec.ecran, seul.ecran) << cas;
        EXPECT_EQ(avec.restes, seul.restes) << cas;
        EXPECT_TRUE(avec.restes.empty()) << cas;
        pleins += seul.ecran.find("\nErreur système : écriture de \"") != std::string::npos ||
                  seul.ecran.find("Plus assez de place sur disque.") != std::string::npos;
    }
    std::signal(SIGXFSZ, ancien);
    EXPECT_EQ(pleins, 3);
}

// The user stop while the readers run (each waits on a full queue): taken
// as without readers, every file removed, the readers joined.
TEST(ArcsEnAvance, ArretPendantQueLesLecteursLisent) {
    std::string source = couverture("hasard");
    t_course seul = convertir_la_couverture(source, "avance_seul", nullptr, "", true);
    ASSERT_EQ(seul.statut, 1) << seul.ecran;
    ASSERT_NE(seul.ecran.find("\nArrêt du programme par l'utilisateur\n"), std::string::npos) << seul.ecran;
    for (int lecteurs : {1, 2}) {
        auto bornes = petites_bornes(lecteurs);
        bornes.attendre = false;
        t_course avec = convertir_la_couverture(source, "avance_avec", &bornes, "", true);
        EXPECT_EQ(avec.statut, 1);
        EXPECT_EQ(avec.ecran, seul.ecran);
        EXPECT_TRUE(avec.restes.empty()) << avec.restes.front();
        EXPECT_TRUE(t_arcs_en_avance::bilan_pour_essais().lance);
    }
}

}  // namespace
