// The reading of E00 values: a single-precision point checked in one look.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../core/lecture/lecture_e00.h"
#include "../../core/lecture/points_simples.h"
#include "../../core/support/fichiers.h"
#include "../support/banc.h"
#include "../support/conversion.h"

// The one-look checks of a single-precision point and of a line of two
// accept exactly what the rule of the format accepts, position by
// position: every byte value put at every position of a good line; each
// reads only its own characters (the buffer ends with the line).
TEST(LectureE00, FormeDUnPointEnUnCoup) {
    auto permis = [](int position, unsigned char c) {  // 0-based within a value of 14
        bool chiffre = c >= '0' && c <= '9';
        switch (position) {
        case 0: return c == ' ' || c == '-';
        case 2: return c == '.';
        case 10: return c == 'E';
        case 11: return c == '-' || c == '+';
        default: return chiffre;
        }
    };
    // A line of two points, looked at as one point, as the other, and whole.
    const std::string bon = " 1.2345678E+03-9.8765432E-01-1.0000000E+00 9.9999999E-99";
    char ligne[2 * LONGUEUR_POINT_SIMPLE] = {};
    std::memcpy(ligne, bon.c_str(), bon.size());
    EXPECT_TRUE(e_point_simple_valide(ligne));
    EXPECT_TRUE(e_point_simple_valide(ligne + LONGUEUR_POINT_SIMPLE));
    EXPECT_TRUE(e_deux_points_simples_valides(ligne));
    int refus = 0;
    for (int position = 0; position < 2 * LONGUEUR_POINT_SIMPLE; ++position) {
        for (int octet = 0; octet < 256; ++octet) {
            std::memcpy(ligne, bon.c_str(), bon.size());
            ligne[position] = static_cast<char>(octet);
            bool attendu = permis(position % 14, static_cast<unsigned char>(octet));
            bool premier = position < LONGUEUR_POINT_SIMPLE;
            ASSERT_EQ(e_point_simple_valide(ligne), premier ? attendu : true) << position << " " << octet;
            ASSERT_EQ(e_point_simple_valide(ligne + LONGUEUR_POINT_SIMPLE), premier ? true : attendu)
                << position << " " << octet;
            ASSERT_EQ(e_deux_points_simples_valides(ligne), attendu) << position << " " << octet;
            refus += attendu ? 0 : 1;
        }
    }
    EXPECT_GT(refus, 12000);
}

// The integer of a line's first ten columns, or the line refused as it was
// read; empty lines are passed over.
TEST(LectureE00, LigneEtSonEntier) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-entier");
    b.allouer();
    ecrire_fichier(rep + "a", "        12         3\n\n        -1\n  ARC 2\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    b.e.s_arc_info = f;
    EXPECT_EQ(lire_ligne_et_son_entier(b.e, f, TAILLE_LIGNE_LUE), 12);
    EXPECT_EQ(lire_ligne_et_son_entier(b.e, f, 30), -1);
    EXPECT_EQ(sortie_attendue(b.e, [&] { lire_ligne_et_son_entier(b.e, f, TAILLE_LIGNE_LUE); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur de traitement : ligne illisible dans le fichier ARC/INFO :\n  ARC 2\n\n");
}

namespace {

unsigned i_hasard(unsigned &graine, unsigned n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
}

// Reads the whole input with the line reader and with
// lire_ligne_et_son_entier side by side, n given by choisir_n for each read:
// the same text, value and stream after every read. Answers the reads made.
template <class F>
int i_lectures_comme_le_lecteur(const std::string &nom, const std::string &octets, F &&choisir_n) {
    std::string rep = repertoire_temporaire(nom);
    ecrire_fichier(rep + "a", octets);
    t_banc b;
    b.allouer();
    t_flux *ref = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    t_flux *vite = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    EXPECT_NE(ref, nullptr);
    EXPECT_NE(vite, nullptr);
    if (ref == nullptr || vite == nullptr) return 0;
    ref->lignes_e00();
    vite->lignes_e00();
    b.e.s_arc_info = vite;
    int lus = 0;
    while (true) {
        int n = choisir_n();
        char attendu[TAILLE_LIGNE_LUE + 2] = {};
        bool marque = false;
        size_t avant = b.texte().size();
        lire_sauf_eol(b.e, attendu, n, ref, marque);
        if (marque) {  // the end of the input: refused the same way
            std::string vu = b.texte().substr(avant);
            EXPECT_EQ(sortie_attendue(b.e, [&] { lire_ligne_et_son_entier(b.e, vite, n); }), 1) << lus;
            EXPECT_EQ(b.texte().substr(avant + vu.size()), vu + "\nErreur de traitement : fin de fichier atteinte\n");
            break;
        }
        bool lu = false;
        long valeur = lire_entier(attendu, 0, 10, lu);
        EXPECT_TRUE(lu) << lus;
        if (!lu) break;
        std::memset(b.e.t_ligne_lue, 0, TAILLE_LIGNE_LUE);
        long vu = lire_ligne_et_son_entier(b.e, vite, n);
        bool pareil = vu == valeur &&
                      std::string(b.e.t_ligne_lue, TAILLE_LIGNE_LUE) == std::string(attendu, TAILLE_LIGNE_LUE) &&
                      vite->position() == ref->position() && vite->debut_ligne_lue() == ref->debut_ligne_lue() &&
                      vite->e_fin_lf_seul() == ref->e_fin_lf_seul() &&
                      vite->e_texte_apres_colonne_80() == ref->e_texte_apres_colonne_80() &&
                      vite->e_fin() == ref->e_fin();
        EXPECT_TRUE(pareil) << "read " << lus << " at " << ref->position() << ": " << attendu;
        if (!pareil) break;
        ++lus;
    }
    vite = b.e.s_arc_info;  // the clean exit closes the run's streams
    b.e.s_arc_info = nullptr;
    delete ref;
    delete vite;
    return lus;
}

}  // namespace

// The integer of a line read where the line stands in the input's page
// (a piece before the line goes on, a whole line with its end) is read as
// the line reader reads it: the same text, value and stream after it, on
// pieces of 30 and whole lines of every shape (closing blanks, empty lines,
// a lone CR, a NUL, text past column 80, LF or CR LF), across page edges.
TEST(LectureE00, LigneEtSonEntierEnPlaceCommeLeLecteur) {
    std::string octets;
    unsigned graine = 99u;
    auto hasard = [&graine](unsigned n) { return i_hasard(graine, n); };
    while (octets.size() < static_cast<size_t>(t_flux::PAGE_ENTREE) + 5000) {
        std::string ligne;
        for (unsigned k = 1 + hasard(9); k > 0; --k) {
            std::string v = std::to_string(static_cast<int>(hasard(200000)) - 1000);
            ligne += std::string(10 - v.size(), ' ') + v;
        }
        unsigned sorte = hasard(30);
        if (sorte == 0) ligne = std::string(hasard(4), ' ');
        // A lone CR or a NUL in the blanks that open a field (never the
        // first of a piece of 30: every piece keeps its integer).
        const size_t debuts[] = {10, 20, 40, 50, 70};
        size_t ici = debuts[hasard(5)];
        if (sorte == 1 && ici < ligne.size()) ligne[ici] = '\r';
        if (sorte == 2 && ici < ligne.size()) ligne[ici] = '\0';
        if (sorte == 3) ligne = ligne.substr(0, 30) + std::string(hasard(60), ' ');
        if (sorte == 4) ligne = ligne.substr(0, 29) + " ";
        if (sorte == 5 && ligne.size() > 40) ligne[29] = ' ';  // a piece that ends with a blank, text after it
        unsigned fin = hasard(3);
        octets += ligne + (fin == 0 ? "\n" : "\r\n");
    }
    int lus = i_lectures_comme_le_lecteur("entier-en-place", octets,
                                          [&] { return hasard(2) == 0 ? 30 : TAILLE_LIGNE_LUE; });
    EXPECT_GT(lus, 20000);
}

// A polygon's list of entries, two of 30 characters a line, read 30 at a
// time as the polygon writer reads it: the line end before every second
// entry goes as the line reader passes over it, whatever follows it (an
// entry, a lone entry, empty or blank lines, a short or blank-ended entry,
// a lone CR, LF or CR LF), across page edges.
TEST(LectureE00, EntreesDeDeuxParLigneCommeLeLecteur) {
    std::string octets;
    unsigned graine = 7u;
    auto hasard = [&graine](unsigned n) { return i_hasard(graine, n); };
    auto entree = [&] {
        std::string r;
        for (int k = 0; k < 3; ++k) {
            std::string v = std::to_string(static_cast<int>(hasard(200000)) - 1000);
            r += std::string(10 - v.size(), ' ') + v;
        }
        return r;
    };
    while (octets.size() < 2 * static_cast<size_t>(t_flux::PAGE_ENTREE) + 5000) {
        std::string ligne = entree();
        unsigned sorte = hasard(24);
        if (sorte > 2) ligne += entree();
        if (sorte == 1) ligne += std::string(1 + hasard(40), ' ');
        if (sorte == 2) octets += std::string(hasard(3), ' ') + "\n";
        if (sorte == 3) ligne[59] = ' ';
        // A lone CR in the blanks that open a value (each entry keeps its integer).
        if (sorte == 4) ligne[40 + hasard(4)] = '\r';
        if (sorte == 5) ligne[10 + hasard(4)] = '\r';
        octets += ligne + (hasard(2) == 0 ? "\n" : "\r\n");
    }
    int lus = i_lectures_comme_le_lecteur("entrees-en-place", octets, [] { return 30; });
    EXPECT_GT(lus, 15000);
}
