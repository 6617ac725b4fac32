// The run of one conversion: the argument check, then `debut` (prepare),
// `traitement` (analyse and write), `fin` (close, clean up, free). Every
// fatal condition below only says its text and unwinds; the one protected
// call here catches it and runs `fin` in its silent mode, once.
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>

#include "conduite/phases.h"
#include "conduite/espace_travail.h"
#include "conduite/ligne_de_commande.h"
#include "conduite/noms_fichiers.h"
#include "ecriture/fichiers_travail.h"
#include "ecriture/lignes_mid.h"
#include "ecriture/lignes_points.h"
#include "ecriture/regions.h"
#include "lecture/type_couverture.h"
#include "support/enveloppes.h"
#include "support/messages.h"
#include "support/plateforme.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void traitement(t_etat &e);
static void detruire_fichiers_de_travail(t_etat &e, bool rapport);

int executer_protege(t_etat &e, const std::function<void()> &corps) {
    try {
        corps();
        e.sortie->vider();
        return 0;
    } catch (const t_fin_de_course &arret) {
        // Nothing below raises once fin runs silently: no guarded operation
        // of that mode looks for a stop or reports a failure.
        fin(e, false);
        e.sortie->vider();
        return arret.statut;
    }
}

int executer_conversion(t_etat &e, int argc, char **argv) {
    return executer_protege(e, [&] {
        if (e_teste_usage(e, argc, argv)) {
            debut(e);
            traitement(e);
            fin(e, true);
        }
    });
}

void allocations_memoire(t_etat &e) {
    e.e_allocations_faites = true;
    MALLOC_CHAINE(e, &e.t_ligne_lue, TAILLE_LIGNE_LUE);
    // The base name is taken whole (up to its first dot), so its buffer is
    // as long as the argument.
    MALLOC_CHAINE(e, &e.t_nom_de_base, e.i_longueur_argv_1 + 1);
    char **noms[] = {&e.t_fichier_arc_info, &e.t_fichier_map_info, &e.t_fichier_mid,
                     &e.t_fichier_arcs_temporaires, &e.t_fichier_index_arcs_tempo};
    for (char **nom : noms) MALLOC_CHAINE(e, nom, e.i_longueur_argv_1 + 12);
}

void liberer_la_memoire(t_etat &e) {
    char **textes[] = {&e.t_ligne_lue, &e.t_nom_de_base,
                       &e.t_fichier_arc_info, &e.t_fichier_map_info, &e.t_fichier_mid,
                       &e.t_fichier_arcs_temporaires, &e.t_fichier_index_arcs_tempo};
    for (char **t : textes) {
        std::free(*t);
        *t = nullptr;
    }
    std::free(e.b_attribut_arc_info);
    e.b_attribut_arc_info = nullptr;
    std::free(e.i_longueur_attribut_arc_info);
    e.i_longueur_attribut_arc_info = nullptr;
}

void debut(t_etat &e) {
    if (e.sortie->e_arret_possible()) installer_arret_utilisateur();
    allocations_memoire(e);
    verifie_textes_fixes(e);
    teste_anniversaire_debut(e);
    initialiser_noms_de_fichiers(e);
    ouvrir_fichiers(e);
    e.s_arc_info->lignes_e00();
    determine_disque_de_travail(e, e.t_fichier_arc_info);
    e.l_taille_fichier_arc_info = l_taille_fichier_flux(e.s_arc_info);
}

static void traitement(t_etat &e) {
    e.l_nb_erreurs_possibles = 0;
    e.l_nb_arcs_trop_gros = 0;
    analyse_du_fichier_arc_info(e);
    if (e.i_option == OPTION_INFORMATION) return;
    const t_type_voulu &voulu = type_voulu(e, 2);
    teste_place_disque_necessaire(e, voulu.f_place_necessaire);
    if (voulu.ecrivain == ECRIVAIN_POINTS) {
        creation_du_fichier_points_mif(e);
    } else {
        creation_fichiers_de_travail(e);
        if (voulu.ecrivain == ECRIVAIN_POLYGONES) {
            creation_du_fichier_polygon_mif(e);
        } else {
            creation_du_fichier_lignes_mif(e);
        }
        detruire_fichiers_de_travail(e, true);
    }
    // The window closes the MIF phase with its "100 %" line.
    e.sortie->fin_de_phase();
    creation_du_fichier_mid(e);
}

static void fermer_fichiers(t_etat &e, bool rapport) {
    FCLOSE(e, &e.s_arc_info, rapport);
    FCLOSE(e, &e.s_anneaux, false);
    if (e.i_option != OPTION_INFORMATION) {
        FCLOSE(e, &e.s_map_info, rapport);
        FCLOSE(e, &e.s_mid_info, rapport);
    }
}

namespace {

// The outputs that this run created and that are still marked: a clean exit
// taken before every file of the run was open leaves the folder as it was.
void effacer_les_sorties_creees(t_etat &e) {
    if (e.e_map_info_a_effacer) e_effacer_fichier(e.t_fichier_map_info);
    if (e.e_mid_a_effacer) e_effacer_fichier(e.t_fichier_mid);
    e.e_map_info_a_effacer = false;
    e.e_mid_a_effacer = false;
}

}  // namespace

void fin(t_etat &e, bool rapport) {
    fermer_fichiers(e, rapport);
    detruire_fichiers_de_travail(e, rapport);
    effacer_les_sorties_creees(e);
    teste_anniversaire_fin(e, rapport);
    liberer_la_memoire(e);
}

// Closes and removes the work files; only those this run has created. A
// file stays marked until it is removed, so that a clean exit taken on the
// way (a stop, a failed write) still removes it, silently.
static void detruire_fichiers_de_travail(t_etat &e, bool rapport) {
    if (e.i_option == OPTION_INFORMATION) return;
    FCLOSE(e, &e.s_arcs_tmp, rapport);
    FCLOSE(e, &e.s_idx_arcs, rapport);
    if (e.e_arcs_tmp_a_effacer) {
        REMOVE(e, e.t_fichier_arcs_temporaires, rapport);
        e.e_arcs_tmp_a_effacer = false;
    }
    if (e.e_idx_arcs_a_effacer) {
        REMOVE(e, e.t_fichier_index_arcs_tempo, rapport);
        e.e_idx_arcs_a_effacer = false;
    }
}
