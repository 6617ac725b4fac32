// The whole analysis of the E00 file: compressed files refused, the sections
// found and measured, the coverage type decided and printed, the conversion
// chosen from the type and the option, then the attribute items read.
#include <cstring>

#include "lecture/type_couverture.h"
#include "lecture/attributs.h"
#include "lecture/compression.h"
#include "lecture/lecture_e00.h"
#include "lecture/projection.h"
#include "lecture/sans_table.h"
#include "lecture/sections.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void determination_type_de_fichier(t_etat &e);
// Picks the wanted type from the real type and the option, so it runs once
// determination_type_de_fichier has set the type and the table positions.
static void tests_de_conversion_du_fichier(t_etat &e);
static void rapporte_la_precision(t_etat &e);

namespace {

// Size handed to each read into t_ligne_lue, tied to the buffer's own size so that the two cannot
// drift apart.
constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;

// A points coverage has no arcs to measure: its objects are the labels, so the LAB section takes
// the place of ARC and PAL. The calls follow the order of the sections in the file, since each
// search only goes forward.
void analyse_couverture_de_points(t_etat &e, t_seuils_analyse &seuils) {
    trouve_long_table_a_partir_de(e, seuils, "LAB");
    lire_fichier_jusqu_a_trouver(e, "IFO", note_de_projection(e));
    // Must come straight after the search that stops on the IFO header, because the precision is
    // taken from the header line just read.
    e.e_info_en_double = e_section_en_double(e, "IFO");
    lire_jusqu_avant_le_mot_inclu(e, ".BND");
    // The search above stops before the .BND line. This read puts it in t_ligne_lue, where
    // lire_table_des_bords expects to find its header.
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info);
    noter_nom_de_la_table(e);
    lire_table_des_bords(e, seuils, ".BND");
    e_avant_la_table_des_points(e);
}

// Walks the INFO tables one header at a time and hands each to its reader, in whatever order the
// file holds them. The loop ends on the "EOI" line or through an error exit. Each branch must
// therefore move the stream past its table, or the same header would be read again.
void analyse_des_tables_info(t_etat &e, t_seuils_analyse &seuils) {
    lire_fichier_jusqu_a_trouver(e, "IFO", note_de_projection(e));
    e.e_info_en_double = e_section_en_double(e, "IFO");
    for (;;) {
        // Taken before the header is read, so that it marks the start of that line. The .AAT and
        // .PAT readers need it to record where their table begins.
        int64_t position = e.s_arc_info->position();
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info);
        // Points into t_ligne_lue and is no copy: once a table reader has run, it shows whatever
        // line was read last. It is tested only before that.
        const char *ligne = e.t_ligne_lue;
        if (std::strncmp(ligne, "EOI", 3) == 0) break;
        if (std::strstr(ligne, ".AAT")) {
            lire_table_des_lignes(e, seuils, position, ".AAT");
        } else if (std::strstr(ligne, ".BND")) {
            noter_nom_de_la_table(e);
            lire_table_des_bords(e, seuils, ".BND");
        } else if (std::strstr(ligne, ".LUT")) {
            lire_table_des_couleurs(e, seuils, ".LUT");
        } else if (e_nomme_la_table(ligne, ".PAT")) {
            // The coverage's own polygon table; a subclass table
            // (".PATLANDUSE") is passed over below, as unknown.
            lire_table_des_polygones(e, seuils, position, ".PAT");
        } else if (std::strstr(ligne, ".TIC")) {
            lire_table_des_points_de_calage(e, seuils, ".TIC");
        } else {
            // A table the analysis does not use: on to the next known one;
            // at the end of the file it is the closing "EOI" that is missing.
            lire_jusqu_avant_une_table(e, "EOI", 0);
        }
    }
    // Without bounds the coordinate system cannot be written.
    if (!e.e_table_des_bords_lue) arret_car_mot_introuvable(e, ".BND", 1);
}

// Ends the run with the most precise reason available. PFF is tested first because its message
// also tells the user how to cure the coverage; the last message is reached only when a PAL
// section was found but no table settled the type.
[[noreturn]] void type_indetermine(t_etat &e) {
    if (e.e_table_PFF_presente) {
        erreur_traitement(e, "%s%s%s", "la couverture n'est pas terminée !\n",
                          "   Le \"PFF\" doit être transformé en \"PAL\"", " sous ARC/INFO par la commande \"build\"");
    }
    if (!e.e_table_des_polygones_presente) {
        erreur_traitement(e, "%s%s", "fichier de type impossible à déterminer :\n", "   il n'y a pas de \"PAL\".");
    }
    erreur_traitement(e, "%s%s", "fichier de type impossible à déterminer :\n", "   pas de \".AAT\" ni de \".PAT\".");
}

}  // namespace

static void preliminaire_a_l_analyse(t_etat &e) {
    LEGENDE(e, "Analyse du fichier au format ARC/INFO :\n", "Analyse du fichier au format ARC/INFO :");
}

// The order matters: the type and positions are found first, then the conversion is chosen and the
// stream moved to the matching attribute table, and only then are the attribute items read.
// Without a table there are no items to read.
void analyse_du_fichier_arc_info(t_etat &e) {
    preliminaire_a_l_analyse(e);
    determination_type_de_fichier(e);
    tests_de_conversion_du_fichier(e);
    rapporte_la_precision(e);
    remarque_sans_table(e);
    if (!e.e_sans_table) recuperation_attributs_labels(e);
    mesurer_le_texte_decode(e);
    FSEEK(e, e.s_arc_info, 0);
}

static void determination_type_de_fichier(t_etat &e) {
    t_seuils_analyse seuils;  // this walk's own, dropped with it
    affiche_pourcentage_analyse(e, seuils);
    // The starting value stays if neither the sections nor the tables settle the type;
    // tests_de_conversion_du_fichier then refuses the file.
    e.i_type_reel_du_fichier = TYPE_INDETERMINE;
    lire_fichier_jusqu_a_trouver(e, "EXP", note_de_projection(e));
    // Steps over the first word to reach the compression number: with "EXP  0 NAME", p stops on
    // the blank after "EXP" and lire_entier reads 0.
    const char *p = e.t_ligne_lue;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') ++p;
    bool lu = false;
    long compression = lire_entier(p, 0, 1000, lu);
    if (!lu) erreur_traitement(e, "l'en-tête \"EXP\" du fichier ARC/INFO est illisible");
    teste_la_compression(e, compression);
    noter_nom_de_l_export(e);
    teste_existence_des_arcs(e);
    if (e.i_type_reel_du_fichier == TYPE_POINTS) {
        analyse_couverture_de_points(e, seuils);
    } else {
        calcule_longueur_table_arcs(e, seuils);
        teste_presence_table_polygones(e, seuils);
        // Measured before the INFO tables are read, since a .PAT adds polygons to the type only
        // when a PAL section was found.
        if (e.e_table_des_polygones_presente) trouve_long_table_a_partir_de(e, seuils, "PAL");
        analyse_des_tables_info(e, seuils);
        decider_lignes_sans_table(e);
    }
    POURCENTAGE(e, 100, true);  // the final value, written whatever is shown
    if (e.sortie->e_etat_affiche()) FPRINTF_STDOUT(e, "   ");
    e.sortie->fin_de_phase();
}

static void tests_de_conversion_du_fichier(t_etat &e) {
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
        // Shared by both outcomes: closed arcs take their attributes from the polygon table too.
        FSEEK(e, e.s_arc_info, e.l_pos_table_labels_polygones);
        break;
    case TYPE_LIGNES:
        LIGNE_DE_RAPPORT(e, "lignes");
        if (option == OPTION_ARCS_FERMES) erreur_traitement(e, "pas de conversion en arcs fermés permise");
        if (option == OPTION_LIGNES) {
            LIGNE_DE_RAPPORT(e, "   ( il était inutile de demander la conversion en lignes )");
        }
        e.i_type_voulu_de_fichier = TYPE_LIGNES;
        // Without a table there is no position to move to.
        if (!e.e_sans_table) FSEEK(e, e.s_arc_info, e.l_pos_table_labels_lignes);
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
            // Said only when no option was given; other options reaching this branch get polygons
            // without the remark.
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
        // Needs no break, as type_indetermine never returns.
        type_indetermine(e);
    default:
        erreur_au_niveau(e, 1);
    }
    projection_de_la_couverture(e);
    // Planar coordinates that the MIF says in NonEarth units, unless the
    // coverage's projection (--projection) puts them on the Earth.
    if (!e.e_degres_decimaux && e.t_projection[0] == '\0') remarque(e, "fichier en coordonnées tablettes");
    remarque_de_compression(e);
}

// Under --double, the analysis alone (option ?) says the precision of each
// section the conversion reads; conversions show what they show without it.
static void rapporte_la_precision(t_etat &e) {
    if (!e.e_option_double || e.i_option != OPTION_INFORMATION) return;
    auto mot = [](bool en_double) { return en_double ? "double" : "simple"; };
    if (e.i_type_reel_du_fichier == TYPE_POINTS) {
        remarque(e, "précision des sections : LAB %s, IFO %s", mot(e.e_labels_en_double), mot(e.e_info_en_double));
    } else if (e.e_table_des_polygones_presente) {
        remarque(e, "précision des sections : ARC %s, PAL %s, IFO %s", mot(e.e_arcs_en_double),
                 mot(e.e_polygones_en_double), mot(e.e_info_en_double));
    } else {
        remarque(e, "précision des sections : ARC %s, IFO %s", mot(e.e_arcs_en_double), mot(e.e_info_en_double));
    }
}

namespace {

const char *const REPERAGE_POLYGONES = "      Repérage des polygones ouverts sous ARC/INFO par les commandes :";
const char *const REPERAGE_ARCS_FERMES = "      Repérage des arcs fermés ouverts sous ARC/INFO par les commandes :";

// One row per wanted type, fields in the order of t_type_voulu. The count formats differ in
// alignment: 57 gives "  57" with "%4lld" and "57  " with "%-4lld".
const t_type_voulu TYPES_VOULUS[] = {
    {TYPE_POLYGONES, 3.0f, ECRIVAIN_POLYGONES, "Region ", "", "%4lld", NB_POINTS_POLY_MAX, "Nombre de polygones",
     "Nombre de polygones ouverts", "polygone", "polygones", ".PAT", true, false, false,
     REPERAGE_POLYGONES, "si le nombre de polygones inclus n'est pas trop grand\n"},
    {TYPE_LIGNES, 3.0f, ECRIVAIN_LIGNES, nullptr, "Pline ", "%-4lld", NB_POINTS_ARCS_MAX, "Nombre de lignes", nullptr,
     "arc simple", "arcs simples", ".AAT", false, false, true, REPERAGE_POLYGONES, ""},
    {TYPE_POINTS, 0.5f, ECRIVAIN_POINTS, nullptr, nullptr, nullptr, 0, "Nombre de points", nullptr, nullptr, nullptr,
     ".PAT", false, false, false, REPERAGE_POLYGONES, ""},
    {TYPE_ARCS_FERMES, 3.0f, ECRIVAIN_POLYGONES, "", "Pline ", "%-4lld", NB_POINTS_ARCS_MAX, "Nombre d'arcs fermés",
     "Nombre d'arcs fermés ouverts", "arc fermé", "arcs fermés", ".PAT", true, true, false,
     REPERAGE_ARCS_FERMES, ""},
};

}  // namespace

// The reference is to a constant static row, so callers may keep it.
const t_type_voulu &type_voulu(t_contexte &e, const t_couverture &cv, int niveau) {
    for (const t_type_voulu &t : TYPES_VOULUS) {
        if (t.i_type == cv.i_type_voulu_de_fichier) return t;
    }
    erreur_au_niveau(e, niveau);
}

// The member pointer selects the text: &t_type_voulu::t_table gives ".AAT" for lines. An empty
// text is a valid answer and is returned; only nullptr is refused, as with t_mot_region for lines.
const char *texte_voulu(t_contexte &e, const t_couverture &cv, const char *t_type_voulu::*texte, int niveau) {
    const char *t = type_voulu(e, cv, niveau).*texte;
    if (t == nullptr) erreur_au_niveau(e, niveau);
    return t;
}
