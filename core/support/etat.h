// The conversion state: the one record of named fields that every core
// operation reads and writes during a conversion. A run creates it zeroed,
// hands it to every operation as first argument, and drops it at the end.
// Positions and sizes are 64-bit byte offsets (2 bytes per line end in the
// files the core writes); small codes and counts are plain ints.
#pragma once

#include <cstdint>

#include "support/flux.h"

class t_sortie;
class t_source_compressee;

// Type codes of the coverage (found and wanted).
enum : int {
    TYPE_INDETERMINE = -1,
    TYPE_POLYGONES = 1,
    TYPE_LIGNES = 2,
    TYPE_LIGNES_ET_POLYGONES = 3,
    TYPE_POINTS = 4,
    TYPE_ARCS_FERMES = 6,
};

// Option codes.
enum : int {
    OPTION_AUCUNE = 0,
    OPTION_INFORMATION = 5,  // ?
    OPTION_ARCS_FERMES = 6,  // a
    OPTION_LIGNES = 7,       // l
    OPTION_REDUCTION = 8,    // r (second code)
};

constexpr int TAILLE_MESSAGE = 246;  // 245 characters and the zero
constexpr int TAILLE_LIGNE_LUE = 82;  // 80 characters, line end, zero (E00 lines are read 80 wide)
// A point's text: x then y, 14 characters each in single precision, 21 in
// double precision; the buffers hold the longer one and the zero.
constexpr int LONGUEUR_POINT_SIMPLE = 28;
constexpr int LONGUEUR_POINT_DOUBLE = 42;
constexpr int TAILLE_POINT = LONGUEUR_POINT_DOUBLE + 1;
constexpr int TAILLE_PROJECTION = 256;  // the clause of a CoordSys line and the zero

// The bytes of the column-name replacement set that depend on the code page
// in which the program reads its input: superscript two, pound, micro, section.
struct t_jeu_remplacement {
    unsigned char exposant_deux, livre, micro, paragraphe;
};
constexpr t_jeu_remplacement JEU_CP850 = {0xFD, 0x9C, 0xE6, 0x15};
constexpr t_jeu_remplacement JEU_CP1252 = {0xB2, 0xA3, 0xB5, 0xA7};

// The fields are grouped by who sets them and for how long they hold.
struct t_etat {
    // ---- Given by the program before the run; never changed by the core.
    t_sortie *sortie = nullptr;  // what the run talks to: console, window or recorder (not owned)
    t_jeu_remplacement jeu_remplacement = JEU_CP850;

    // ---- The command line, read by the argument check.
    const char *t_ptr_argv_1 = nullptr;  // the input path as given (not owned)
    int i_longueur_argv_1 = 0;
    int i_option = 0;
    int i_option_2 = 0;
    bool e_option_projection = false;  // --projection: the CoordSys of the PRJ section
    bool e_option_double = false;      // --double: double-precision exports converted
    bool e_option_compresse = false;   // --compresse: compressed exports read through the decoder
    bool e_option_sans_table = false;  // --sans-table: lines without .AAT, points without .PAT converted
    bool e_anniversaire = false;  // the greeting was shown: the farewell follows

    // ---- Buffers allocated by `debut`, freed by `fin`.
    char *t_ligne_lue = nullptr;  // the last line read from an E00 stream
    char *t_nom_de_base = nullptr;
    char *t_fichier_arc_info = nullptr;
    char *t_fichier_map_info = nullptr;
    char *t_fichier_mid = nullptr;
    char *t_fichier_arcs_temporaires = nullptr;
    char *t_fichier_index_arcs_tempo = nullptr;
    unsigned i_numero_temporaire = 0;  // the last work-file number tried

    // ---- Streams: opened by `debut` (the input and both outputs) and by the
    // work-file phase, closed by `fin` (nullptr once closed).
    t_flux *s_arc_info = nullptr;
    t_flux *s_map_info = nullptr;
    t_flux *s_mid_info = nullptr;
    t_flux *s_arcs_tmp = nullptr;
    t_flux *s_idx_arcs = nullptr;
    // A second reader of the E00 polygon section, for the MID rows of the
    // closed-arc conversion (one row per ring written); the MID phase only.
    t_flux *s_anneaux = nullptr;
    // --compresse: the input's lines come through the decoder of compressed
    // text (its content is compressed, whatever its header says), one
    // source for each reader of the input (owned; deleted once the reader
    // is closed); the size of the decoded file, known after the analysis.
    bool e_lu_compresse = false;
    t_source_compressee *s_source_arc_info = nullptr;
    t_source_compressee *s_source_anneaux = nullptr;
    int64_t l_taille_decodee = 0;
    int i_disque_de_travail = 0;  // the drive of the work files
    int64_t l_taille_fichier_arc_info = 0;

    // ---- Found by the analysis, read by the writers.
    int i_type_reel_du_fichier = 0;
    int i_type_voulu_de_fichier = 0;
    int64_t l_pos_debut_table_arcs = 0;
    int64_t l_pos_fin_table_arcs = 0;
    int64_t l_pos_debut_table_poly = 0;
    int64_t l_pos_fin_table_poly = 0;
    int64_t l_pos_table_labels_polygones = 0;
    int64_t l_pos_table_labels_lignes = 0;
    int64_t l_pos_coordonnees_tablettes = 0;
    // The records that the analysis counted in the arc section and in the
    // polygon (universe included) or label section; -1 when not counted.
    int64_t l_nb_arcs_comptes = -1;
    int64_t l_nb_enregistrements_poly = -1;
    bool e_degres_decimaux = false;
    bool e_coordonnees_tablettes_en_km = false;
    bool e_table_des_polygones_presente = false;
    bool e_table_PFF_presente = false;
    bool e_table_des_bords_lue = false;
    bool e_drapeau_contredit = false;  // --compresse: the header's flag says the other form
    // --sans-table: the coverage has no attribute table for its objects;
    // the MID rows are their user IDs, in the column named after the
    // coverage (the prefix of its INFO tables, else the export path's base
    // name).
    bool e_sans_table = false;
    char t_nom_de_couverture[TAILLE_LIGNE_LUE] = {};
    // --projection: where the PRJ section's header line starts (-1: none
    // seen), and the clause that follows "CoordSys Earth Projection " in the
    // MIF header (empty: the written coordinate system line stays).
    int64_t l_pos_section_prj = -1;
    char t_projection[TAILLE_PROJECTION] = {};

    // The precision of each section read (double precision only under
    // --double): the characters of one point of the section the MIF
    // points come from (ARC, or LAB for a point coverage), a polygon header
    // on two lines and a line of zeros after the end record (PAL 3), a label
    // record on three lines (LAB 3), the reals of the INFO part 14 or 24
    // characters by byte size (IFO 3), with then the characters of the
    // bookkeeping values that open each attribute record.
    int i_longueur_point = LONGUEUR_POINT_SIMPLE;
    bool e_arcs_en_double = false;
    bool e_polygones_en_double = false;
    bool e_labels_en_double = false;
    bool e_info_en_double = false;
    int i_largeur_comptables = 0;
    // The attribute table whose records become the MID rows: its items
    // (one element per item definition, allocated by the analysis, freed by
    // `fin`), the items used and defined past the bookkeeping ones, and its
    // records.
    int64_t l_pos_noms_des_attributs = 0;
    int64_t l_pos_debut_donnees_label = 0;
    int *i_longueur_attribut_arc_info = nullptr;
    unsigned char *b_attribut_arc_info = nullptr;
    int i_nb_attributs_utilises = 0;
    int i_nb_attributs_reels = 0;
    int64_t l_nb_labels = 0;
    // The analysis reader alone: the span of input positions over which its
    // running value stays the one last given; a line read inside it needs
    // no new value.
    int64_t l_analyse_seuil_bas = 0;
    int64_t l_analyse_seuil_haut = 0;

    // ---- The work-file phase: the arcs copied, the last point written,
    // the lengths of the head texts, read by the MIF writers.
    int64_t l_nb_arcs = 0;
    char t_point_precedent[TAILLE_POINT] = {};
    int i_longueur_msg_arcs_tmp = 0;
    int i_longueur_msg_idx_arcs = 0;

    // ---- Counted by the writers for their reports.
    int64_t l_nb_erreurs_possibles = 0;  // open rings and broken junctions (MIF)
    int64_t l_nb_arcs_trop_gros = 0;     // objects over the point limit (MIF)
    int64_t l_nb_virgules_ou_guillemets = 0;  // values quoted (MID)

    // ---- Clean exit bookkeeping. The files this run created that the end
    // of the run removes: the outputs until every file of the run is open (a
    // clean exit before that leaves the folder as it was), the work files
    // until they are removed.
    bool e_map_info_a_effacer = false;
    bool e_mid_a_effacer = false;
    bool e_arcs_tmp_a_effacer = false;
    bool e_idx_arcs_a_effacer = false;
    bool e_allocations_faites = false;
};
