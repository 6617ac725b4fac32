// The conversion state: the one record of named fields that every core
// operation reads and writes during a conversion. A run creates it zeroed,
// hands it to every operation as first argument, and drops it at the end.
// Positions and sizes are 64-bit byte offsets (2 bytes per line end in the
// files the core writes); small codes and counts are plain ints.
#pragma once

#include <cstdint>

#include "support/flux.h"
#include "support/textes.h"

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

// The state of a run, split by role. Each group says who writes it and for
// how long it holds; a function takes the groups it uses (the support layer
// only the context, the writers the coverage as const).

// The context: given by the program before the run (the output, the code
// page of the column-name set), completed by the run's start (where the
// free space is measured); the whole run long. The user stop is the
// platform's flag, g_arret_demande, honoured by every guarded operation.
struct t_contexte {
    t_sortie *sortie = nullptr;  // what the run talks to: console, window or recorder (not owned)
    t_jeu_remplacement jeu_remplacement = JEU_CP850;
    // Where a failed write looks for free space: a file beside which the
    // run writes (the input once named; nullptr: the current directory),
    // and the drive of the work files (0 = A).
    const char *t_lieu_des_fichiers = nullptr;
    int i_disque_de_travail = 0;
    bool e_anniversaire = false;  // the greeting was shown: the farewell follows
};

// The options: written by the argument check alone, then only read.
struct t_options {
    const char *t_ptr_argv_1 = nullptr;  // the input path as given (not owned); argv[1] unless long options precede it
    int i_longueur_argv_1 = 0;           // its length, bounded to 1000000
    int i_option = OPTION_AUCUNE;        // the forced type or the report: OPTION_INFORMATION, _ARCS_FERMES, _LIGNES
    int i_option_2 = OPTION_AUCUNE;      // the reduction: OPTION_REDUCTION (r) or OPTION_AUCUNE
    bool e_option_projection = false;    // --projection: the CoordSys of the PRJ section
    bool e_option_double = false;        // --double: double-precision exports converted
    bool e_option_compresse = false;     // --compresse: compressed exports read through the decoder
    bool e_option_sans_table = false;    // --sans-table: lines without .AAT, points without .PAT converted
};

// A file that the run creates: its full name (allocated by `debut`, freed by
// `nettoyer`), its stream (nullptr once closed) and whether a failed run removes
// it (every file the run has created, until the run ends well: an output
// until it is put in place, a work file until it is removed). An output is
// written under a name of the run's own (t_nom_ecrit, beside t_nom), put in
// place of t_nom once both outputs are complete; a work file is written
// under t_nom itself.
struct t_fichier_cree {
    char *t_nom = nullptr;
    char *t_nom_ecrit = nullptr;
    t_flux *s_flux = nullptr;
    bool e_a_effacer = false;
    // The name of the file the run writes.
    const char *nom_ecrit() const { return t_nom_ecrit != nullptr ? t_nom_ecrit : t_nom; }
};

// The files: named and opened by `debut` (the work files by the work-file
// phase as well), closed by `fin` (reporting) or else by `nettoyer`, freed
// by `nettoyer`.
struct t_fichiers {
    char *t_nom_de_base = nullptr;       // the input's name up to its first dot
    char *t_fichier_arc_info = nullptr;  // the input's name as given; its stream is the E00 reader's
    int64_t l_taille_fichier_arc_info = 0;
    t_fichier_cree map_info;  // the MIF output
    t_fichier_cree mid_info;  // the MID output
    t_fichier_cree arcs_tmp;  // the work file of the points
    t_fichier_cree idx_arcs;  // the work file of the arc index
    unsigned i_numero_temporaire = 0;  // the last work-file number tried
    // A second reader of the E00 polygon section, for the MID rows of the
    // closed-arc conversion (one row per ring written); the MID phase only.
    t_flux *s_anneaux = nullptr;
    t_source_compressee *s_source_anneaux = nullptr;  // its source under --compresse (owned)
    // What the work-file phase left in the work files, read by the MIF
    // writers: the arcs copied and the lengths of the head texts.
    int64_t l_nb_arcs = 0;
    int i_longueur_msg_arcs_tmp = 0;
    int i_longueur_msg_idx_arcs = 0;
};

// The E00 reader: the input stream (opened by `debut`, read as E00 lines,
// closed by `fin` or else by `nettoyer`) and the last line read from it
// (allocated by `debut`, freed by `nettoyer`).
struct t_lecteur_e00 {
    t_flux *s_arc_info = nullptr;
    char *t_ligne_lue = nullptr;
    // --compresse: the input's lines come through the decoder of compressed
    // text (its content is compressed, whatever its header says), from a
    // source of its own (owned; deleted once the stream is closed); the
    // size of the decoded file, known after the analysis.
    bool e_lu_compresse = false;
    t_source_compressee *s_source_arc_info = nullptr;
    int64_t l_taille_decodee = 0;
};

// The counts of the MIF phase's end-of-run reports, set to zero where the
// phase starts.
struct t_comptes {
    int64_t l_nb_erreurs_possibles = 0;  // open rings and broken junctions
    int64_t l_nb_arcs_trop_gros = 0;     // objects over the point limit
};

// Everything of a run but the coverage: what every phase may change.
struct t_session : t_contexte, t_options, t_fichiers, t_lecteur_e00, t_comptes {};

// The coverage: what the analysis found, written by the reading layer
// alone, then given const to the writers.
struct t_couverture {
    int i_type_reel_du_fichier = 0;
    int i_type_voulu_de_fichier = 0;
    int64_t l_pos_debut_table_arcs = 0;
    int64_t l_pos_fin_table_arcs = 0;
    int64_t l_pos_debut_table_poly = 0;  // the PAL section, or LAB for a point coverage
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
    // `nettoyer`), the items used and defined past the bookkeeping ones, and its
    // records.
    int64_t l_pos_noms_des_attributs = 0;
    int64_t l_pos_debut_donnees_label = 0;
    int *i_longueur_attribut_arc_info = nullptr;
    unsigned char *b_attribut_arc_info = nullptr;
    int i_nb_attributs_utilises = 0;
    int i_nb_attributs_reels = 0;
    int64_t l_nb_labels = 0;  // the records of the attribute table (.PAT, or .AAT for lines)
};

// The state of one run: the program creates it zeroed, sets its context
// and hands it to executer_conversion.
struct t_etat : t_session, t_couverture {};
