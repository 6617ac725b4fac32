// E00 lines: whatever its length, a line reads as its first 80 characters
// without the blanks that end it; what lies past column 80 goes by, and
// whether it held text is known once the line end is read. Pieces of fixed
// width read from a padded line are those of the unpadded line, and the
// start of the line just read is where a step back lands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../core/support/flux.h"
#include "../support/conversion.h"

namespace {

struct t_ligne_vue {
    std::string texte;
    bool apres_80;
};

// Every line of the bytes, read as E00 lines with a buffer of 82 bytes.
std::vector<t_ligne_vue> lignes_e00(const std::string &nom, const std::string &octets) {
    std::string rep = repertoire_temporaire(nom);
    ecrire_fichier(rep + "a", octets);
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    EXPECT_NE(f, nullptr);
    std::vector<t_ligne_vue> vues;
    if (f == nullptr) return vues;
    f->lignes_e00();
    char t[82];
    while (f->lire_ligne(t, sizeof t)) vues.push_back({t, f->e_texte_apres_colonne_80()});
    delete f;
    return vues;
}

}  // namespace

TEST(FluxE00, LignesVuesSur80Colonnes) {
    const std::string x80(80, 'x');
    struct t_cas {
        std::string octets;
        std::vector<t_ligne_vue> attendu;
    } cas[] = {
        {"ab  \r\ncd\n", {{"ab\n", false}, {"cd\n", false}}},
        {"   \r\n  1  2  \n", {{"\n", false}, {"  1  2\n", false}}},
        {x80 + "\r\n", {{x80 + "\n", false}}},
        {x80 + std::string(300, ' ') + "\r\nfin\r\n", {{x80 + "\n", false}, {"fin\n", false}}},
        {x80 + "    y\r\nfin\n", {{x80 + "\n", true}, {"fin\n", false}}},
        {"ab" + std::string(90, ' ') + "y\nfin\n", {{"ab\n", true}, {"fin\n", false}}},
        {std::string(200000, 'z') + "\r\n" + "fin\r\n", {{std::string(80, 'z') + "\n", true}, {"fin\n", false}}},
        {"a\rb  \r\n", {{"a\rb\n", false}}},
    };
    int k = 0;
    for (const t_cas &c : cas) {
        std::vector<t_ligne_vue> vues = lignes_e00("e00-" + std::to_string(k++), c.octets);
        ASSERT_EQ(vues.size(), c.attendu.size()) << c.octets.substr(0, 100);
        for (size_t i = 0; i < vues.size(); ++i) {
            EXPECT_EQ(vues[i].texte, c.attendu[i].texte) << c.octets.substr(0, 100);
            EXPECT_EQ(vues[i].apres_80, c.attendu[i].apres_80) << c.octets.substr(0, 100);
        }
    }
}

// Points of 28 characters, a peek at the line end after each, as the arc
// work files read them: a line padded with blanks reads as the short one.
TEST(FluxE00, PiecesDUneLigneRembourree) {
    const std::string p1 = " 2.0000000E+05 1.2000000E+06", p2 = " 2.5000000E+05 1.2000000E+06";
    for (const std::string &fin : {std::string("\r\n"), std::string(60, ' ') + "\r\n"}) {
        std::string rep = repertoire_temporaire("e00-pieces");
        ecrire_fichier(rep + "a", p1 + p2 + fin + p1 + fin + "suite\r\n");
        t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
        ASSERT_NE(f, nullptr);
        f->lignes_e00();
        char t[82];
        std::vector<std::string> lus;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(f->lire_ligne(t, 29));
            lus.emplace_back(t);
            int64_t ici = f->position();
            if (f->lire_caractere() != '\n') f->aller_a(ici);
        }
        EXPECT_EQ(lus, (std::vector<std::string>{p1, p2, p1}));
        ASSERT_TRUE(f->lire_ligne(t, sizeof t));
        EXPECT_STREQ(t, "suite\n");
        delete f;
    }
}

// The line just read starts where it starts on disk, however long it was:
// a seek there reads it again; its raw bytes can be copied for a message.
TEST(FluxE00, DebutDeLaLigneLue) {
    std::string rep = repertoire_temporaire("e00-debut");
    std::string longue = "EXP  0 " + std::string(5000, 'd') + "/W.E00";
    ecrire_fichier(rep + "a", "x\r\n" + longue + "\r\nARC  2\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    f->lignes_e00();
    char t[82];
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_EQ(f->debut_ligne_lue(), 3);
    EXPECT_FALSE(f->e_fin_lf_seul());
    EXPECT_TRUE(f->e_texte_apres_colonne_80());
    char brut[246];
    EXPECT_EQ(f->copier_ligne_brute(f->debut_ligne_lue(), brut, sizeof brut), 245u);
    EXPECT_EQ(std::string(brut), longue.substr(0, 245));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "ARC  2\n");
    EXPECT_TRUE(f->e_fin_lf_seul());
    EXPECT_FALSE(f->e_texte_apres_colonne_80());
    ASSERT_TRUE(f->aller_a(3));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_EQ(std::string(t), longue.substr(0, 80) + "\n");
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "ARC  2\n");
    delete f;
}

namespace {

// The state a reader of the stream can see after a step.
struct t_etat_vu {
    std::string texte;
    int64_t position;
    bool fin, lf_seul, apres_80;
    int64_t debut_ligne;
    bool operator==(const t_etat_vu &o) const {
        return texte == o.texte && position == o.position && fin == o.fin && lf_seul == o.lf_seul &&
               apres_80 == o.apres_80 && debut_ligne == o.debut_ligne;
    }
};

t_etat_vu vu(const t_flux *f, const std::string &texte) {
    return {texte, f->position(), f->e_fin(), f->e_fin_lf_seul(), f->e_texte_apres_colonne_80(), f->debut_ligne_lue()};
}

// A fixed run of pseudo-random numbers, the same on every run of the suite.
struct t_hasard {
    unsigned graine;
    unsigned operator()(unsigned n) {
        graine = graine * 1103515245u + 12345u;
        return (graine >> 16) % n;
    }
};

// Two readers of the same bytes as E00 lines: the reference and the one
// under test.
bool deux_lecteurs(const std::string &nom, const std::string &octets, t_flux *&ref, t_flux *&vite) {
    std::string rep = repertoire_temporaire(nom);
    ecrire_fichier(rep + "a", octets);
    ref = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    vite = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    if (ref == nullptr || vite == nullptr) return false;
    ref->lignes_e00();
    vite->lignes_e00();
    return true;
}

// A piece of n characters as the line reader gives it, empty lines passed over.
bool lire_piece(t_flux *f, char *t, int n) {
    bool lu = false;
    do lu = f->lire_ligne(t, n + 1);
    while (lu && !f->e_fin() && std::string(t) == "\n");
    return lu;
}

}  // namespace

// Fields taken at once (voir_champ_e00, or several walked in place by
// parcourir_champs_e00) and the line end taken after them
// (prendre_fin_de_ligne) leave the stream exactly as the line reader and a
// peek at the next character do, on lines of every shape: pieces of 28
// characters, blanks before and after them, CR LF or LF, a lone CR, lines
// past column 80, empty lines, and the edge of a page.
TEST(FluxE00, ChampsEtFinsDeLigneCommeLeLecteur) {
    std::string octets;
    t_hasard hasard{12345u};
    const std::string sortes = " -+.0123456789E\tx";
    while (octets.size() < static_cast<size_t>(t_flux::PAGE_ENTREE) + 4000) {
        std::string ligne;
        switch (hasard(4)) {
        case 0: ligne = "-7.4500000E+01-5.2250000E+01 1.4496364E+01-5.2250400E+01"; break;
        case 1: ligne = " 2.0000000E+05 1.2000000E+06"; break;
        case 2: ligne = std::string(hasard(3) * 40, ' ') + "1.0E+00"; break;
        default:
            for (unsigned k = hasard(100); k > 0; --k) ligne += sortes[hasard(static_cast<unsigned>(sortes.size()))];
        }
        ligne += std::string(hasard(3) == 0 ? hasard(60) : 0, ' ');
        unsigned fin = hasard(10);
        octets += ligne + (fin == 0 ? "\r" : fin < 5 ? "\n" : "\r\n");
    }
    t_flux *ref = nullptr, *vite = nullptr;
    ASSERT_TRUE(deux_lecteurs("e00-champs", octets, ref, vite));
    // One field of the reference: its text, and the stream after its line end.
    auto pas_de_reference = [&](std::string &texte) {
        char a[64] = {};
        bool lu = lire_piece(ref, a, 28);
        texte = a;
        if (!lu || ref->e_fin()) return false;
        int64_t ici = ref->position();
        if (ref->lire_caractere() != '\n') ref->aller_a(ici);
        return true;
    };
    int directs = 0, parcourus = 0;
    for (int pas = 0;; ++pas) {
        if (pas % 3 == 2) {
            // Several fields walked in place; now and then one refused.
            std::vector<std::string> pris;
            int64_t n = vite->parcourir_champs_e00(28, 30, 1 + hasard(6), [&](const char *champ) {
                if (hasard(20) == 0) return false;
                pris.emplace_back(champ, 28);
                return true;
            });
            ASSERT_EQ(n, static_cast<int64_t>(pris.size()));
            parcourus += static_cast<int>(n);
            for (const std::string &champ : pris) {
                std::string texte;
                ASSERT_TRUE(pas_de_reference(texte)) << pas;
                ASSERT_EQ(texte, champ) << pas;
            }
            ASSERT_EQ(vu(ref, ""), vu(vite, "")) << pas;
            continue;
        }
        char b[64] = {};
        bool lu_b = true;
        if (const char *champ = vite->voir_champ_e00(28, 28)) {
            std::memcpy(b, champ, 28);
            vite->avancer(28);
            ++directs;
        } else {
            lu_b = lire_piece(vite, b, 28);
        }
        std::string texte;
        bool suite = pas_de_reference(texte);
        bool suite_b = lu_b && !vite->e_fin();
        if (suite_b) vite->prendre_fin_de_ligne();
        ASSERT_EQ(suite, suite_b) << pas;
        ASSERT_EQ(texte, std::string(b)) << pas;
        ASSERT_EQ(vu(ref, ""), vu(vite, "")) << pas << " : " << texte;
        if (!suite) break;
    }
    // Both direct paths were taken, not only the line reader.
    EXPECT_GT(directs, 1000);
    EXPECT_GT(parcourus, 1000);
    delete ref;
    delete vite;
}

// A line seen in place (voir_ligne_e00) holds what the line reader gives of
// it, and taking it whole with its end (prendre_ligne_e00) or a part of it
// (avancer) leaves the stream as the reader does; lines of every shape,
// from column 0 or after a first piece, across the edge of a page; a line
// the reader must handle itself (past column 80, a lone CR, cut by the page,
// another column) is not shown.
TEST(FluxE00, LigneVueEnPlaceCommeLeLecteur) {
    std::string octets;
    t_hasard hasard{4242u};
    const std::string sortes = " -.09Ex\t";
    while (octets.size() < static_cast<size_t>(t_flux::PAGE_ENTREE) + 4000) {
        std::string ligne;
        for (unsigned k = hasard(4) == 0 ? hasard(120) : 80; k > 0; --k) {
            ligne += sortes[hasard(static_cast<unsigned>(sortes.size()))];
        }
        if (hasard(3) == 0) ligne = ligne.substr(0, hasard(81)) + std::string(hasard(50), ' ');
        unsigned fin = hasard(12);
        octets += ligne + (fin == 0 ? "\r" : fin < 5 ? "\n" : "\r\n");
    }
    t_flux *ref = nullptr, *vite = nullptr;
    ASSERT_TRUE(deux_lecteurs("e00-en-place", octets, ref, vite));
    int entieres = 0;
    int parties = 0;
    for (int pas = 0;; ++pas) {
        char a[128] = {}, b[128] = {};
        auto colonne = static_cast<int>(hasard(2) == 0 ? 0 : hasard(60));
        if (colonne > 0) {
            bool lu_a = ref->lire_ligne(a, colonne + 1);
            ASSERT_EQ(lu_a, vite->lire_ligne(b, colonne + 1)) << pas;
            if (!lu_a) break;
        }
        t_flux::t_vue_e00 vue{};
        const char *ligne = vite->voir_ligne_e00(static_cast<size_t>(colonne), vue) ? vue.octets : nullptr;
        size_t longueur = vue.longueur, fin = vue.fin;
        std::string texte = ligne == nullptr ? "" : std::string(ligne, longueur);
        if (ligne != nullptr) {
            // What may be read from it: the page's bytes, those of the file.
            ASSERT_GE(vue.lisibles, longueur + fin);
            ASSERT_EQ(std::string(ligne, vue.lisibles), octets.substr(static_cast<size_t>(vite->position()), vue.lisibles));
        }
        texte.erase(texte.find_last_not_of(' ') + 1);
        auto k = static_cast<size_t>(hasard(80));
        if (ligne != nullptr && k > 0 && k <= texte.size()) {
            // k of its characters: what a piece of k gives.
            ASSERT_TRUE(ref->lire_ligne(a, static_cast<int>(k) + 1));
            vite->avancer(k);
            ASSERT_EQ(std::string(a), texte.substr(0, k)) << pas;
            ++parties;
        } else if (ligne != nullptr) {
            ASSERT_TRUE(ref->lire_ligne(a, sizeof a));
            vite->prendre_ligne_e00(longueur, fin);
            ASSERT_EQ(std::string(a), texte + "\n") << pas;
            ++entieres;
        } else {
            bool lu_a = ref->lire_ligne(a, sizeof a);
            ASSERT_EQ(lu_a, vite->lire_ligne(b, sizeof b)) << pas;
            ASSERT_STREQ(a, b) << pas;
            if (!lu_a) break;
        }
        ASSERT_EQ(vu(ref, a), vu(vite, a)) << pas;
        if (ref->e_fin()) break;
    }
    EXPECT_GT(entieres, 1000);
    EXPECT_GT(parties, 1000);
    delete ref;
    delete vite;
}
