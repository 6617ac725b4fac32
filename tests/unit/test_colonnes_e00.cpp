// The reader of records laid out in lines of 80 columns, through its fixed-
// width values (the bounds of an INFO part in double precision): the wrap at
// column 80 undone, a short line's columns read as blanks, the end of the
// file and text past column 80 refused. Read from disk with CR LF line ends,
// as the E00 lines are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/lecture/colonnes_e00.h"
#include "../../core/support/flux.h"
#include "../support/banc.h"
#include "../support/conversion.h"

namespace {

// Four values of 24 characters read from the record that opens texte (LF
// line ends written as CR LF); ecran receives what the run showed.
int lire_quatre(const std::string &texte, std::vector<std::string> &valeurs, std::string &ecran) {
    t_banc b;
    std::string rep = repertoire_temporaire("colonnes-e00");
    b.allouer();
    ecrire_fichier(rep + "bnd.e00", en_crlf(texte));
    t_flux *f = t_flux::ouvrir((rep + "bnd.e00").c_str(), t_flux::LECTURE);
    if (f == nullptr) {
        ADD_FAILURE() << "cannot open " << rep << "bnd.e00";
        return -1;
    }
    f->lignes_e00();
    b.e.s_arc_info = f;  // closed by the bench's clean exit
    char textes[4][25] = {};
    int statut = executer_protege(b.e, [&] { lire_valeurs_d_enregistrement(b.e, f, 24, 4, textes[0]); });
    valeurs.assign(std::begin(textes), std::end(textes));
    ecran = b.texte();
    return statut;
}

}  // namespace

TEST(ColonnesE00, ValeursDUnEnregistrementSurDeuxLignes) {
    const std::string a = " 5.12000123456789006E+05", b = "-4.65000098765431996E+06";
    const std::string c = " 5.13000000000000990E+05", d = " 4.65100000000001956E+06";
    const std::string blancs(24, ' ');
    struct {
        const char *nom;
        std::string texte;
        std::vector<std::string> attendu;
    } cas[] = {
        // 96 characters: 80 on the first line, 16 on the next.
        {"coupe_a_80", a + b + c + d.substr(0, 8) + "\n" + d.substr(8) + "\nEOI\n", {a, b, c, d}},
        // A first line ended early: its columns up to 80 are blanks (the
        // fourth value takes the last 8 of them, then the next line).
        {"ligne_courte", a + b + "\n" + d.substr(8) + "\n", {a, b, blancs, std::string(8, ' ') + d.substr(8)}},
        // Closing blanks are not on disk: they read as blanks all the same.
        {"blancs_finals", a + "\n" + std::string(16, '9') + "\n", {a, blancs, blancs, std::string(8, ' ') + std::string(16, '9')}},
    };
    for (const auto &k : cas) {
        std::vector<std::string> valeurs;
        std::string ecran;
        EXPECT_EQ(lire_quatre(k.texte, valeurs, ecran), 0) << k.nom << ecran;
        EXPECT_EQ(valeurs, k.attendu) << k.nom;
        EXPECT_EQ(ecran, "") << k.nom;
    }
}

TEST(ColonnesE00, FinDeFichierEtTexteApresLaColonne80Refuses) {
    const std::string ligne_80 = std::string(79, '1') + "2";
    struct {
        const char *nom;
        std::string texte;
        std::string ecran;
    } cas[] = {
        {"fin_dans_l_enregistrement", ligne_80 + "\n", "\nErreur de traitement : fin de fichier atteinte\n"},
        {"fin_sans_ligne_suivante", ligne_80, "\nErreur de traitement : fin de fichier atteinte\n"},
        {"texte_apres_80", ligne_80 + "XY\n" + std::string(16, '3') + "\n",
         "\nErreur de traitement : ligne illisible dans le fichier ARC/INFO :\n" + ligne_80 + "XY\n"},
    };
    for (const auto &k : cas) {
        std::vector<std::string> valeurs;
        std::string ecran;
        EXPECT_EQ(lire_quatre(k.texte, valeurs, ecran), 1) << k.nom;
        EXPECT_EQ(ecran, k.ecran) << k.nom;
    }
}
