// E00 lines: whatever its length, a line reads as its first 80 characters
// without the blanks that end it; what lies past column 80 goes by, and
// whether it held text is known once the line end is read. Pieces of fixed
// width read from a padded line are those of the unpadded line, and the
// start of the line just read is where a step back lands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../core/support/champs_e00.h"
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

// Whether 28 characters in place are a field as voir_champ_e00 gives one.
bool vu_en_place(const char *champ) { return champ[27] != ' ' && std::string(champ, 28).find_first_of("\r\n") == std::string::npos; }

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
        switch (hasard(5)) {
        case 0: ligne = "-7.4500000E+01-5.2250000E+01 1.4496364E+01-5.2250400E+01"; break;
        case 1: ligne = " 2.0000000E+05 1.2000000E+06"; break;
        case 2: ligne = std::string(hasard(3) * 40, ' ') + "1.0E+00"; break;
        case 3:
            // Two fields with a blank, a CR or a LF where they meet or end.
            ligne = "-7.4500000E+01-5.2250000E+01 1.4496364E+01-5.2250400E+01";
            for (unsigned k = 1 + hasard(2); k > 0; --k) {
                const unsigned places[] = {26, 27, 28, 29, 30, 54, 55, hasard(56)};
                ligne[places[hasard(8)]] = " \r\n"[hasard(3)];
            }
            break;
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
    int directs = 0, parcourus = 0, par_deux = 0;
    for (int pas = 0;; ++pas) {
        if (pas % 3 == 2) {
            // Several fields walked in place, by two where the walk can;
            // now and then one or two refused.
            std::vector<std::string> pris;
            auto un = [&](const char *champ) {
                if (hasard(20) == 0) return false;
                pris.emplace_back(champ, 28);
                return true;
            };
            auto deux = [&](const char *champs) {
                if (hasard(10) == 0 || !vu_en_place(champs) || !vu_en_place(champs + 28)) return false;
                pris.emplace_back(champs, 28);
                pris.emplace_back(champs + 28, 28);
                ++par_deux;
                return true;
            };
            int64_t n = vite->parcourir_champs_e00(28, 30, 1 + hasard(6), un, deux);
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
    EXPECT_GT(par_deux, 300);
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

// Lines seen one after the other in place (voir_ligne_e00, then
// voir_ligne_e00_suivante) are those the line reader gives, each with
// whether a NUL stands in it, and taking them all at once
// (prendre_lignes_e00) leaves the stream as reading them does: the chain
// goes on exactly where a look from the stream would, and stops at a line
// the reader must handle itself (past column 80, a lone CR, a page edge).
TEST(FluxE00, LignesVuesALaSuiteCommeLeLecteur) {
    std::string octets;
    t_hasard hasard{777u};
    const std::string sortes = std::string(" -.09Ex\t", 8) + std::string(1, '\0');
    while (octets.size() < static_cast<size_t>(t_flux::PAGE_ENTREE) + 6000) {
        std::string ligne;
        for (unsigned k = hasard(6) == 0 ? hasard(100) : 56; k > 0; --k) {
            ligne += hasard(40) == 0 ? sortes[hasard(static_cast<unsigned>(sortes.size()))] : "0123456789"[hasard(10)];
        }
        if (hasard(5) == 0) ligne += std::string(hasard(30), ' ');
        unsigned fin = hasard(40);
        octets += ligne + (fin == 0 ? "\r" : fin < 15 ? "\n" : "\r\n");
    }
    t_flux *ref = nullptr, *vite = nullptr;
    ASSERT_TRUE(deux_lecteurs("e00-a-la-suite", octets, ref, vite));
    int chaines = 0, prises = 0, zeros = 0;
    for (int pas = 0;; ++pas) {
        char a[128] = {}, b[128] = {};
        t_flux::t_vue_e00 vue{};
        if (!vite->voir_ligne_e00(0, vue)) {
            bool lu_a = ref->lire_ligne(a, sizeof a);
            ASSERT_EQ(lu_a, vite->lire_ligne(b, sizeof b)) << pas;
            ASSERT_EQ(std::string(a, sizeof a), std::string(b, sizeof b)) << pas;
            ASSERT_EQ(vu(ref, a), vu(vite, a)) << pas;
            if (!lu_a || ref->e_fin()) break;
            continue;
        }
        t_flux::t_vue_e00 derniere = vue;
        const char *premiere = vue.octets;
        auto debut = static_cast<size_t>(vite->position());
        for (unsigned n = 1 + hasard(30);; --n) {
            std::string texte(vue.octets, vue.longueur);
            // Its bytes and those after it in the page: the file's.
            ASSERT_EQ(std::string(vue.octets, vue.lisibles),
                      octets.substr(debut + static_cast<size_t>(vue.octets - premiere), vue.lisibles)) << pas;
            ASSERT_EQ(vue.zero, texte.find('\0') != std::string::npos) << pas;
            zeros += vue.zero ? 1 : 0;
            texte.erase(texte.find_last_not_of(' ') + 1);
            ASSERT_TRUE(ref->lire_ligne(a, sizeof a)) << pas;
            ASSERT_EQ(std::string(a, texte.size() + 2), texte + "\n" + std::string(1, '\0')) << pas;
            derniere = vue;
            ++prises;
            if (n == 1 || !vite->voir_ligne_e00_suivante(derniere, vue)) break;
        }
        ++chaines;
        t_flux::t_vue_e00 suivante{}, depuis_le_flux{};
        bool apres = vite->voir_ligne_e00_suivante(derniere, suivante);
        vite->prendre_lignes_e00(derniere);
        ASSERT_EQ(vu(ref, a), vu(vite, a)) << pas;
        // The stream now sees what the chain saw after its last line.
        ASSERT_EQ(vite->voir_ligne_e00(0, depuis_le_flux), apres) << pas;
        if (apres) {
            ASSERT_EQ(depuis_le_flux.octets, suivante.octets) << pas;
            ASSERT_EQ(depuis_le_flux.longueur, suivante.longueur) << pas;
            ASSERT_EQ(depuis_le_flux.fin, suivante.fin) << pas;
            ASSERT_EQ(depuis_le_flux.zero, suivante.zero) << pas;
        }
        if (ref->e_fin()) break;
    }
    EXPECT_GT(chaines, 1000);
    EXPECT_GT(prises, 10000);
    EXPECT_GT(zeros, 100);
    EXPECT_TRUE(ref->e_fin());
    delete ref;
    delete vite;
}

namespace {

// A source that serves given lines (each with its line end) at positions of
// its own, as a decoder of a shorter or longer form of the file does: line i
// starts at debuts[i]; one line in three comes in windows of `largeur` bytes.
class t_source_factice : public t_source_e00 {
public:
    std::vector<std::string> lignes;
    std::vector<int64_t> debuts;  // one more: where the bytes end
    int64_t largeur = 37;
    int appels = 0;

    bool lire(int64_t ligne, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) override {
        ++appels;
        size_t i = 0;
        while (i < lignes.size() && debuts[i] != ligne) ++i;
        if (i == lignes.size()) {
            if (ligne != debuts.back()) ADD_FAILURE() << "line " << ligne << " asked";
            return false;
        }
        const std::string &l = lignes[i];
        if (position < ligne || position >= ligne + static_cast<int64_t>(l.size())) {
            ADD_FAILURE() << "position " << position << " asked in line " << ligne;
            return false;
        }
        auto colonne = static_cast<size_t>(position - ligne);
        size_t plus = i % 3 == 0 ? static_cast<size_t>(largeur) : l.size();
        size_t n = std::min({plus, l.size() - colonne, static_cast<size_t>(capacite)});
        std::memcpy(tampon, l.data() + colonne, n);
        fenetre.longueur = static_cast<int64_t>(n);
        fenetre.suivante = colonne + n == l.size() ? debuts[i + 1] : position + static_cast<int64_t>(n);
        return true;
    }
};

}  // namespace

// Lines from a source read as the same lines from the file: the same texts,
// line ends, flags and end, by every way of reading (lines, pieces,
// characters, the line end taken alone, the line seen in place), while every
// position the stream gives is the source's own (a line start where the
// source puts it, the column added inside a line), and a seek to a line
// start read before reads that line again.
TEST(FluxE00, LignesDUneSourceCommeCellesDuFichier) {
    t_hasard h{20261225};
    t_source_factice source;
    std::string octets;
    std::vector<int64_t> debuts_fichier;
    int64_t debut = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string l;
        switch (h(8)) {
        case 0: l = ""; break;
        case 1: l = std::string(1 + h(30), 'a' + static_cast<char>(h(26))) + std::string(h(5), ' '); break;
        case 2: l = std::string(80, 'x') + std::string(h(40), ' '); break;
        case 3: l = std::string(80 + h(200), 'y'); break;
        case 4: l = "  1 " + std::string(h(70), ' ') + "2" + std::string(h(3), ' '); break;
        case 5: l = "a\rb" + std::string(h(3), ' '); break;
        case 6: l = " 1.2345678E+03-9.8765432E-01 1.2345678E+03-9.8765432E-01"; break;
        default: l = std::to_string(h(100000)); break;
        }
        l += h(2) ? "\r\n" : "\n";
        debuts_fichier.push_back(static_cast<int64_t>(octets.size()));
        octets += l;
        source.lignes.push_back(l);
        source.debuts.push_back(debut);
        debut += 1 + h(60);  // shorter or longer than the line, as a decoder's input may be
    }
    debuts_fichier.push_back(static_cast<int64_t>(octets.size()));
    source.debuts.push_back(debut);
    // A position of the file as the source gives it.
    auto selon_la_source = [&](int64_t p) {
        size_t i = 0;
        while (i + 1 < debuts_fichier.size() && debuts_fichier[i + 1] <= p) ++i;
        return source.debuts[i] + (p - debuts_fichier[i]);
    };
    std::string rep = repertoire_temporaire("e00-source");
    ecrire_fichier(rep + "a", octets);
    ecrire_fichier(rep + "b", "ignored: the source gives the bytes");
    t_flux *ref = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    t_flux *src = t_flux::ouvrir((rep + "b").c_str(), t_flux::LECTURE);
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(src, nullptr);
    ref->lignes_e00();
    src->lignes_e00(&source);
    std::vector<int64_t> vus;  // line starts the stream gave
    int pas = 0, sauts = 0, en_place = 0;
    std::string journal;  // the last steps, for a failure's message
    while (!ref->e_fin() && pas < 100000) {
        ++pas;
        std::string a, b;
        char ta[82], tb[82];
        t_flux::t_vue_e00 va{}, vb{};
        unsigned geste = h(6);
        journal = journal.substr(journal.size() > 40 ? journal.size() - 40 : 0) + std::to_string(geste);
        switch (geste) {
        case 0:
        case 1:
            if (ref->lire_ligne(ta, sizeof ta)) a = ta;
            if (src->lire_ligne(tb, sizeof tb)) b = tb;
            break;
        case 2: {
            int n = 1 + static_cast<int>(h(28));
            if (ref->lire_ligne(ta, n + 1)) a = ta;
            if (src->lire_ligne(tb, n + 1)) b = tb;
            break;
        }
        case 3:
            a = std::to_string(ref->lire_caractere());
            b = std::to_string(src->lire_caractere());
            break;
        case 4:
            ref->prendre_fin_de_ligne();
            src->prendre_fin_de_ligne();
            break;
        default: {
            bool oa = ref->voir_ligne_e00(0, va), ob = src->voir_ligne_e00(0, vb);
            a = oa ? std::string(va.octets, va.longueur) : "-";
            b = ob ? std::string(vb.octets, vb.longueur) : "-";
            // Only a line whole in its window is seen from the source.
            if (oa && !ob) b = a;
            if (oa && ob) {
                ASSERT_EQ(va.fin, vb.fin);
                ref->prendre_ligne_e00(va.longueur, va.fin);
                src->prendre_ligne_e00(vb.longueur, vb.fin);
                ++en_place;
            }
            break;
        }
        }
        ASSERT_EQ(a, b) << "step " << pas << " after " << journal;
        ASSERT_EQ(selon_la_source(ref->position()), src->position()) << "step " << pas << " after " << journal;
        ASSERT_EQ(ref->e_fin(), src->e_fin()) << "step " << pas << " after " << journal;
        ASSERT_EQ(ref->e_fin_lf_seul(), src->e_fin_lf_seul()) << "step " << pas << " after " << journal;
        ASSERT_EQ(ref->e_texte_apres_colonne_80(), src->e_texte_apres_colonne_80()) << "step " << pas << " after " << journal;
        ASSERT_EQ(selon_la_source(ref->debut_ligne_lue()), src->debut_ligne_lue()) << "step " << pas << " after " << journal;
        if (ref->position() == ref->debut_ligne_lue() || std::string(a).find('\n') != std::string::npos) {
            vus.push_back(ref->position());
        }
        // Now and then back to one of the last line starts given, as the
        // readers step back.
        if (h(50) == 0 && !vus.empty()) {
            int64_t p = vus[vus.size() - 1 - h(static_cast<unsigned>(std::min<size_t>(vus.size(), 10)))];
            size_t i = 0;
            while (i < debuts_fichier.size() && debuts_fichier[i] != p) ++i;
            if (i < debuts_fichier.size()) {
                ASSERT_TRUE(ref->aller_a(p));
                ASSERT_TRUE(src->aller_a(source.debuts[i]));
                journal += "S";
                ++sauts;
            }
        }
    }
    EXPECT_TRUE(ref->e_fin());
    EXPECT_GT(sauts, 50);
    EXPECT_GT(en_place, 40);
    EXPECT_GT(source.appels, 1500);
    delete ref;
    delete src;
}
