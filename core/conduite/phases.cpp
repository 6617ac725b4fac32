// The run of one conversion: the argument check, then `debut` (prepare),
// `traitement` (analyse and write), `fin` (close, clean up, free). Every
// fatal condition below unwinds to executer_conversion after the clean exit
// has run `fin` in its silent mode.
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "noyau.h"
#include "plateforme.h"

int executer_conversion(t_etat &e, int argc, char **argv) {
    try {
        if (e_teste_usage(e, argc, argv)) {
            debut(e);
            traitement(e);
            fin(e, true);
        }
        e.sortie->vider();
        return 0;
    } catch (const t_fin_de_course &arret) {
        return arret.statut;
    }
}

void allocations_memoire(t_etat &e) {
    e.e_allocations_faites = true;
    MALLOC_CHAINE(e, &e.t_message, TAILLE_MESSAGE);
    MALLOC_CHAINE(e, &e.t_erreur, TAILLE_MESSAGE);
    MALLOC_CHAINE(e, &e.t_ligne_lue, TAILLE_LIGNE_LUE);
    // The base name is taken whole (up to its first dot), so its buffer is
    // as long as the argument.
    MALLOC_CHAINE(e, &e.t_nom_de_base, e.i_longueur_argv_1 + 1);
    char **noms[] = {&e.t_fichier_arc_info, &e.t_fichier_map_info, &e.t_fichier_mid,
                     &e.t_fichier_arcs_temporaires, &e.t_fichier_index_arcs_tempo};
    for (char **nom : noms) MALLOC_CHAINE(e, nom, e.i_longueur_argv_1 + 12);
}

void liberer_la_memoire(t_etat &e) {
    char **textes[] = {&e.t_message, &e.t_erreur, &e.t_ligne_lue, &e.t_nom_de_base,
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

void traitement(t_etat &e) {
    e.l_nb_erreurs_possibles = 0;
    e.l_nb_arcs_trop_gros = 0;
    analyse_du_fichier_arc_info(e);
    if (e.i_option == OPTION_INFORMATION) return;
    switch (e.i_type_voulu_de_fichier) {
    case TYPE_POLYGONES:
    case TYPE_ARCS_FERMES:
        teste_place_disque_necessaire(e, 3.0f);
        creation_fichiers_de_travail(e);
        creation_du_fichier_polygon_mif(e);
        detruire_fichiers_de_travail(e, true);
        break;
    case TYPE_LIGNES:
        teste_place_disque_necessaire(e, 3.0f);
        creation_fichiers_de_travail(e);
        creation_du_fichier_lignes_mif(e);
        detruire_fichiers_de_travail(e, true);
        break;
    case TYPE_POINTS:
        teste_place_disque_necessaire(e, 0.5f);
        creation_du_fichier_points_mif(e);
        break;
    default:
        erreur_au_niveau(e, 2);
    }
    // The window closes the MIF phase with its "100 %" line.
    e.sortie->fin_de_phase();
    creation_du_fichier_mid(e);
}

void fermer_fichiers(t_etat &e, bool rapport) {
    FCLOSE(e, &e.s_arc_info, rapport);
    FCLOSE(e, &e.s_anneaux, false);
    if (e.i_option != OPTION_INFORMATION) {
        FCLOSE(e, &e.s_map_info, rapport);
        FCLOSE(e, &e.s_mid_info, rapport);
    }
}

void fin(t_etat &e, bool rapport) {
    fermer_fichiers(e, rapport);
    if (!e.e_fichiers_de_travail_effaces) detruire_fichiers_de_travail(e, rapport);
    teste_anniversaire_fin(e, rapport);
    liberer_la_memoire(e);
}

// Closes and removes the work files; only those this run has created.
void detruire_fichiers_de_travail(t_etat &e, bool rapport) {
    if (e.i_option == OPTION_INFORMATION) return;
    bool cree_arcs = e.s_arcs_tmp != nullptr;
    bool cree_index = e.s_idx_arcs != nullptr;
    // A stop or a failed write honoured by one of the steps below takes the
    // clean exit, whose own pass here no longer sees the streams already
    // closed: the names are kept so that both files still go.
    std::string nom_arcs = cree_arcs ? e.t_fichier_arcs_temporaires : "";
    std::string nom_index = cree_index ? e.t_fichier_index_arcs_tempo : "";
    try {
        FCLOSE(e, &e.s_arcs_tmp, rapport);
        FCLOSE(e, &e.s_idx_arcs, rapport);
        if (cree_arcs) REMOVE(e, e.t_fichier_arcs_temporaires, rapport);
        if (cree_index) REMOVE(e, e.t_fichier_index_arcs_tempo, rapport);
    } catch (const t_fin_de_course &) {
        if (cree_arcs) std::remove(nom_arcs.c_str());
        if (cree_index) std::remove(nom_index.c_str());
        throw;
    }
    e.e_fichiers_de_travail_effaces = true;
}
