// The whole analysis of the E00 file: compressed files refused, the sections
// found and measured, the coverage type decided and printed, the conversion
// chosen from the type and the option, then the attribute items read.
#include <cstring>

#include "noyau.h"

namespace {

constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;

void analyse_couverture_de_points(t_etat &e) {
    trouve_long_table_a_partir_de(e, "LAB");
    lire_fichier_jusqu_a_trouver(e, "IFO");
    lire_jusqu_avant_le_mot_inclu(e, ".BND");
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info);
    lire_table_des_bords(e, ".BND");
    lire_jusqu_avant_le_mot_inclu(e, ".PAT");
}

void analyse_des_tables_info(t_etat &e) {
    lire_fichier_jusqu_a_trouver(e, "IFO");
    for (;;) {
        int64_t position = e.s_arc_info->position();
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info);
        const char *ligne = e.t_ligne_lue;
        if (std::strncmp(ligne, "EOI", 3) == 0) break;
        if (std::strstr(ligne, ".AAT")) {
            lire_table_des_lignes(e, position, ".AAT");
        } else if (std::strstr(ligne, ".BND")) {
            lire_table_des_bords(e, ".BND");
        } else if (std::strstr(ligne, ".LUT")) {
            lire_table_des_couleurs(e, ".LUT");
        } else if (std::strstr(ligne, ".PAT")) {
            lire_table_des_polygones(e, position, ".PAT");
        } else if (std::strstr(ligne, ".TIC")) {
            lire_table_des_points_de_calage(e, ".TIC");
        } else {
            // A table the analysis does not use: on to the next known one;
            // at the end of the file it is the closing "EOI" that is missing.
            lire_jusqu_avant_une_table(e, "EOI", 0);
        }
    }
    // Without bounds the coordinate system cannot be written.
    if (!e.e_table_des_bords_lue) arret_car_mot_introuvable(e, ".BND", 1);
}

[[noreturn]] void type_indetermine(t_etat &e) {
    if (e.e_table_PFF_presente) {
        composer(e.t_message, "%s%s%s", "la couverture n'est pas terminée !\n",
                 "   Le \"PFF\" doit être transformé en \"PAL\"", " sous ARC/INFO par la commande \"build\"");
    } else if (!e.e_table_des_polygones_presente) {
        composer(e.t_message, "%s%s", "fichier de type impossible à déterminer :\n", "   il n'y a pas de \"PAL\".");
    } else {
        composer(e.t_message, "%s%s", "fichier de type impossible à déterminer :\n",
                 "   pas de \".AAT\" ni de \".PAT\".");
    }
    erreur_traitement(e, e.t_message);
}

}  // namespace

void analyse_du_fichier_arc_info(t_etat &e) {
    preliminaire_a_l_analyse(e);
    determination_type_de_fichier(e);
    tests_de_conversion_du_fichier(e);
    recuperation_attributs_labels(e);
    FSEEK(e, e.s_arc_info, 0);
}

void determination_type_de_fichier(t_etat &e) {
    affiche_pourcentage_analyse(e);
    e.i_type_reel_du_fichier = TYPE_INDETERMINE;
    lire_fichier_jusqu_a_trouver(e, "EXP");
    const char *p = e.t_ligne_lue;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') ++p;
    bool lu = false;
    long compression = lire_entier(p, 0, 1000, lu);
    if (!lu) erreur_traitement(e, "l'en-tête \"EXP\" du fichier ARC/INFO est illisible");
    if (compression != 0) erreur_traitement(e, "fichier ARC/INFO compressé. Impossible de continuer");
    teste_existence_des_arcs(e);
    if (e.i_type_reel_du_fichier == TYPE_POINTS) {
        analyse_couverture_de_points(e);
    } else {
        calcule_longueur_table_arcs(e);
        teste_presence_table_polygones(e);
        if (e.e_table_des_polygones_presente) trouve_long_table_a_partir_de(e, "PAL");
        analyse_des_tables_info(e);
    }
    POURCENTAGE(e, 100, true);  // the final value, written whatever is shown
    if (e.sortie->e_etat_affiche()) FPRINTF_STDOUT(e, "   ");
    e.sortie->fin_de_phase();
}

void tests_de_conversion_du_fichier(t_etat &e) {
    int option = e.i_option;
    switch (e.i_type_reel_du_fichier) {
    case TYPE_POLYGONES:
        LIGNE_DE_RAPPORT(e, "polygones");
        if (option == OPTION_LIGNES) {
            erreur_traitement(e, "pas de conversion en lignes permise. Utilisez l'option \"a\"");
        }
        if (option == OPTION_ARCS_FERMES) {
            LIGNE_DE_RAPPORT(e, "   -> conversion des polygones en arcs fermés");
            e.i_type_voulu_de_fichier = TYPE_ARCS_FERMES;
        } else {
            e.i_type_voulu_de_fichier = TYPE_POLYGONES;
        }
        FSEEK(e, e.s_arc_info, e.l_pos_table_labels_polygones);
        break;
    case TYPE_LIGNES:
        LIGNE_DE_RAPPORT(e, "lignes");
        if (option == OPTION_ARCS_FERMES) erreur_traitement(e, "pas de conversion en arcs fermés permise");
        if (option == OPTION_LIGNES) {
            LIGNE_DE_RAPPORT(e, "   ( il était inutile de demander la conversion en lignes )");
        }
        e.i_type_voulu_de_fichier = TYPE_LIGNES;
        FSEEK(e, e.s_arc_info, e.l_pos_table_labels_lignes);
        break;
    case TYPE_LIGNES_ET_POLYGONES:
        LIGNE_DE_RAPPORT(e, "lignes et polygones");
        if (option == OPTION_ARCS_FERMES) {
            LIGNE_DE_RAPPORT(e, "   -> conversion des polygones en arcs fermés");
            e.i_type_voulu_de_fichier = TYPE_ARCS_FERMES;
            FSEEK(e, e.s_arc_info, e.l_pos_table_labels_polygones);
        } else if (option == OPTION_LIGNES) {
            LIGNE_DE_RAPPORT(e, "   -> conversion en lignes");
            e.i_type_voulu_de_fichier = TYPE_LIGNES;
            FSEEK(e, e.s_arc_info, e.l_pos_table_labels_lignes);
        } else {
            if (option == OPTION_AUCUNE) LIGNE_DE_RAPPORT(e, "   ( conversion en polygones par défaut )");
            e.i_type_voulu_de_fichier = TYPE_POLYGONES;
            FSEEK(e, e.s_arc_info, e.l_pos_table_labels_polygones);
        }
        break;
    case TYPE_POINTS:
        LIGNE_DE_RAPPORT(e, "points");
        if (option == OPTION_ARCS_FERMES) erreur_traitement(e, "pas de conversion en arcs fermés permise.");
        if (option == OPTION_LIGNES) erreur_traitement(e, "pas de conversion en lignes permise.");
        e.i_type_voulu_de_fichier = TYPE_POINTS;
        break;
    case TYPE_INDETERMINE:
        type_indetermine(e);
    default:
        erreur_au_niveau(e, 1);
    }
    if (!e.e_degres_decimaux) remarque(e, "fichier en coordonnées tablettes");
}

void erreur_au_niveau(t_etat &e, int niveau) {
    composer(e.t_message, "type de fichier indéfini ( niveau %d )", niveau);
    erreur_traitement(e, e.t_message);
}
