// The descriptions of the wanted types. Every expected text is written out here from the rules, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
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

// A wanted type without a description, or without the text a step needs,
// is refused at the level of that step.
TEST(TypeCouverture, TypeVouluSansDescription) {
    struct t_cas {
        int type;
        bool texte;  // the caption of open rings, or the description alone
        int niveau;
    };
    const t_cas cas[] = {{TYPE_LIGNES_ET_POLYGONES, false, 2}, {TYPE_INDETERMINE, false, 7},
                         {0, true, 5}, {TYPE_LIGNES, true, 6}, {TYPE_POINTS, true, 6}};
    for (const t_cas &c : cas) {
        t_banc b;
        b.allouer();
        b.e.i_type_voulu_de_fichier = c.type;
        EXPECT_EQ(sortie_attendue(b.e,
                                  [&] {
                                      if (c.texte) texte_voulu(b.e, b.e, &t_type_voulu::t_legende_ouverts, c.niveau);
                                      type_voulu(b.e, b.e, c.niveau);
                                  }),
                  1);
        EXPECT_EQ(b.texte(), "\nErreur de traitement : type de fichier indéfini ( niveau " +
                                 std::to_string(c.niveau) + " )\n");
    }
    t_banc b;
    b.allouer();
    b.e.i_type_voulu_de_fichier = TYPE_ARCS_FERMES;
    EXPECT_STREQ(texte_voulu(b.e, b.e, &t_type_voulu::t_legende_ouverts, 6), "Nombre d'arcs fermés ouverts");
    EXPECT_EQ(type_voulu(b.e, b.e, 4).l_nb_points_max, NB_POINTS_ARCS_MAX);
}
