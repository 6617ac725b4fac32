// The run of one conversion: the argument check, then `debut` (prepare),
// `traitement` (analyse and write), `fin` (the reporting close). Every
// fatal condition below only says its text and unwinds; the one protected
// call here catches it, and on both paths runs `nettoyer` (silent, cannot
// fail): what is still open is closed, what is still marked removed.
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
#include "ecriture/mid_sans_table.h"
#include "ecriture/regions.h"
#include "lecture/type_couverture.h"
#include "support/arret.h"
#include "support/fichiers.h"
#include "support/memoire.h"
#include "support/messages.h"
#include "support/plateforme.h"
#include "support/sortie.h"
#include "support/source_compressee.h"

// Steps of this piece only, defined below.
static void traitement(t_etat &e);
static void detruire_fichiers_de_travail(t_etat &e);

int executer_protege(t_etat &e, const std::function<void()> &corps) {
    int statut = 0;
    try {
        corps();
    } catch (const t_fin_de_course &arret) {
        statut = arret.statut;
    }
    // Both ways: what the run still holds is closed, removed and freed; on a
    // clean exit that is all that ends it (nothing more is said).
    nettoyer(e);
    e.sortie->vider();
    return statut;
}

t_bilan executer_conversion(t_etat &e, int argc, char **argv) {
    t_bilan bilan;
    bilan.statut = executer_protege(e, [&] {
        if (e_teste_usage(e, e, argc, argv)) {
            bilan.e_conversion_commencee = true;
            debut(e);
            traitement(e);
            fin(e);
        }
    });
    return bilan;
}

void allocations_memoire(t_etat &e) {
    MALLOC_CHAINE(e, &e.t_ligne_lue, TAILLE_LIGNE_LUE);
    // The base name is taken whole (up to its first dot), so its buffer is
    // as long as the argument.
    MALLOC_CHAINE(e, &e.t_nom_de_base, e.i_longueur_argv_1 + 1);
    char **noms[] = {&e.t_fichier_arc_info, &e.map_info.t_nom, &e.mid_info.t_nom, &e.arcs_tmp.t_nom,
                     &e.idx_arcs.t_nom};
    for (char **nom : noms) MALLOC_CHAINE(e, nom, e.i_longueur_argv_1 + 12);
    e.t_lieu_des_fichiers = e.t_fichier_arc_info;
}

void liberer_la_memoire(t_etat &e) noexcept {
    char **textes[] = {&e.t_ligne_lue,      &e.t_nom_de_base,         &e.t_fichier_arc_info,
                       &e.map_info.t_nom,  &e.map_info.t_nom_ecrit, &e.mid_info.t_nom,
                       &e.mid_info.t_nom_ecrit, &e.arcs_tmp.t_nom, &e.idx_arcs.t_nom};
    for (char **t : textes) {
        std::free(*t);
        *t = nullptr;
    }
    e.t_lieu_des_fichiers = nullptr;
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
    lire_en_lignes_e00(e, e.s_arc_info, e.s_source_arc_info);
    determine_disque_de_travail(e, e.t_fichier_arc_info);
    e.l_taille_fichier_arc_info = l_taille_fichier_flux(e.s_arc_info);
}

static void traitement(t_etat &e) {
    t_session &s = e;
    const t_couverture &cv = e;
    e.l_nb_erreurs_possibles = 0;
    e.l_nb_arcs_trop_gros = 0;
    analyse_du_fichier_arc_info(e);
    if (e.i_option == OPTION_INFORMATION) return;
    const t_type_voulu &voulu = type_voulu(e, cv, 2);
    // A compressed input counts as the file it stands for.
    int64_t taille = e.e_lu_compresse ? e.l_taille_decodee : e.l_taille_fichier_arc_info;
    teste_place_disque_necessaire(e, taille, voulu.f_place_necessaire);
    if (voulu.ecrivain == ECRIVAIN_POINTS) {
        creation_du_fichier_points_mif(s, cv);
    } else {
        creation_fichiers_de_travail(s, cv);
        if (voulu.ecrivain == ECRIVAIN_POLYGONES) {
            creation_du_fichier_polygon_mif(s, cv);
        } else {
            creation_du_fichier_lignes_mif(s, cv);
        }
        detruire_fichiers_de_travail(e);
    }
    // The window closes the MIF phase with its "100 %" line.
    e.sortie->fin_de_phase();
    if (cv.e_sans_table) {
        creation_du_fichier_mid_sans_table(s, cv);
    } else {
        creation_du_fichier_mid(s, cv);
    }
}

void fin(t_etat &e) {
    FCLOSE(e, &e.s_arc_info);
    oublier_source(e.s_source_arc_info);
    if (e.i_option != OPTION_INFORMATION) {
        FCLOSE(e, &e.map_info.s_flux);
        FCLOSE(e, &e.mid_info.s_flux);
    }
    detruire_fichiers_de_travail(e);
    // Both outputs complete and closed: only now do they replace anything.
    if (e.i_option != OPTION_INFORMATION) mettre_les_sorties_en_place(e);
    teste_anniversaire_fin(e);
}

namespace {

// Closes the file's stream silently, and removes the file when the run
// created it and it is still marked.
void fermer_et_effacer(t_fichier_cree &fichier) noexcept {
    fermer_sans_rapport(&fichier.s_flux);
    if (fichier.e_a_effacer) e_effacer_fichier(fichier.nom_ecrit());
    fichier.e_a_effacer = false;
}

}  // namespace

void nettoyer(t_etat &e) noexcept {
    fermer_sans_rapport(&e.s_arc_info);
    fermer_sans_rapport(&e.s_anneaux);
    oublier_source(e.s_source_arc_info);
    oublier_source(e.s_source_anneaux);
    for (t_fichier_cree *fichier : {&e.map_info, &e.mid_info, &e.arcs_tmp, &e.idx_arcs}) {
        fermer_et_effacer(*fichier);
    }
    liberer_la_memoire(e);
}

// Closes and removes the work files, reporting a failure; only those this
// run has created. A file stays marked until it is removed, so that a clean
// exit taken on the way (a stop, a failed write) still removes it, silently.
static void detruire_fichiers_de_travail(t_etat &e) {
    if (e.i_option == OPTION_INFORMATION) return;
    FCLOSE(e, &e.arcs_tmp.s_flux);
    FCLOSE(e, &e.idx_arcs.s_flux);
    for (t_fichier_cree *fichier : {&e.arcs_tmp, &e.idx_arcs}) {
        if (!fichier->e_a_effacer) continue;
        REMOVE(e, fichier->t_nom);
        fichier->e_a_effacer = false;
    }
}
