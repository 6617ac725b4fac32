// The lines of a compressed file under the line reader: the same lines as
// the plain file they stand for, read through the same E00 line mode, each
// line start a position that can be sought again; faults refused with the
// physical line named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/support/etat.h"
#include "../../core/support/flux.h"
#include "../../core/support/messages.h"
#include "../../core/support/source_compressee.h"
#include "../support/conversion.h"
#include "../support/texte_compresse.h"
#include "../support/terminal_factice.h"

namespace {

struct t_ligne {
    std::string texte;
    int64_t debut;
    bool apres_80;
};

// Every line of the file in E00 line mode (a source under it when asked).
std::vector<t_ligne> lignes(t_etat &e, const std::string &nom, bool compresse) {
    std::vector<t_ligne> vues;
    t_flux *f = t_flux::ouvrir(nom.c_str(), t_flux::LECTURE);
    EXPECT_NE(f, nullptr) << nom;
    if (f == nullptr) return vues;
    t_source_compressee *source = compresse ? new t_source_compressee(e, nom.c_str()) : nullptr;
    f->lignes_e00(source);
    char tampon[TAILLE_LIGNE_LUE];
    while (f->lire_ligne(tampon, sizeof tampon)) {
        vues.push_back({tampon, f->debut_ligne_lue(), f->e_texte_apres_colonne_80()});
        // The step back over the line just read, as the searches take it.
        if (vues.back().texte.back() == '\n') {
            EXPECT_TRUE(f->aller_a(vues.back().debut));
            EXPECT_TRUE(f->lire_ligne(tampon, sizeof tampon));
            EXPECT_EQ(tampon, vues.back().texte) << nom << " line again " << vues.size();
        }
        if (vues.size() > 100000) break;
    }
    // Each line start sought again gives its line again, last to first.
    for (size_t k = vues.size(); k-- > 0;) {
        if (vues[k].texte.empty() || vues[k].texte.back() != '\n') continue;
        EXPECT_TRUE(f->aller_a(vues[k].debut));
        EXPECT_TRUE(f->lire_ligne(tampon, sizeof tampon));
        EXPECT_EQ(tampon, vues[k].texte) << nom << " line " << k;
    }
    delete f;
    delete source;
    return vues;
}

class SourceCompressee : public testing::Test {
protected:
    t_terminal_factice *terminal = new t_terminal_factice(false, "");
    t_sortie_console sortie{terminal, t_page_de_code::UTF8};
    t_etat e;
    std::string ecran;
    void SetUp() override {
        terminal->rediriger(&ecran);
        e.sortie = &sortie;
    }
};

// The header (CR LF), FULL lines cut across physical lines, a line over 80
// characters, a line of 80 blanks then text, an empty line, the end.
const std::string COMPRESSE =
    "EXP  1 /A/B.E00\r\n"
    "ARC  2~}~ )1~ )9~ )1~ )2~ '437~ '175~ )3~} ~1x@/*\" ~1kM-W\" ~1x?ch\" ~1kM@!\"~} ~1x\r\n"
    "?)}%\" ~1kM<$\"~}~}" + std::string(90, 'x') + "~}~ pz~}EOS~}\r\n";
const std::string CLAIR =
    "EXP  1 /A/B.E00\n"
    "ARC  2\n"
    "         1         9         1         2       437       175         3\n"
    " 8.7311409E+01 7.4441254E+01 8.7306671E+01 7.4443100E+01\n"
    " 8.7300896E+01 7.4442703E+01\n"
    "\n" + std::string(90, 'x') + "\n" + std::string(80, ' ') + "z\nEOS\n";

TEST_F(SourceCompressee, LesLignesDuFichierClair) {
    std::string rep = repertoire_temporaire("source-compressee");
    ecrire_fichier(rep + "c.e00", COMPRESSE);
    ecrire_fichier(rep + "d.e00", CLAIR);
    ASSERT_TRUE(t_source_compressee::e_contenu_compresse((rep + "c.e00").c_str()));
    ASSERT_FALSE(t_source_compressee::e_contenu_compresse((rep + "d.e00").c_str()));
    std::vector<t_ligne> c = lignes(e, rep + "c.e00", true);
    std::vector<t_ligne> d = lignes(e, rep + "d.e00", false);
    ASSERT_EQ(c.size(), d.size());
    ASSERT_GT(c.size(), 5u);
    for (size_t k = 0; k < c.size(); ++k) {
        EXPECT_EQ(c[k].texte, d[k].texte) << k;
        EXPECT_EQ(c[k].apres_80, d[k].apres_80) << k;
    }
    // Line starts are positions in the decoded text, each line with a CR LF.
    EXPECT_EQ(c[1].debut, 17);
    EXPECT_EQ(c[2].debut, 17 + 8);
    EXPECT_EQ(c[3].debut, 17 + 8 + 72);
    t_source_compressee s(e, (rep + "c.e00").c_str());
    EXPECT_EQ(s.l_taille_decodee(), static_cast<int64_t>(CLAIR.size()));
}

// The decoded text, windows of whole lines: read in order by windows of
// several sizes (a line longer than the window in pieces), every window
// follows the one before it; each line start sought again, last to first
// and far back past the marks, gives the text from there, also from a second
// source that takes the marks of the first; the decoded size counts one byte
// a line end.
TEST_F(SourceCompressee, FenetresDeLignesEntieres) {
    std::string rep = repertoire_temporaire("source-compressee-fenetres");
    const std::string en_tete = "EXP  1 /A/B.E00\r\n";
    t_texte_compresse t = texte_compresse(4, 6000);
    ecrire_fichier(rep + "c.e00", en_tete + t.compresse);
    std::string attendu = en_tete;
    std::vector<int64_t> debuts;
    int64_t taille = static_cast<int64_t>(en_tete.size()) - 1;
    for (const std::string &ligne : t.lignes) {
        debuts.push_back(static_cast<int64_t>(attendu.size()));
        attendu += ligne + "\r\n";
        taille += static_cast<int64_t>(ligne.size()) + 1;
    }
    ASSERT_GT(attendu.size(), static_cast<size_t>(4 * t_source_compressee::PAS));
    for (int64_t capacite : {256, 4096, 1 << 20}) {
        t_source_compressee s(e, (rep + "c.e00").c_str());
        std::vector<char> tampon(static_cast<size_t>(capacite));
        std::string lu;
        t_fenetre_e00 f;
        int64_t p = 0;
        while (s.lire(p, p, tampon.data(), capacite, f)) {
            ASSERT_GT(f.longueur, 0);
            ASSERT_EQ(f.suivante, p + f.longueur);
            std::string fenetre(tampon.data(), static_cast<size_t>(f.longueur));
            bool entiere = fenetre.size() >= 2 && fenetre.compare(fenetre.size() - 2, 2, "\r\n") == 0;
            ASSERT_TRUE(entiere || fenetre.find('\n') == std::string::npos) << capacite << " at " << p;
            lu += fenetre;
            p = f.suivante;
        }
        ASSERT_TRUE(lu == attendu) << capacite << ": " << lu.size() << " bytes of " << attendu.size();
        EXPECT_EQ(s.l_taille_decodee(), taille);
        for (size_t k = debuts.size(); k-- > 0;) {
            if (k % 97 != 0 && k != debuts.size() - 1) continue;
            ASSERT_TRUE(s.lire(debuts[k], debuts[k], tampon.data(), capacite, f)) << k;
            EXPECT_TRUE(std::string(tampon.data(), static_cast<size_t>(f.longueur)) ==
                        attendu.substr(static_cast<size_t>(debuts[k]), static_cast<size_t>(f.longueur)))
                << capacite << " line " << k;
        }
        // A second source of the file, from the marks of the first.
        t_source_compressee autre(e, (rep + "c.e00").c_str());
        autre.prendre_les_reperes(s);
        for (size_t k : {debuts.size() - 1, debuts.size() / 2, size_t{3}}) {
            ASSERT_TRUE(autre.lire(debuts[k], debuts[k], tampon.data(), capacite, f)) << k;
            EXPECT_TRUE(std::string(tampon.data(), static_cast<size_t>(f.longueur)) ==
                        attendu.substr(static_cast<size_t>(debuts[k]), static_cast<size_t>(f.longueur)))
                << capacite << " second source, line " << k;
        }
        EXPECT_GE(s.l_sur_disque(debuts.back()), 0);
        EXPECT_LE(s.l_sur_disque(debuts.back()), static_cast<int64_t>(en_tete.size() + t.compresse.size()));
    }
}

// A fault far in the file: every line before it is given, through the
// line reader and its windows of many lines, and the fault is refused once
// its line is asked for, with the physical line that holds it.
TEST_F(SourceCompressee, FauteQuandSaLigneEstLue) {
    std::string rep = repertoire_temporaire("source-compressee-faute-loin");
    t_texte_compresse t = texte_compresse(5, 3000);
    std::string texte = "EXP  1 /A\n" + couper_en_lignes(t.flot + "abc~{" + t.flot);
    ecrire_fichier(rep + "f.e00", texte);
    size_t code = texte.find("~{");
    std::string ligne_de_la_faute = std::to_string(1 + std::count(texte.begin(), texte.begin() + code, '\n'));
    t_flux *f = t_flux::ouvrir((rep + "f.e00").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    auto *source = new t_source_compressee(e, (rep + "f.e00").c_str());
    f->lignes_e00(source);
    char tampon[TAILLE_LIGNE_LUE];
    size_t lues = 0;
    bool refuse = false;
    try {
        while (f->lire_ligne(tampon, sizeof tampon)) {
            if (tampon[std::strlen(tampon) - 1] == '\n') ++lues;
        }
    } catch (const t_fin_de_course &) {
        refuse = true;
    }
    delete f;
    delete source;
    EXPECT_TRUE(refuse);
    EXPECT_EQ(lues, 1 + t.lignes.size());  // the header, then every line before the fault
    sortie.terminer();
    EXPECT_NE(ecran.find("fichier ARC/INFO compressé illisible, ligne " + ligne_de_la_faute + " : code inconnu"),
              std::string::npos)
        << ecran;
}

// A fault stops the reading with the physical line that holds it.
TEST_F(SourceCompressee, FauteNommeeParSaLigne) {
    std::string rep = repertoire_temporaire("source-compressee-faute");
    struct t_cas {
        std::string octets;
        const char *message;
    } cas[] = {
        {"EXP  1 /A\nARC  2~}a\nb~}c\n~{", "ligne 4 : code inconnu"},
        {"EXP  1 /A\r\nARC  2~}EOS~}\r\n\x1a", "ligne 3 : caractère de fin de fichier DOS (Ctrl-Z)"},
        {"EXP  1 /A\nARC  2~}EOS~ \n", "ligne 2 : fichier coupé au milieu d'un code"},
        {std::string("EXP  1 /A\nARC  2~}E\0S~}\n", 24), "ligne 2 : octet nul"},
    };
    for (const t_cas &c : cas) {
        ecran.clear();
        ecrire_fichier(rep + "f.e00", c.octets);
        t_source_compressee s(e, (rep + "f.e00").c_str());
        EXPECT_THROW(s.l_taille_decodee(), t_fin_de_course) << c.message;
        sortie.terminer();
        EXPECT_NE(ecran.find(std::string("fichier ARC/INFO compressé illisible, ") + c.message), std::string::npos)
            << ecran;
    }
}

}  // namespace
