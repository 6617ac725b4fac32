// MapInfo 2.0's point limits (4092 for a region ring, 8126 for a polyline),
// the reduction of an object over them to its first point under option r,
// and the running display of the MIF phase with its end-of-run reports.
#include <cstdio>
#include <cstring>

#include "ecriture/limites_rapports.h"
#include "lecture/type_couverture.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/messages.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void affiche_pourcentage_traitement(t_session &e, const t_couverture &cv, int64_t compte, bool dernier,
                                           int &pct);
static void affiche_nb_poly_arcs_ou_points(t_session &e, const t_couverture &cv, int64_t compte);
static void affiche_poly_ou_arcs_ouverts(t_session &e, const t_couverture &cv);
static void tests_finals_erreur_depassement(t_session &e, const t_couverture &cv, int pct);
static void montre_infos_sur_poly_ouvert(t_session &e, const t_couverture &cv);
static void teste_depassement_nb_points(t_session &e, const t_couverture &cv);
static void montre_depassement_nb_points(t_session &e, const t_couverture &cv);
static void montre_depassement_points(t_session &e, const t_couverture &cv, int64_t n, int64_t limite,
                                      const char *singulier, const char *pluriel);

// Called once the points of an object are counted, before the display of its last state, so that
// the closing reports find the total complete. The test is strict: an object with exactly
// l_nb_points_max points is not counted. ecrire_nb_points_de_la_suite applies the same strict
// comparison when it chooses the reduction.
void teste_nb_points_max(t_session &e, const t_couverture &cv, int64_t n) {
    if (n > type_voulu(e, cv, 3).l_nb_points_max) ++e.l_nb_arcs_trop_gros;
}

// The object declares 1 point and keeps its first; each following point
// line is blanked over its own length, so the file keeps its length.
void reduction_de_l_arc(t_session &e, int64_t pos, int64_t n) {
    // Goes in at the current position, so the caller must already have placed the output at pos.
    // It covers the first 4 of the 10 blanks of the count field; the other 6 stay blank.
    FPRINTF(e, e.map_info.s_flux, "   1");
    // ouvrir_suite_de_points wrote 10 blanks, CR and LF at pos, so the first point line begins 12
    // bytes further on. Changing the width of that field means changing this offset too.
    FSEEK(e, e.map_info.s_flux, pos + 12);
    char ligne[TAILLE_LIGNE_LUE];
    // Read only to step over it: this is the point that the object keeps.
    lire_sauf_eol_et_test_eof(e, ligne, TAILLE_LIGNE_LUE - 1, e.map_info.s_flux);
    // Starts at 1 because the first point is already passed: with n = 3, two lines are blanked. An
    // n larger than the point lines present would carry the blanking beyond the object.
    for (int64_t i = 1; i < n; ++i) {
        // Kept because the read moves past the line that has to be overwritten.
        int64_t debut = e.map_info.s_flux->position();
        lire_sauf_eol_et_test_eof(e, ligne, TAILLE_LIGNE_LUE - 1, e.map_info.s_flux);
        size_t longueur = std::strcspn(ligne, "\n");
        FSEEK(e, e.map_info.s_flux, debut);
        // One byte more than the line buffer: the longest text, TAILLE_LIGNE_LUE - 1 characters,
        // still leaves room for the line end and the zero.
        char blancs[TAILLE_LIGNE_LUE + 1];
        std::memset(blancs, ' ', longueur);
        blancs[longueur] = '\n';
        blancs[longueur + 1] = '\0';
        FPRINTF(e, e.map_info.s_flux, blancs);
    }
}

// The percentage is worked out first, since its value decides at the end whether the closing
// reports are given. The reports also depend on e_etat_affiche, whatever the percentage.
void affiche_etat_du_traitement(t_session &e, const t_couverture &cv, int64_t compte, bool dernier) {
    int pct = 0;
    affiche_pourcentage_traitement(e, cv, compte, dernier, pct);
    affiche_nb_poly_arcs_ou_points(e, cv, compte);
    affiche_poly_ou_arcs_ouverts(e, cv);
    if (e.sortie->e_etat_affiche()) tests_finals_erreur_depassement(e, cv, pct);
}

// The value is 100 on the phase's last call, and only there: a section
// that ends with lines after its terminating record (some exports add one)
// must still close the phase and give its reports, once.
static void affiche_pourcentage_traitement(t_session &e, const t_couverture &cv, int64_t compte, bool dernier,
                                           int &pct) {
    if (type_voulu(e, cv, 13).e_pourcentage_par_objet) {
        // Multiplied before dividing, in 64 bits: object 50 of 200 gives 25. Without arcs the
        // division is avoided and 100 taken, which the lines below bring down to 99 unless this is
        // the last call.
        pct = e.l_nb_arcs > 0 ? static_cast<int>(compte * 100 / e.l_nb_arcs) : 100;
    } else {
        pct = i_pourcentage_traitement_fich(e.s_arc_info, cv.l_pos_debut_table_poly, cv.l_pos_fin_table_poly);
    }
    if (dernier) pct = 100;
    // Holds back a 100 reached early, which would set off the closing reports before the last
    // object.
    if (!dernier && pct > 99) pct = 99;
    POURCENTAGE(e, pct);
}

static void affiche_nb_poly_arcs_ou_points(t_session &e, const t_couverture &cv, int64_t compte) {
    COMPTE(e, t_rang_de_compte::OBJETS, texte_voulu(e, cv, &t_type_voulu::t_legende_nombre, 5), compte);
}

static void affiche_poly_ou_arcs_ouverts(t_session &e, const t_couverture &cv) {
    // The line of open objects appears only from the first one found.
    if (e.l_nb_erreurs_possibles <= 0) return;
    const char *legende = texte_voulu(e, cv, &t_type_voulu::t_legende_ouverts, 6);
    COMPTE(e, t_rang_de_compte::OUVERTS, legende, e.l_nb_erreurs_possibles);
}

static void tests_finals_erreur_depassement(t_session &e, const t_couverture &cv, int pct) {
    // Relies on affiche_pourcentage_traitement keeping 100 for the last call, so the caller must
    // pass dernier as true exactly once per phase.
    if (pct != 100) return;
    FPRINTF_STDOUT(e, "\n");
    if (e.l_nb_erreurs_possibles > 0) montre_infos_sur_poly_ouvert(e, cv);
    teste_depassement_nb_points(e, cv);
}

static void montre_infos_sur_poly_ouvert(t_session &e, const t_couverture &cv) {
    const char *lignes[] = {
        texte_voulu(e, cv, &t_type_voulu::t_reperage_ouverts, 14),
        "      \"labelerror\", \"nodeerror\", ou :",
        "      \"editcov\" \"draw arc node dangle\",",
        "      \"editplot\" \"Plot Dangle node errors\" (N or Y)? YES, etc ...",
        "      ou effacement des arcs reliant les polygones par \"dissolve\".",
    };
    // The count given must follow the number of entries in the array above.
    afficher_tableau_de_lignes(e, lignes, 5);
}

static void teste_depassement_nb_points(t_session &e, const t_couverture &cv) {
    if (e.l_nb_arcs_trop_gros > 0) {
        montre_depassement_nb_points(e, cv);
    } else if (e.i_option_2 == OPTION_REDUCTION) {
        // Said only when no object went over the limit, since the option then had nothing to
        // reduce.
        FPRINTF_STDOUT(e, "Il était inutile de prendre l'option \"r\".\n");
    }
}

static void montre_depassement_nb_points(t_session &e, const t_couverture &cv) {
    const t_type_voulu &voulu = type_voulu(e, cv, 4);
    const char *singulier = texte_voulu(e, cv, &t_type_voulu::t_singulier, 4);
    montre_depassement_points(e, cv, e.l_nb_arcs_trop_gros, voulu.l_nb_points_max, singulier, voulu.t_pluriel);
}

static void montre_depassement_points(t_session &e, const t_couverture &cv, int64_t n, int64_t limite,
                                      const char *singulier, const char *pluriel) {
    // The caller has ruled out zero, so the other branch means two objects or more and takes the
    // plural.
    if (n == 1) {
        avertissement(e, "%lld %s dépasse %lld points. MAPINFO 2.0 ne peut l'afficher", static_cast<long long>(n),
                      singulier, static_cast<long long>(limite));
    } else {
        avertissement(e, "%lld %s dépassent %lld points. MAPINFO 2.0 ne peut les afficher",
                      static_cast<long long>(n), pluriel, static_cast<long long>(limite));
    }
    if (e.i_option_2 == OPTION_REDUCTION) {
        FPRINTF_STDOUT(e, "L'option \"r\" utilisée permettra peut-être de résoudre ce problème\n");
        const char *suite = texte_voulu(e, cv, &t_type_voulu::t_suite_option_r, 15);
        if (*suite != '\0') FPRINTF_STDOUT(e, suite);
    } else {
        FPRINTF_STDOUT(e, "Utilisez l'option \"r\"\n");
    }
}
