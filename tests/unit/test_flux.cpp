// The pages and the text of the file layer, under the conditions the
// writers put them through: CR LF on disk, CR LF and LF-only lines read
// alike, seeks inside and outside the pages, a file read backwards byte by
// byte, raw records across page edges, bytes put in place, truncation, and
// positions past 2 GiB in a sparse file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../../core/support/flux.h"
#include "../support/conversion.h"

namespace {

t_flux *ouvrir(const std::string &nom, t_flux::t_mode mode) {
    t_flux *f = t_flux::ouvrir(nom.c_str(), mode);
    EXPECT_NE(f, nullptr) << nom;
    return f;
}

void fermer(t_flux *f) {
    EXPECT_TRUE(f->fermer());
    delete f;
}

// Every line of the file, read through lire_ligne with a large buffer.
std::vector<std::string> lignes(t_flux *f) {
    std::vector<std::string> r;
    char tampon[512];
    while (f->lire_ligne(tampon, sizeof tampon)) r.emplace_back(tampon);
    return r;
}

// A text of n bytes whose every byte tells its position.
std::string motif(size_t n) {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

}  // namespace

// A "\n" written is CR LF on disk, and reads back as one "\n" through the
// same stream.
TEST(Flux, UnSautDeLigneEcritDevientCrLf) {
    std::string rep = repertoire_temporaire("ff-crlf");
    t_flux *f = ouvrir(rep + "a", t_flux::ECRITURE_LECTURE);
    ASSERT_TRUE(f->ecrire("Version 2\n\nData\n", 16));
    EXPECT_EQ(f->position(), 19);  // 16 characters, 3 line ends of 2 bytes
    EXPECT_EQ(f->taille(), 19);
    ASSERT_TRUE(f->aller_a(0));
    char ligne[16];
    ASSERT_TRUE(f->lire_ligne(ligne, sizeof ligne));
    EXPECT_STREQ(ligne, "Version 2\n");
    EXPECT_EQ(f->position(), 11);
    fermer(f);
    EXPECT_EQ(lire_fichier(rep + "a"), "Version 2\r\n\r\nData\r\n");
}

TEST(Flux, LitCrLfEtLfSeulCommeUnSautDeLigne) {
    std::string rep = repertoire_temporaire("ff-lecture");
    // CR LF, LF alone, a lone CR (an ordinary character), a last line without end.
    ecrire_fichier(rep + "a", "un\r\ndeux\ntr\rois\r\n\r\n\nfin");
    t_flux *f = ouvrir(rep + "a", t_flux::LECTURE);
    std::vector<std::string> attendu = {"un\n", "deux\n", "tr\rois\n", "\n", "\n", "fin"};
    EXPECT_EQ(lignes(f), attendu);
    EXPECT_TRUE(f->e_fin());
    EXPECT_EQ(f->position(), 23);  // byte positions on disk
    // Positions are byte offsets: "deux" starts at byte 4 whatever came before.
    ASSERT_TRUE(f->aller_a(4));
    EXPECT_FALSE(f->e_fin());
    char t[16];
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "deux\n");
    EXPECT_EQ(f->position(), 9);
    // A CR LF met half-way: starting on its LF reads an empty line.
    ASSERT_TRUE(f->aller_a(3));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "\n");
    fermer(f);
}

TEST(Flux, LigneCoupeeALaTailleDuTampon) {
    std::string rep = repertoire_temporaire("ff-coupe");
    ecrire_fichier(rep + "a", "abcdefgh\r\nij\r\n");
    t_flux *f = ouvrir(rep + "a", t_flux::LECTURE);
    char t[8];
    ASSERT_TRUE(f->lire_ligne(t, 5));  // at most 4 characters
    EXPECT_STREQ(t, "abcd");
    ASSERT_TRUE(f->lire_ligne(t, 5));
    EXPECT_STREQ(t, "efgh");
    ASSERT_TRUE(f->lire_ligne(t, 5));  // the line end left over
    EXPECT_STREQ(t, "\n");
    ASSERT_TRUE(f->lire_ligne(t, 5));
    EXPECT_STREQ(t, "ij\n");
    EXPECT_FALSE(f->e_fin());
    std::strcpy(t, "garde");
    EXPECT_FALSE(f->lire_ligne(t, 5));  // nothing read: the buffer is left alone
    EXPECT_STREQ(t, "garde");
    EXPECT_TRUE(f->e_fin());
    fermer(f);
}

// Count fields reserved as blanks and written over later, inside the window.
TEST(Flux, ReecritureDansLaFenetre) {
    std::string rep = repertoire_temporaire("ff-dans");
    t_flux *f = ouvrir(rep + "a", t_flux::ECRITURE_LECTURE);
    ASSERT_TRUE(f->ecrire("Pline ", 6));
    int64_t champ = f->position();
    ASSERT_TRUE(f->ecrire("          \n", 11));
    ASSERT_TRUE(f->ecrire("1 2\n3 4\n", 8));
    int64_t fin = f->position();
    ASSERT_TRUE(f->aller_a(champ));
    ASSERT_TRUE(f->ecrire("2", 1));
    ASSERT_TRUE(f->aller_a(fin));
    ASSERT_TRUE(f->ecrire("Pline 1\n", 8));
    fermer(f);
    EXPECT_EQ(lire_fichier(rep + "a"), "Pline 2         \r\n1 2\r\n3 4\r\nPline 1\r\n");
}

// A file of several windows: writes far back and far ahead, reads across the
// window's edges, every byte where it belongs.
TEST(Flux, SautsHorsDeLaFenetre) {
    std::string rep = repertoire_temporaire("ff-hors");
    const int64_t n = 3 * t_flux::CAPACITE + 12345;
    std::string contenu = motif(static_cast<size_t>(n));
    t_flux *f = ouvrir(rep + "a", t_flux::ECRITURE_LECTURE);
    ASSERT_TRUE(f->ecrire(contenu.data(), contenu.size()));
    EXPECT_EQ(f->taille(), n);
    // Back to the first window, then to the third, then past the end.
    const int64_t places[] = {10, 2 * t_flux::CAPACITE + 5, t_flux::CAPACITE - 2, n - 3};
    for (int64_t p : places) {
        ASSERT_TRUE(f->aller_a(p));
        ASSERT_TRUE(f->ecrire("XYZ", 3));
        contenu.replace(static_cast<size_t>(p), 3, "XYZ");
    }
    ASSERT_TRUE(f->aller_a(n + 2));  // beyond the end: a hole of zeros
    ASSERT_TRUE(f->ecrire("!", 1));
    contenu += std::string(2, '\0') + "!";
    EXPECT_EQ(f->taille(), n + 3);
    // Read everything back through the same stream, from the start.
    ASSERT_TRUE(f->aller_a(0));
    std::string relu;
    for (int c; (c = f->lire_caractere()) >= 0;) relu += static_cast<char>(c);
    EXPECT_TRUE(relu == contenu);
    fermer(f);
    EXPECT_TRUE(lire_fichier(rep + "a") == contenu);
}

// Arcs are read from their end: one step back at a time over more than a window.
TEST(Flux, LectureAReculons) {
    std::string rep = repertoire_temporaire("ff-recul");
    const int64_t n = t_flux::CAPACITE + t_flux::CAPACITE / 2 + 77;
    std::string contenu = motif(static_cast<size_t>(n));
    ecrire_fichier(rep + "a", contenu);
    t_flux *f = ouvrir(rep + "a", t_flux::LECTURE);
    bool tout_bon = true;
    for (int64_t p = n - 1; p >= 0; --p) {
        ASSERT_TRUE(f->aller_a(p));
        int c = f->lire_caractere();
        if (c != static_cast<unsigned char>(contenu[static_cast<size_t>(p)])) {
            tout_bon = false;
            ADD_FAILURE() << "position " << p;
            break;
        }
        EXPECT_EQ(f->position(), p + 1);
    }
    EXPECT_TRUE(tout_bon);
    fermer(f);
}

TEST(Flux, CrLfACheval) {
    // A CR LF whose CR is the last byte of a window still reads as one line end.
    std::string rep = repertoire_temporaire("ff-cheval");
    std::string contenu(static_cast<size_t>(t_flux::CAPACITE - 1), 'x');
    contenu += "\r\nfin\r\n";
    ecrire_fichier(rep + "a", contenu);
    t_flux *f = ouvrir(rep + "a", t_flux::LECTURE);
    ASSERT_TRUE(f->aller_a(t_flux::CAPACITE - 3));
    EXPECT_EQ(f->lire_caractere(), 'x');
    EXPECT_EQ(f->lire_caractere(), 'x');
    EXPECT_EQ(f->lire_caractere(), '\n');
    EXPECT_EQ(f->position(), t_flux::CAPACITE + 1);
    char t[16];
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "fin\n");
    EXPECT_EQ(f->lire_caractere(), -1);
    EXPECT_TRUE(f->e_fin());
    fermer(f);
}

TEST(Flux, Troncature) {
    std::string rep = repertoire_temporaire("ff-tronque");
    t_flux *f = ouvrir(rep + "a", t_flux::ECRITURE_LECTURE);
    ASSERT_TRUE(f->ecrire("1,a\n2,b\n3,c\n", 12));
    ASSERT_TRUE(f->aller_a(10));
    ASSERT_TRUE(f->tronquer());
    EXPECT_EQ(f->taille(), 10);
    EXPECT_EQ(f->position(), 10);
    ASSERT_TRUE(f->ecrire("9\n", 2));
    ASSERT_TRUE(f->aller_a(0));
    EXPECT_EQ(lignes(f), (std::vector<std::string>{"1,a\n", "2,b\n", "9\n"}));
    fermer(f);
    EXPECT_EQ(lire_fichier(rep + "a"), "1,a\r\n2,b\r\n9\r\n");

    // Truncating a file larger than the window, from far behind the window.
    f = ouvrir(rep + "b", t_flux::ECRITURE_LECTURE);
    std::string grand = motif(static_cast<size_t>(2 * t_flux::CAPACITE));
    ASSERT_TRUE(f->ecrire(grand.data(), grand.size()));
    ASSERT_TRUE(f->aller_a(100));
    ASSERT_TRUE(f->tronquer());
    ASSERT_TRUE(f->aller_a(0));
    std::string relu;
    for (int c; (c = f->lire_caractere()) >= 0;) relu += static_cast<char>(c);
    EXPECT_EQ(relu, grand.substr(0, 100));
    fermer(f);
    EXPECT_EQ(std::filesystem::file_size(rep + "b"), 100u);
}

TEST(Flux, OuvertureRefuseeSansRienCreer) {
    std::string rep = repertoire_temporaire("ff-refus");
    EXPECT_EQ(t_flux::ouvrir((rep + "absent").c_str(), t_flux::LECTURE), nullptr);
    EXPECT_FALSE(fichier_existe(rep + "absent"));
    // A directory is no file, for reading or for writing.
    EXPECT_EQ(t_flux::ouvrir(rep.c_str(), t_flux::LECTURE), nullptr);
    EXPECT_EQ(t_flux::ouvrir(rep.c_str(), t_flux::ECRITURE_LECTURE), nullptr);
    // A read-only stream refuses writes.
    ecrire_fichier(rep + "a", "x");
    t_flux *f = ouvrir(rep + "a", t_flux::LECTURE);
    EXPECT_FALSE(f->ecrire("y", 1));
    fermer(f);
    EXPECT_EQ(lire_fichier(rep + "a"), "x");
}

// Positions past 2 GiB and 4 GiB: a sparse file, so nothing big is written.
TEST(Flux, PositionsAuDelaDeDeuxGio) {
    std::string rep = repertoire_temporaire("ff-grand");
    std::string nom = rep + "a";
    const int64_t loin = (int64_t{5} << 30) + 17;  // 5 GiB and a little
    {
        std::filesystem::path p(nom);
        ecrire_fichier(nom, "");
        std::error_code erreur;
        std::filesystem::resize_file(p, static_cast<uintmax_t>(loin), erreur);
        struct stat st;
        if (erreur || stat(nom.c_str(), &st) != 0 || st.st_blocks * 512 > (1 << 20)) {
            std::filesystem::remove(p);
            GTEST_SKIP() << "no sparse files here";
        }
    }
    t_flux *f = ouvrir(nom, t_flux::ECRITURE_LECTURE);  // empties it again
    ASSERT_TRUE(f->aller_a(loin));
    ASSERT_TRUE(f->ecrire("x\ny\n", 4));
    EXPECT_EQ(f->position(), loin + 6);
    EXPECT_EQ(f->taille(), loin + 6);
    ASSERT_TRUE(f->aller_a((int64_t{3} << 30)));  // inside the hole
    EXPECT_EQ(f->lire_caractere(), 0);
    fermer(f);
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(nom)), loin + 6);

    f = ouvrir(nom, t_flux::LECTURE);
    EXPECT_EQ(f->taille(), loin + 6);
    ASSERT_TRUE(f->aller_a(loin + 3));
    char t[8];
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "y\n");
    EXPECT_EQ(f->position(), loin + 6);
    ASSERT_TRUE(f->aller_a(loin));
    ASSERT_TRUE(f->lire_ligne(t, sizeof t));
    EXPECT_STREQ(t, "x\n");
    fermer(f);
    std::filesystem::remove(nom);
}

// Raw records: read whole across the edges of the pages kept in memory (each
// record compared with the bytes on disk), and a record cut short by the end
// of the file refused with the position and the end mark left as they were.
TEST(Flux, OctetsBrutsAuTraversDesPages) {
    std::string rep = repertoire_temporaire("flux-octets");
    constexpr size_t LONGUEUR = 30;  // not a divisor of the page size
    std::string octets;
    for (size_t i = 0; octets.size() < static_cast<size_t>(3 * t_flux::PAGE) + 7; ++i) {
        octets += static_cast<char>('A' + i % 26);
    }
    ecrire_fichier(rep + "b.bin", octets);
    t_flux *f = t_flux::ouvrir((rep + "b.bin").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    size_t entiers = octets.size() / LONGUEUR;
    char tampon[LONGUEUR];
    for (size_t k = 0; k < entiers; ++k) {
        ASSERT_TRUE(f->lire_octets(tampon, LONGUEUR)) << k;
        ASSERT_EQ(std::string(tampon, LONGUEUR), octets.substr(k * LONGUEUR, LONGUEUR)) << k;
    }
    int64_t ici = f->position();
    EXPECT_EQ(ici, static_cast<int64_t>(entiers * LONGUEUR));
    EXPECT_FALSE(f->lire_octets(tampon, LONGUEUR));  // fewer bytes than a record are left
    EXPECT_EQ(f->position(), ici);
    EXPECT_FALSE(f->e_fin());
    // Backwards, as the polygon writer reads arcs: the same bytes again.
    for (size_t k = entiers; k-- > 0;) {
        ASSERT_TRUE(f->aller_a(static_cast<int64_t>(k * LONGUEUR)));
        ASSERT_TRUE(f->lire_octets(tampon, LONGUEUR)) << k;
        ASSERT_EQ(std::string(tampon, LONGUEUR), octets.substr(k * LONGUEUR, LONGUEUR)) << k;
    }
    delete f;
}

// Lines written as raw bytes (ecrire_octets, CR LF already there), or put
// in place in the page (place, ecrits) where it has room, give the file that
// the same lines written as text give, across page edges and with a field
// filled in afterwards, as the MIF writers do; the current page read back in
// place holds those bytes.
TEST(Flux, OctetsEcritsCommeLeTexte) {
    std::string rep = repertoire_temporaire("flux-ecriture-brute");
    t_flux *texte = t_flux::ouvrir((rep + "t").c_str(), t_flux::ECRITURE_LECTURE);
    t_flux *brut = t_flux::ouvrir((rep + "b").c_str(), t_flux::ECRITURE_LECTURE);
    t_flux *sur_place = t_flux::ouvrir((rep + "p").c_str(), t_flux::ECRITURE_LECTURE);
    ASSERT_NE(texte, nullptr);
    ASSERT_NE(brut, nullptr);
    ASSERT_NE(sur_place, nullptr);
    int en_place = 0, a_cote = 0;
    auto poser = [&](const std::string &octets) {
        if (char *d = sur_place->place(octets.size())) {
            std::memcpy(d, octets.data(), octets.size());
            sur_place->ecrits(octets.size());
            ++en_place;
            return true;
        }
        ++a_cote;
        return sur_place->ecrire_octets(octets.data(), octets.size());
    };
    for (int i = 0; texte->position() < 3 * t_flux::PAGE + 100; ++i) {
        std::string ligne = std::string(static_cast<size_t>(1 + i % 45), static_cast<char>('a' + i % 26));
        int64_t champ = texte->position();
        ASSERT_TRUE(texte->ecrire("    \n", 5));
        ASSERT_TRUE(brut->ecrire_octets("    \r\n", 6));
        ASSERT_TRUE(poser("    \r\n"));
        ASSERT_TRUE(texte->ecrire((ligne + "\n").c_str(), ligne.size() + 1));
        ASSERT_TRUE(brut->ecrire_octets((ligne + "\r\n").c_str(), ligne.size() + 2));
        ASSERT_TRUE(poser(ligne + "\r\n"));
        if (i % 7 == 0) {  // the count field, filled in once the object is written
            ASSERT_TRUE(texte->aller_a(champ) && brut->aller_a(champ) && sur_place->aller_a(champ));
            ASSERT_TRUE(texte->ecrire("1234", 4));
            ASSERT_TRUE(brut->ecrire_octets("1234", 4));
            ASSERT_TRUE(poser("1234"));
            ASSERT_TRUE(texte->aller_a_la_fin() && brut->aller_a_la_fin() && sur_place->aller_a_la_fin());
        }
        ASSERT_EQ(texte->position(), brut->position());
        ASSERT_EQ(texte->position(), sur_place->position());
    }
    EXPECT_GT(en_place, 100);
    EXPECT_GT(a_cote, 0);  // the page edges were met
    // The bytes read back in place, from the current page as it stands.
    char octet = 0;
    ASSERT_TRUE(sur_place->aller_a(0));
    ASSERT_TRUE(sur_place->lire_octets(&octet, 1));  // its page becomes the current one
    int64_t debut = -1, longueur = 0;
    const char *page = sur_place->page_courante(debut, longueur);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(longueur, t_flux::PAGE);
    const std::string attendu_debut = "1234\r\na\r\n";
    EXPECT_EQ(std::string(page, attendu_debut.size()), attendu_debut);
    ASSERT_TRUE(texte->fermer());
    ASSERT_TRUE(brut->fermer());
    ASSERT_TRUE(sur_place->fermer());
    delete texte;
    delete brut;
    delete sur_place;
    std::string a = lire_fichier(rep + "t");
    EXPECT_GT(a.size(), static_cast<size_t>(3 * t_flux::PAGE));
    EXPECT_EQ(a, lire_fichier(rep + "b"));
    EXPECT_EQ(a, lire_fichier(rep + "p"));
}

// A work file written whole, then read all over through foreseen spans (as
// the writers read an arc's records, or an index entry) while it is written
// here and there: every byte read is the one last written, whether the
// stream took whole pages or only the bytes foreseen, kept as pieces in the
// usual room or in rooms so small that they come and go all the time (and
// that a long span does not fit in);
// forward spans, spans read backwards, spans across page edges, spans past
// the end, and a cut.
class FluxPrevu : public ::testing::TestWithParam<int64_t> {};
INSTANTIATE_TEST_SUITE_P(Places, FluxPrevu, ::testing::Values(t_flux::MORCEAUX, int64_t{16 * 1024}, int64_t{4 * 1024}));
TEST_P(FluxPrevu, LecturesPrevuesDansUnFichierLuPartout) {
    std::string rep = repertoire_temporaire("flux-prevu");
    const int64_t n = 3 * t_flux::NB_PAGES_TRAVAIL * t_flux::PAGE_TRAVAIL + 4321;  // three times what it keeps
    std::string contenu = motif(static_cast<size_t>(n));
    t_flux *f = ouvrir(rep + "a", t_flux::CREATION_EXCLUSIVE);
    f->fixer_place_des_morceaux(GetParam());
    ASSERT_TRUE(f->ecrire_octets(contenu.data(), contenu.size()));
    uint64_t graine = 12345;
    auto hasard = [&](unsigned m) {
        graine = graine * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>((graine >> 33) % m);
    };
    int ecritures = 0;
    for (int k = 0; k < 20000; ++k) {
        // Scattered at first (pieces), then forwards (whole pages again).
        int64_t debut = k < 15000 ? static_cast<int64_t>(hasard(static_cast<unsigned>(n))) : (k - 15000) * 400 % n;
        int64_t longueur = 1 + hasard(k % 100 == 0 ? 3000 : 400);
        int64_t fin = std::min(debut + longueur, n);
        f->prevoir(debut, fin);
        char lu[4096];
        if (hasard(2) == 0) {
            ASSERT_TRUE(f->aller_a(debut));
            ASSERT_TRUE(f->lire_octets(lu, static_cast<size_t>(fin - debut))) << k;
            ASSERT_EQ(std::string(lu, static_cast<size_t>(fin - debut)), contenu.substr(static_cast<size_t>(debut), static_cast<size_t>(fin - debut))) << k;
        } else {
            for (int64_t p = fin - 1; p >= debut && p > fin - 40; --p) {  // backwards, a byte at a time
                ASSERT_TRUE(f->aller_a(p));
                ASSERT_EQ(f->lire_caractere() & 0xff, static_cast<unsigned char>(contenu[static_cast<size_t>(p)]) & 0xff) << k;
            }
        }
        if (hasard(10) == 0 && fin - debut >= 8) {
            // Bytes written over in the span just read, then elsewhere in
            // its page; read back after a read far away.
            auto ecrire = [&](int64_t ici, const char *octets) {
                ASSERT_TRUE(f->aller_a(ici));
                ASSERT_TRUE(f->ecrire_octets(octets, 8));
                contenu.replace(static_cast<size_t>(ici), 8, octets);
            };
            int64_t ici = debut + hasard(static_cast<unsigned>(fin - debut - 7));
            ecrire(ici, "#+#+#+#+");
            int64_t page = ici - ici % t_flux::PAGE_TRAVAIL;
            ecrire(std::min(page + hasard(static_cast<unsigned>(t_flux::PAGE_TRAVAIL)), n - 8), "=-=-=-=-");
            int64_t loin = hasard(static_cast<unsigned>(n - 100));
            f->prevoir(loin, loin + 100);
            ASSERT_TRUE(f->aller_a(loin));
            ASSERT_TRUE(f->lire_octets(lu, 100));
            f->prevoir(debut, fin);
            ASSERT_TRUE(f->aller_a(ici));
            ASSERT_TRUE(f->lire_octets(lu, 8));
            ASSERT_EQ(std::string(lu, 8), contenu.substr(static_cast<size_t>(ici), 8)) << k;
            ++ecritures;
        }
    }
    EXPECT_GT(ecritures, 200);
    // Past the end: nothing read, the position kept.
    f->prevoir(n - 5, n + 100);
    ASSERT_TRUE(f->aller_a(n - 5));
    char fin[200];
    EXPECT_FALSE(f->lire_octets(fin, 105));
    EXPECT_EQ(f->position(), n - 5);
    ASSERT_TRUE(f->lire_octets(fin, 5));
    EXPECT_EQ(std::string(fin, 5), contenu.substr(static_cast<size_t>(n - 5)));
    // Cut short, then read again through spans.
    ASSERT_TRUE(f->aller_a(n / 2));
    ASSERT_TRUE(f->tronquer());
    f->prevoir(n / 2 - 300, n / 2 + 300);
    ASSERT_TRUE(f->aller_a(n / 2 - 300));
    char reste[600];
    EXPECT_FALSE(f->lire_octets(reste, 600));
    ASSERT_TRUE(f->lire_octets(reste, 300));
    EXPECT_EQ(std::string(reste, 300), contenu.substr(static_cast<size_t>(n / 2 - 300), 300));
    fermer(f);
    EXPECT_EQ(lire_fichier(rep + "a"), contenu.substr(0, static_cast<size_t>(n / 2)));
}
