// The records of the coordinates file and the index entries taken in place,
// several at once, against the same reads made one by one: the same MIF
// bytes, points, counts, screen and status. On work files made here that
// hold odd records (line ends out of place, control characters, ranks in
// other forms, a blank rank), with arcs across the page edges of both files
// and of the MIF, read forwards and backwards; and on whole conversions of
// generated coverages in the three arc orders and of lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../core/conduite/phases.h"
#include "../../core/ecriture/arcs_en_avance.h"
#include "../../core/ecriture/lignes_points.h"
#include "../../core/support/fichiers.h"
#include "../../core/support/flux.h"
#include "../support/banc.h"
#include "../support/conversion.h"

namespace fs = std::filesystem;

namespace {

const std::string TETE_COORDONNEES = "tete des coordonnees\r\n";
const std::string TETE_INDEX = "tete de l'index\r\n";

// The text of point i: x and y of 14 characters each, y negative one point
// in three (a blank goes before it in the MIF).
std::string point(int64_t i) {
    char t[64];
    std::snprintf(t, sizeof t, "%14.7E%14.7E", 1.0 + static_cast<double>(i) * 0.25,
                  (i % 3 == 0 ? -1.0 : 1.0) * (2.0 + static_cast<double>(i)));
    return std::string(t, 28);
}

// The MIF line of a point text, from the rule: x, a blank when y starts
// with its minus sign, y, CR LF.
std::string ligne_mif(const std::string &p) { return p.substr(0, 14) + (p[14] == '-' ? " " : "") + p.substr(14) + "\r\n"; }

// Work files as the work-file phase writes them: arcs of the given numbers
// of points, one record a point, one rank an arc and the total.
struct t_travail {
    std::string coordonnees = TETE_COORDONNEES;
    std::string index = TETE_INDEX;
    std::vector<int64_t> debuts;
};
t_travail travail(const std::vector<int64_t> &tailles) {
    t_travail t;
    int64_t rang = 0;
    char r[32];
    for (size_t k = 0; k <= tailles.size(); ++k) {
        std::snprintf(r, sizeof r, "%10lld\r\n", static_cast<long long>(rang));
        t.index += r;
        t.debuts.push_back(rang);
        if (k == tailles.size()) break;
        for (int64_t i = 0; i < tailles[k]; ++i) t.coordonnees += point(rang + i) + "\r\n";
        rang += tailles[k];
    }
    return t;
}

struct t_copies {
    int statut = 0;
    std::string ecran, mif, points;
};

// The arcs (signed numbers; 0: the next arc opens a run) copied out of the
// work files as the writers copy them, after the MIF already holds `avant`
// bytes: l_nb_points_de_l_arc, then ecriture_arc_dans_fich_map_info.
t_copies copier(const std::string &nom, const t_travail &t, int64_t nb_arcs, const std::vector<int64_t> &arcs,
                size_t avant, bool en_place) {
    fixer_lectures_en_place_pour_essais(en_place);
    std::string rep = repertoire_temporaire("en_place_" + nom + (en_place ? "_oui" : "_non"));
    t_copies r;
    {
        t_banc b;
        b.allouer();
        t_etat &e = b.e;
        e.arcs_tmp.s_flux = t_flux::ouvrir((rep + "TMP1.$$$").c_str(), t_flux::CREATION_EXCLUSIVE);
        e.idx_arcs.s_flux = t_flux::ouvrir((rep + "TMP2.$$$").c_str(), t_flux::CREATION_EXCLUSIVE);
        e.map_info.s_flux = t_flux::ouvrir((rep + "c.MIF").c_str(), t_flux::SORTIE_NOUVELLE);
        if (e.arcs_tmp.s_flux == nullptr || e.idx_arcs.s_flux == nullptr || e.map_info.s_flux == nullptr) {
            ADD_FAILURE() << "work files not created in " << rep;
            fixer_lectures_en_place_pour_essais(true);
            return r;
        }
        e.arcs_tmp.s_flux->fixer_place_des_morceaux(4 * 1024 * 1024);
        e.idx_arcs.s_flux->fixer_place_des_morceaux(1024 * 1024);
        EXPECT_TRUE(e.arcs_tmp.s_flux->ecrire_octets(t.coordonnees.data(), t.coordonnees.size()) &&
                    e.arcs_tmp.s_flux->vider());
        EXPECT_TRUE(e.idx_arcs.s_flux->ecrire_octets(t.index.data(), t.index.size()) && e.idx_arcs.s_flux->vider());
        std::string remplissage(avant, 'm');
        EXPECT_TRUE(e.map_info.s_flux->ecrire_octets(remplissage.data(), remplissage.size()));
        e.i_longueur_msg_arcs_tmp = static_cast<int>(TETE_COORDONNEES.size());
        e.i_longueur_msg_idx_arcs = static_cast<int>(TETE_INDEX.size());
        e.l_nb_arcs = nb_arcs;
        r.statut = executer_protege(e, [&] {
            char premier[TAILLE_POINT] = {}, dernier[TAILLE_POINT] = {};
            bool ouvre = true;
            int64_t n = 0;
            for (int64_t arc : arcs) {
                if (arc == 0) {
                    ouvre = true;
                    continue;
                }
                int64_t rang = 0;
                int64_t c = l_nb_points_de_l_arc(e, arc, rang);
                r.points += std::to_string(arc) + " : " + std::to_string(c) + " from " + std::to_string(rang);
                if (c > 0) {
                    ecriture_arc_dans_fich_map_info(e, e, arc, rang, c, ouvre, n, premier, dernier);
                    r.points += " n " + std::to_string(n) + " [" + premier + "] [" + dernier + "]";
                    ouvre = false;
                }
                r.points += "\n";
            }
            FCLOSE(e, &e.map_info.s_flux);
        });
        r.ecran = b.texte();
    }
    fixer_lectures_en_place_pour_essais(true);
    r.mif = lire_fichier(rep + "c.MIF");
    return r;
}

void attendre_les_memes(const t_copies &un_a_un, const t_copies &en_place, const std::string &cas) {
    ASSERT_FALSE(un_a_un.points.empty()) << cas;
    EXPECT_EQ(en_place.statut, un_a_un.statut) << cas;
    EXPECT_EQ(en_place.ecran, un_a_un.ecran) << cas;
    EXPECT_EQ(en_place.points, un_a_un.points) << cas;
    EXPECT_TRUE(en_place.mif == un_a_un.mif) << cas << ": MIF différent (" << en_place.mif.size() << " / "
                                             << un_a_un.mif.size() << " octets)";
}

// Arcs of 1 to 5000 points: more than the 16 pages of 128 KiB the
// coordinates file keeps (so that pages leave and come back), arcs across
// their edges, many arcs in one page.
std::vector<int64_t> tailles_des_arcs() {
    std::vector<int64_t> tailles;
    for (int k = 0; k < 160; ++k) tailles.push_back(k % 8 == 7 ? 4000 + 97 * k % 1000 : 1 + (k * 37) % 60);
    return tailles;
}

// Arc entries from all over the file, forwards and backwards, twice each
// for some (as two polygons share an arc), runs of one arc, zeros.
std::vector<int64_t> entrees(int64_t nb_arcs) {
    std::vector<int64_t> arcs;
    for (int64_t k = 0; k < 2 * nb_arcs; ++k) {
        int64_t numero = 1 + (k * 53) % nb_arcs;
        arcs.push_back(k % 4 == 1 ? -numero : numero);
        if (k % 7 == 3) arcs.push_back(0);
    }
    return arcs;
}

TEST(ArcsEnPlace, CommeUnAUnEtCommeLaRegle) {
    std::vector<int64_t> tailles = tailles_des_arcs();
    t_travail t = travail(tailles);
    auto nb = static_cast<int64_t>(tailles.size());
    ASSERT_GT(t.coordonnees.size(), 17u * 128 * 1024);
    std::vector<int64_t> arcs = entrees(nb);
    // The MIF's own page edges fall anywhere in the arcs.
    for (size_t avant : {size_t{0}, size_t{128 * 1024 - 47}}) {
        std::string cas = "avant " + std::to_string(avant);
        t_copies un = copier("regle", t, nb, arcs, avant, false);
        t_copies place = copier("regle", t, nb, arcs, avant, true);
        attendre_les_memes(un, place, cas);
        EXPECT_EQ(place.statut, 0) << cas << place.ecran;
        // The MIF as the rule writes it: the points of each arc in the order
        // of its sign, the first one left out where the arc goes on a run.
        std::string attendu(avant, 'm');
        bool ouvre = true;
        for (int64_t arc : arcs) {
            if (arc == 0) {
                ouvre = true;
                continue;
            }
            int64_t k = (arc < 0 ? -arc : arc) - 1;
            int64_t c = tailles[static_cast<size_t>(k)];
            for (int64_t i = ouvre ? 0 : 1; i < c; ++i) {
                int64_t rang = t.debuts[static_cast<size_t>(k)] + (arc > 0 ? i : c - 1 - i);
                attendu += ligne_mif(point(rang));
            }
            ouvre = false;
        }
        EXPECT_TRUE(place.mif == attendu) << cas << ": " << place.mif.size() << " octets, " << attendu.size()
                                          << " attendus";
    }
}

// Records that are not as written: each read one by one gives what the
// line reader makes of it, and the records taken in place stop there.
TEST(ArcsEnPlace, EnregistrementsDerangesCommeUnAUn) {
    std::vector<int64_t> tailles = tailles_des_arcs();
    auto nb = static_cast<int64_t>(tailles.size());
    struct t_cas {
        const char *nom;
        size_t decalage;  // in the record
        std::string octets;
    };
    const std::vector<t_cas> cas = {
        {"cr_dedans", 5, "\r"},      {"lf_dedans", 20, "\n"},      {"zero", 13, std::string(1, '\0')},
        {"controle", 3, "\x01"},     {"saut_de_page", 27, "\x0c"}, {"fin_lf_cr", 28, "\n\r"},
        {"sans_fin", 28, "  "},      {"fin_lf_seul", 28, "\n "},   {"tab_et_cr", 14, "\t\r"},
    };
    for (const t_cas &c : cas) {
        t_travail t = travail(tailles);
        // The same fault in records at the start, the middle and the end of
        // arcs and at a page edge.
        for (int64_t rang : {int64_t{0}, int64_t{1}, int64_t{7}, int64_t{4368}, int64_t{4370}, t.debuts[9] + 100,
                             t.debuts[19] + 3999, t.debuts.back() - 1}) {
            size_t ici = TETE_COORDONNEES.size() + static_cast<size_t>(rang) * 30 + c.decalage;
            t.coordonnees.replace(ici, c.octets.size(), c.octets);
        }
        std::vector<int64_t> arcs = entrees(nb);
        t_copies un = copier(c.nom, t, nb, arcs, 0, false);
        t_copies place = copier(c.nom, t, nb, arcs, 0, true);
        attendre_les_memes(un, place, c.nom);
        EXPECT_GT(place.mif.size(), 100000u) << c.nom;
    }
}

// Ranks in other forms than written: read as lire_entier reads them, or
// refused with the same message at the same arc.
TEST(ArcsEnPlace, RangsDerangesCommeUnAUn) {
    std::vector<int64_t> tailles = tailles_des_arcs();
    auto nb = static_cast<int64_t>(tailles.size());
    struct t_cas {
        const char *nom;
        int64_t arc;  // whose rank (from 1) is replaced
        std::string rang;
        int statut;
    };
    // Each rank is replaced by its 12 bytes; -1: a status not told here.
    const std::vector<t_cas> cas = {
        {"blanc_dedans", 3, "   1 2    \r\n", 0}, {"plus", 5, "+000000021\r\n", 0},
        {"zeros", 6, "0000000024\r\n", 0},     {"tabulation", 8, "\t       28\r\n", 0},
        {"au_dela", 12, "9999999999\r\n", 1},   {"moins", 13, "       -40\r\n", -1},
        {"fin_lf", 14, "        45\n\n", -1},  {"lettre", 15, "       4x5\r\n", 0},
        {"tout_blanc", 17, "          \r\n", 1}, {"dernier", nb + 1, "     99999\r\n", 1},
        {"lf_en_tete", 18, "\n        3\r\n", -1}, {"fin_cr_cr", 20, "        45\r\r", -1},
        {"fin_blancs", 22, "        45  ", -1},
    };
    for (const t_cas &c : cas) {
        t_travail t = travail(tailles);
        size_t ici = TETE_INDEX.size() + static_cast<size_t>(c.arc - 1) * 12;
        ASSERT_EQ(c.rang.size(), 12u) << c.nom;
        t.index.replace(ici, 12, c.rang);
        std::vector<int64_t> arcs;
        for (int64_t k = 1; k <= nb; ++k) arcs.push_back(k % 2 == 0 ? -k : k);
        t_copies un = copier(c.nom, t, nb, arcs, 0, false);
        t_copies place = copier(c.nom, t, nb, arcs, 0, true);
        attendre_les_memes(un, place, c.nom);
        if (c.statut >= 0) EXPECT_EQ(un.statut, c.statut) << c.nom << un.ecran;
    }
}

// An arc number outside the arc section, after others written: the same
// processing error, the same bytes before it.
TEST(ArcsEnPlace, ArcHorsDeLaSection) {
    std::vector<int64_t> tailles = tailles_des_arcs();
    t_travail t = travail(tailles);
    auto nb = static_cast<int64_t>(tailles.size());
    std::vector<int64_t> arcs = {3, -4, 9, nb + 1, 5};
    t_copies un = copier("hors", t, nb, arcs, 0, false);
    t_copies place = copier("hors", t, nb, arcs, 0, true);
    attendre_les_memes(un, place, "hors de la section");
    EXPECT_EQ(place.statut, 1);
    EXPECT_NE(place.ecran.find("l'arc n°" + std::to_string(nb + 1) + " n'existe pas"), std::string::npos)
        << place.ecran;
}

// ---- Whole conversions

struct t_course {
    int statut = 0;
    std::string ecran, mif, mid;
    std::vector<std::string> restes;
};

t_course convertir_copie(const std::string &source, const std::string &nom, const std::string &option,
                         bool en_place) {
    fixer_lectures_en_place_pour_essais(en_place);
    std::string rep = repertoire_temporaire(nom + (en_place ? "_oui" : "_non"));
    fs::copy_file(source, rep + "c.e00");
    std::vector<std::string> args = {rep + "c.e00"};
    if (!option.empty()) args.push_back(option);
    t_resultat res = convertir(args);
    fixer_lectures_en_place_pour_essais(true);
    t_course r{res.statut, res.ecran, lire_fichier(rep + "c.MIF"), lire_fichier(rep + "c.MID"), {}};
    for (const auto &f : fs::directory_iterator(rep)) {
        if (f.path().filename() != "c.e00") r.restes.push_back(f.path().filename().string());
    }
    std::sort(r.restes.begin(), r.restes.end());
    return r;
}

std::string generer(const std::string &genre, const std::string &mo, const std::string &ordre) {
    std::string rep = repertoire_temporaire("en_place_source_" + genre + "_" + ordre);
    std::string chemin = rep + "g.e00";
    std::string commande = std::string("'") + KERDAN_GENERER + "' " + genre + " " + mo + " '" + chemin + "'" +
                           (ordre.empty() ? "" : " --ordre " + ordre) + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(commande.c_str()), 0) << "generer_e00 manque ou échoue : " << KERDAN_GENERER;
    EXPECT_GT(fs::exists(chemin) ? fs::file_size(chemin) : 0, 1000000u) << chemin;
    return chemin;
}

// Coverages whose coordinates file is larger than what it keeps in memory:
// polygons in the three arc orders read by the writer alone (in pieces when
// the arcs come from all over it), with the readers ahead, as closed arcs,
// and lines.
TEST(ArcsEnPlace, ConversionsEntieresCommeUnAUn) {
    struct t_cas {
        const char *genre, *ordre, *option;
        bool lecteurs;
    };
    const std::vector<t_cas> cas = {
        {"polygones", "pal", "", false},    {"polygones", "colonnes", "", false}, {"polygones", "hasard", "", false},
        {"polygones", "hasard", "", true},  {"polygones", "pal", "a", false},     {"lignes", "", "", false},
    };
    t_arcs_en_avance::t_reglages seul;
    seul.nb_lecteurs = 0;
    for (const t_cas &c : cas) {
        std::string nom = std::string(c.genre) + "_" + c.ordre + "_" + c.option + (c.lecteurs ? "_lecteurs" : "");
        std::string source = generer(c.genre, "5", c.ordre);
        t_arcs_en_avance::fixer_reglages_pour_essais(c.lecteurs ? nullptr : &seul);
        t_course un = convertir_copie(source, "en_place_" + nom, c.option, false);
        t_course place = convertir_copie(source, "en_place_" + nom, c.option, true);
        t_arcs_en_avance::fixer_reglages_pour_essais(nullptr);
        ASSERT_EQ(un.statut, 0) << nom << un.ecran;
        ASSERT_GT(un.mif.size(), 1000000u) << nom;
        ASSERT_GT(un.mid.size(), 1000u) << nom;
        EXPECT_EQ(place.statut, un.statut) << nom;
        EXPECT_EQ(place.ecran, un.ecran) << nom;
        EXPECT_TRUE(place.mif == un.mif) << nom << ": MIF différent";
        EXPECT_TRUE(place.mid == un.mid) << nom << ": MID différent";
        EXPECT_EQ(place.restes, un.restes) << nom;
    }
}

}  // namespace
