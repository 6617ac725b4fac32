// The end of a run: what the cleanup closes and removes after a clean exit. Every expected text is written out here from the rules, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/conduite/espace_travail.h"
#include "../../core/conduite/ligne_de_commande.h"
#include "../../core/conduite/noms_fichiers.h"
#include "../../core/conduite/phases.h"
#include "../../core/ecriture/fichiers_travail.h"
#include "../../core/lecture/lecture_e00.h"
#include "../../core/lecture/type_couverture.h"
#include "../../core/support/arret.h"
#include "../../core/support/ecran.h"
#include "../../core/support/fichiers.h"
#include "../../core/support/memoire.h"
#include "../../core/support/messages.h"
#include "../../core/support/plateforme.h"
#include "../../core/support/textes.h"
#include "../support/banc.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

TEST(Phases, SortiePropreFermeEtEffaceLesFichiersDeTravail) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-sortie");
    b.argument = rep + "roads.e00";
    b.e.t_ptr_argv_1 = b.argument.c_str();
    b.e.i_longueur_argv_1 = static_cast<int>(b.argument.size());
    ecrire_fichier(b.argument, "EXP  0\n");
    b.allouer();
    initialiser_noms_de_fichiers(b.e);
    ouvrir_fichiers(b.e);
    // The work files and the outputs, written under names of the run's own,
    // beside the input (their numbers may be taken by files of the current
    // directory).
    std::string arcs = b.e.arcs_tmp.t_nom, index = b.e.idx_arcs.t_nom;
    std::string mif = b.e.map_info.t_nom_ecrit, mid = b.e.mid_info.t_nom_ecrit;
    for (const std::string &nom : {arcs, index, mif, mid}) {
        EXPECT_EQ(nom.substr(0, rep.size() + 3), rep + "TMP") << nom;
        EXPECT_TRUE(fichier_existe(nom)) << nom;
    }
    EXPECT_EQ(std::set<std::string>({arcs, index, mif, mid}).size(), 4u);
    EXPECT_FALSE(fichier_existe(rep + "roads.MIF"));
    EXPECT_FALSE(fichier_existe(rep + "roads.MID"));
    FPRINTF(b.e, b.e.map_info.s_flux, "Version 2\n");
    EXPECT_EQ(sortie_attendue(b.e, [&] { sortie_propre(b.e); }), 1);
    EXPECT_EQ(b.texte(), "");  // the clean exit says nothing of its own
    // Every file of the run removed, no output put in place.
    for (const std::string &nom : {arcs, index, mif, mid}) EXPECT_FALSE(fichier_existe(nom)) << nom;
    EXPECT_FALSE(fichier_existe(rep + "roads.MIF"));
    EXPECT_FALSE(fichier_existe(rep + "roads.MID"));
    EXPECT_EQ(b.e.map_info.s_flux, nullptr);
    EXPECT_EQ(b.e.s_arc_info, nullptr);
}
