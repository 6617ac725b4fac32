// The lines of a compressed file under the line reader: the same lines as
// the plain file they stand for, read through the same E00 line mode, each
// line start a position that can be sought again; faults refused with the
// physical line named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sched.h>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/support/etat.h"
#include "../../core/support/flux.h"
#include "../../core/support/messages.h"
#include "../../core/support/plateforme.h"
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


// The descriptors this process holds open.
int descripteurs_ouverts() {
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    if (d == nullptr) return -1;
    while (readdir(d) != nullptr) ++n;
    closedir(d);
    return n;
}

// One read asked of two sources of the same file: the same answer, the
// same window (bytes, length, where the next starts), and, while asked, the
// same places on disk around it. Answers the window's length (0 at the end).
int64_t lire_les_deux(t_source_compressee &fil, t_source_compressee &seul, int64_t position, int64_t capacite,
                      bool sur_disque) {
    std::vector<char> a(static_cast<size_t>(capacite)), b(static_cast<size_t>(capacite));
    t_fenetre_e00 fa, fb;
    bool la = fil.lire(position, position, a.data(), capacite, fa);
    bool lb = seul.lire(position, position, b.data(), capacite, fb);
    EXPECT_EQ(la, lb) << "at " << position;
    if (!la || !lb) return 0;
    EXPECT_EQ(fa.longueur, fb.longueur) << "at " << position;
    EXPECT_EQ(fa.suivante, fb.suivante) << "at " << position;
    EXPECT_TRUE(std::memcmp(a.data(), b.data(), static_cast<size_t>(std::min(fa.longueur, fb.longueur))) == 0)
        << "at " << position;
    if (sur_disque) {
        for (int64_t p : {position, position + fa.longueur / 2, fa.suivante, position / 3, int64_t{17}}) {
            EXPECT_EQ(fil.l_sur_disque(p), seul.l_sur_disque(p)) << "window at " << position << ", " << p;
        }
    }
    return fb.longueur;
}

// The windows made ahead on other threads are those of the decoding on the
// reader's own: read in order (no window dropped, repeated or put out of
// order), sought back and forward while the thread works ahead, sought
// into the middle of a line, with another room; the same places on disk
// while the text is read for the first time; the same decoded size; then,
// the text's end known, the same windows from the segments, also for a
// second source that takes the marks.
TEST_F(SourceCompressee, LesFilsDonnentCeQueDonneUnSeulFil) {
    std::string rep = repertoire_temporaire("source-compressee-fils");
    t_texte_compresse t = texte_compresse(11, 60000);
    ecrire_fichier(rep + "c.e00", "EXP  1 /A/B.E00\r\n" + t.compresse);
    const std::string nom = rep + "c.e00";
    t_source_compressee fil(e, nom.c_str());
    t_source_compressee seul(e, nom.c_str(), false);
    const int64_t mio = 1 << 20;
    std::vector<int64_t> debuts;
    for (int passe = 0; passe < 2; ++passe) {
        bool premiere = passe == 0;
        int64_t p = 0;
        int fenetres = 0;
        for (int64_t n; (n = lire_les_deux(fil, seul, p, 4096, premiere)) > 0; p += n) {
            if (premiere) debuts.push_back(p);
            ++fenetres;
        }
        ASSERT_GT(fenetres, 200);
        // Seeks: far back, far forward, into a line, again at once, another room.
        for (size_t k : {debuts.size() / 2, size_t{3}, debuts.size() - 2, debuts.size() / 4}) {
            int64_t n = lire_les_deux(fil, seul, debuts[k], mio, premiere);
            EXPECT_GT(n, 0);
            lire_les_deux(fil, seul, debuts[k] + n, mio, premiere);
            lire_les_deux(fil, seul, debuts[k] + 5, 256, premiere);
            lire_les_deux(fil, seul, debuts[k], 4096, premiere);
        }
        lire_les_deux(fil, seul, p + 1000, 4096, premiere);  // past the end
        if (premiere) EXPECT_EQ(fil.l_taille_decodee(), seul.l_taille_decodee());
    }
    t_source_compressee autre(e, nom.c_str());
    autre.prendre_les_reperes(fil);
    for (size_t k : {debuts.size() - 1, debuts.size() / 3, size_t{0}}) lire_les_deux(autre, seul, debuts[k], mio, false);
}

// The segments between two marks, each decoded on its own, are the text the
// windows in order give there, up to the text's end: a last line left open
// (plain text, a number, a blank run), physical line ends after the last
// line end; a segment asked with another length or end is refused.
TEST_F(SourceCompressee, SegmentsEntreLesReperes) {
    using t_produit = t_fenetres_compressees::t_produit;
    std::string rep = repertoire_temporaire("source-compressee-segments");
    const std::string en_tete = "EXP  1 /A/B.E00\r\n";
    const auto debut = static_cast<int64_t>(en_tete.size());
    const std::string flot = texte_compresse(12, 6000).flot;
    int cas = 0;
    for (const std::string &fin : {std::string("EOS~}"), std::string("EOS"), std::string("~1x@/*\""),
                                   std::string("abc~ #"), std::string("EOS~}\r\n\r\n"), std::string("~}~}")}) {
        const std::string nom = rep + "c" + std::to_string(cas++) + ".e00";
        ecrire_fichier(nom, en_tete + couper_en_lignes(flot + fin));
        int64_t taille = 0;
        int fd = i_ouvrir_fichier(nom.c_str(), t_acces::LECTURE, taille);
        ASSERT_GE(fd, 0);
        // The text in order, by windows; its marks.
        t_fenetres_compressees ordre(fd, taille, debut, debut - 1);
        std::vector<char> tampon(1 << 16);
        std::string texte;
        int64_t p = debut;
        t_produit r;
        while ((r = ordre.produire(p, tampon.data(), static_cast<int64_t>(tampon.size()), false)).sorte ==
               t_produit::FENETRE) {
            texte.append(tampon.data(), static_cast<size_t>(r.longueur));
            p += r.longueur;
        }
        ASSERT_EQ(r.sorte, t_produit::FIN) << fin;
        const std::vector<t_fenetres_compressees::t_repere> reperes = ordre.reperes();
        ASSERT_GT(reperes.size(), 3u) << fin;
        t_fenetres_compressees segments(fd, taille, debut, 0, 64 * 1024);
        for (size_t j = 0; j < reperes.size(); ++j) {
            const bool dernier = j + 1 == reperes.size();
            const int64_t a = dernier ? p : reperes[j + 1].position;
            const int64_t fin_disque = dernier ? taille : reperes[j + 1].disque;
            const int64_t longueur = a - reperes[j].position;
            std::vector<char> segment(static_cast<size_t>(longueur) + 1);
            ASSERT_TRUE(segments.e_segment(reperes[j], fin_disque, longueur, segment.data())) << fin << " " << j;
            EXPECT_TRUE(std::string(segment.data(), static_cast<size_t>(longueur)) ==
                        texte.substr(static_cast<size_t>(reperes[j].position - debut), static_cast<size_t>(longueur)))
                << fin << " segment " << j;
            EXPECT_FALSE(segments.e_segment(reperes[j], fin_disque, longueur + 1, segment.data())) << fin << " " << j;
            EXPECT_FALSE(segments.e_segment(reperes[j], fin_disque, longueur - 1, segment.data())) << fin << " " << j;
            if (!dernier) EXPECT_FALSE(segments.e_segment(reperes[j], fin_disque - 1, longueur, segment.data())) << j;
        }
        e_fermer_fichier(fd);
    }
}

// A fault far in the text, found by the thread well before the reader gets
// there: every window before it is given, the same as on one thread, and
// the fault is refused when, and only when, its line is asked for (also by
// a seek past it), with the same words.
TEST_F(SourceCompressee, FauteDuFilRefuseeASaLigne) {
    std::string rep = repertoire_temporaire("source-compressee-fil-faute");
    t_texte_compresse t = texte_compresse(5, 20000);
    ecrire_fichier(rep + "f.e00", "EXP  1 /A\n" + couper_en_lignes(t.flot + "abc~{" + t.flot));
    const std::string nom = rep + "f.e00";
    int64_t ligne_de_la_faute = -1;
    for (int64_t saut : {int64_t{0}, int64_t{5000}}) {
        t_source_compressee fil(e, nom.c_str());
        t_source_compressee seul(e, nom.c_str(), false);
        std::vector<char> tampon(4096);
        t_fenetre_e00 f;
        // The windows before the fault, compared; the thread is ahead.
        int64_t p = 0;
        if (ligne_de_la_faute < 0) {
            try {
                for (int64_t n; (n = lire_les_deux(fil, seul, p, 4096, true)) > 0; p += n) {}
            } catch (const t_fin_de_course &) {
                sortie.terminer();  // the threads' refusal, asked first
            }
            ligne_de_la_faute = p;
            ASSERT_GT(p, 100000);
        } else {
            for (p = 0; p < ligne_de_la_faute; p += lire_les_deux(fil, seul, p, 4096, true)) {}
            ASSERT_EQ(p, ligne_de_la_faute);
        }
        std::string messages[2];
        for (t_source_compressee *s : {&seul, &fil}) {
            ecran.clear();
            EXPECT_THROW(s->lire(p + saut, p + saut, tampon.data(), 4096, f), t_fin_de_course) << saut;
            sortie.terminer();
            messages[s == &fil] = ecran;
        }
        EXPECT_NE(messages[1].find("fichier ARC/INFO compressé illisible, ligne "), std::string::npos) << messages[1];
        EXPECT_EQ(messages[1], messages[0]);
    }
}

// The threads go with their source, whenever it goes: while the decoding
// thread works ahead, after a fault, while the segments are decoded; none
// of their descriptors is left open.
TEST_F(SourceCompressee, LesFilsPartentAvecLaSource) {
    std::string rep = repertoire_temporaire("source-compressee-fils-arret");
    t_texte_compresse t = texte_compresse(3, 30000);
    ecrire_fichier(rep + "c.e00", "EXP  1 /A/B.E00\n" + t.compresse);
    ecrire_fichier(rep + "f.e00", "EXP  1 /A\n" + couper_en_lignes(t.flot + "~{"));
    const std::string premiere = t.lignes[0] + "\r\n";
    const int avant = descripteurs_ouverts();
    ASSERT_GT(avant, 0);
    std::vector<char> tampon(1 << 20);
    t_fenetre_e00 f;
    for (int k = 0; k < 30; ++k) {
        {
            t_source_compressee s(e, (rep + "c.e00").c_str());
            ASSERT_TRUE(s.lire(16, 16, tampon.data(), 4096, f));
            EXPECT_EQ(std::string(tampon.data(), premiere.size()), premiere);
            if (k % 3 == 1) {
                s.l_taille_decodee();
                ASSERT_TRUE(s.lire(16, 16, tampon.data(), 1 << 20, f));  // from the segments
                EXPECT_EQ(std::string(tampon.data(), premiere.size()), premiere);
            }
        }
        if (k % 3 == 2) {
            t_source_compressee s(e, (rep + "f.e00").c_str());
            EXPECT_THROW(s.l_taille_decodee(), t_fin_de_course);
            sortie.terminer();
            EXPECT_NE(ecran.find("compressé illisible"), std::string::npos) << ecran;
            ecran.clear();
        }
        EXPECT_EQ(descripteurs_ouverts(), avant) << "round " << k;
    }
}

// The file changed once its text was measured: the segments that no
// longer hold what the marks say are not given; the text is read again in
// order, and a fault found there is refused as on one thread.
TEST_F(SourceCompressee, FichierChangeSousLesSegments) {
    std::string rep = repertoire_temporaire("source-compressee-change");
    t_texte_compresse t = texte_compresse(9, 30000);
    std::string texte = "EXP  1 /A/B.E00\n" + t.compresse;
    const std::string nom = rep + "c.e00";
    ecrire_fichier(nom, texte);
    t_source_compressee fil(e, nom.c_str());
    t_source_compressee seul(e, nom.c_str(), false);
    EXPECT_EQ(fil.l_taille_decodee(), seul.l_taille_decodee());
    // A line end far in the file becomes a code that is none (same size).
    size_t fin = texte.find("~}", texte.size() * 2 / 3);
    ASSERT_NE(fin, std::string::npos);
    texte[fin + 1] = '{';
    {
        std::fstream f(nom, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fin + 1));
        f.put('{');
    }
    std::string messages[2];
    for (t_source_compressee *s : {&seul, &fil}) {
        ecran.clear();
        std::vector<char> tampon(1 << 20);
        t_fenetre_e00 f;
        int64_t p = 16;
        EXPECT_THROW(
            {
                while (s->lire(p, p, tampon.data(), 1 << 20, f)) p = f.suivante;
            },
            t_fin_de_course);
        sortie.terminer();
        messages[s == &fil] = ecran;
    }
    EXPECT_NE(messages[1].find("compressé illisible, ligne "), std::string::npos) << messages[1];
    EXPECT_EQ(messages[1], messages[0]);
}

// Lines that mislead a guess of where a line starts: "~~}" that is no line
// end, runs of "~" longer than a guess looks back, packed numbers closed
// right before "}", physical line ends inside every code; the helpers'
// stretches fall anywhere in them, and the windows are still those of one
// thread, with the same places on disk.
TEST_F(SourceCompressee, LignesDAvanceSurDesTildes) {
    std::string rep = repertoire_temporaire("source-compressee-tildes");
    std::mt19937 aleas(4);
    std::string flot;
    for (int k = 0; k < 60000; ++k) {
        switch (aleas() % 5) {
        case 0: flot += std::string(2 * (aleas() % 120), '~') + "}x~}"; break;  // "~...~}x": no line end inside
        case 1: flot += "a~~~}"; break;                                          // "a~", then the end
        case 2: flot += "~1x@/*\"~}"; break;                                     // a number closed by the end
        case 3: flot += "~~~~}~ %~~~~}~}"; break;
        default: flot += texte_compresse(aleas(), 1).flot; break;  // a line of a real export
        }
    }
    std::string texte = "EXP  1 /A/B.E00\n" + couper_en_lignes(flot);
    ecrire_fichier(rep + "c.e00", texte);
    const std::string nom = rep + "c.e00";
    t_source_compressee fil(e, nom.c_str());
    t_source_compressee seul(e, nom.c_str(), false);
    ASSERT_GT(texte.size(), static_cast<size_t>(2 * t_lignes_d_avance::AVANCE));
    int64_t p = 0;
    for (int64_t n; (n = lire_les_deux(fil, seul, p, 1 << 20, true)) > 0; p += n) {}
    EXPECT_EQ(p, fil.l_taille_decodee() + 60000);  // each line with a CR LF
}

// The helpers' lines taken as runs, whatever the number of processors: the
// text walked in order (one decoder stopping at every line end), each run
// taken at a line start is the lines that follow from there, with their
// CR LF ends and their places on disk, within the room given. Guesses fall on "~~}", long runs of "~",
// numbers closed right before "}", lines cut anywhere by physical ends.
TEST_F(SourceCompressee, SuitesDeLignesDAvance) {
    std::string rep = repertoire_temporaire("source-compressee-suites");
    std::mt19937 aleas(7);
    std::string flot;
    for (int k = 0; k < 30000; ++k) {
        switch (aleas() % 6) {
        case 0: flot += std::string(2 * (aleas() % 120), '~') + "}x~}"; break;
        case 1: flot += "a~~~}"; break;
        case 2: flot += "~1x@/*\"~}"; break;
        case 3: flot += "~ p~ p~ p~}"; break;  // a line of 240 blanks
        default: flot += texte_compresse(aleas(), 1).flot; break;
        }
    }
    const std::string en_tete = "EXP  1 /A/B.E00\r\n";
    const std::string texte = en_tete + couper_en_lignes(flot);
    ecrire_fichier(rep + "c.e00", texte);
    // The lines as one decoder finds them: each one's end on disk and text.
    std::vector<int64_t> fins;
    std::vector<std::string> attendues;
    {
        t_decodeur_compresse d;
        d.repartir();
        std::vector<char> tampon(1 << 16);
        size_t i = en_tete.size();
        while (i < texte.size()) {
            size_t pris = 0;
            size_t k = d.decoder(texte.data() + i, texte.size() - i, pris, tampon.data(), tampon.size(), true);
            i += pris;
            if (k == 0 || tampon[k - 1] != '\n') break;
            fins.push_back(static_cast<int64_t>(i));
            attendues.push_back(std::string(tampon.data(), k - 1) + "\r\n");
        }
    }
    ASSERT_EQ(attendues.size(), 30000u);
    int64_t taille = 0;
    int fd = i_ouvrir_fichier((rep + "c.e00").c_str(), t_acces::LECTURE, taille);
    ASSERT_GE(fd, 0);
    for (int64_t place : {int64_t{300}, int64_t{4096}, int64_t{1} << 20}) {
        t_lignes_d_avance avance(fd, taille, static_cast<int64_t>(en_tete.size()), 2);
        ASSERT_TRUE(avance.e_demarrer());
        size_t prises = 0;
        for (size_t l = 0; l < attendues.size();) {
            int64_t disque = l == 0 ? static_cast<int64_t>(en_tete.size()) : fins[l - 1];
            t_lignes_d_avance::t_suite suite;
            if (!avance.e_prendre_la_suite(disque, place, suite)) {
                ++l;
                continue;
            }
            ASSERT_GE(suite.n, 1u);
            ASSERT_LE(l + suite.n, attendues.size());
            std::string lues, voulues;
            for (size_t m = 0; m < suite.n; ++m) voulues += attendues[l + m];
            lues.assign(suite.texte, suite.decales[suite.n] - suite.decales[0]);
            ASSERT_TRUE(lues == voulues) << place << " line " << l;
            ASSERT_LE(static_cast<int64_t>(lues.size()), place);
            size_t fin_de_ligne = 0;
            for (size_t m = 0; m < suite.n; ++m) {
                fin_de_ligne += attendues[l + m].size();
                ASSERT_EQ(suite.disques[m + 1], fins[l + m]) << place << " line " << l + m;
                ASSERT_EQ(suite.decales[m + 1] - suite.decales[0], fin_de_ligne) << place << " line " << l + m;
            }
            l += suite.n;
            prises += suite.n;
        }
        // The helpers are waited for while they decode where the walk is.
        EXPECT_GT(prises, attendues.size() / 2) << place;
    }
    e_fermer_fichier(fd);
}

}  // namespace

// The decoding threads are counted on the processors the process may run
// on, which taskset and container limits narrow, not on the machine's: a
// thread held to one processor sees one, and its own set again once freed.
TEST(SourceCompresseeFils, ProcesseursDisponiblesSelonLAffinite) {
    cpu_set_t avant;
    CPU_ZERO(&avant);
    ASSERT_EQ(sched_getaffinity(0, sizeof avant, &avant), 0);
    int premier = 0;
    while (premier < CPU_SETSIZE && !CPU_ISSET(premier, &avant)) ++premier;
    ASSERT_LT(premier, CPU_SETSIZE);
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(premier, &un);
    ASSERT_EQ(sched_setaffinity(0, sizeof un, &un), 0);
    unsigned tenu = i_processeurs_disponibles();
    ASSERT_EQ(sched_setaffinity(0, sizeof avant, &avant), 0);
    EXPECT_EQ(tenu, 1u);
    EXPECT_EQ(i_processeurs_disponibles(), static_cast<unsigned>(CPU_COUNT(&avant)));
}
