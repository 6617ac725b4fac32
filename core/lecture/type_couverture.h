// The whole analysis of the E00 file: the sections found and measured, the
// coverage type decided and printed, the conversion chosen from the type and
// the option, then the attribute items read; the input is left at its start.
#pragma once

#include <cstdint>

#include "support/etat.h"

void analyse_du_fichier_arc_info(t_etat &e);

// The most points MapInfo 2.0 shows in a region's ring, and in a polyline.
constexpr int64_t NB_POINTS_POLY_MAX = 4092;
constexpr int64_t NB_POINTS_ARCS_MAX = 8126;

// What a conversion into each wanted type writes and says, one description a
// type. A text left nullptr is one the type never uses.
enum t_ecrivain : int { ECRIVAIN_POLYGONES, ECRIVAIN_LIGNES, ECRIVAIN_POINTS };
struct t_type_voulu {
    int i_type;                      // TYPE_...
    float f_place_necessaire;        // free space wanted, in sizes of the input
    t_ecrivain ecrivain;             // the writer of its MIF objects
    const char *t_mot_region;        // opens a polygon: "Region " with its parts, "" when each ring stands alone
    const char *t_mot_pline;         // opens a run of points: "Pline ", "" for a ring of a region
    const char *t_format_nb_points;  // the point count in its 10-column field
    int64_t l_nb_points_max;         // the most points MapInfo 2.0 shows in one object
    const char *t_legende_nombre;    // the caption of the running count
    const char *t_legende_ouverts;   // the caption of the count of open rings
    const char *t_singulier;         // an object over the limit, one ...
    const char *t_pluriel;           // ... or more
    const char *t_table;             // the attribute table of its MID rows
    bool e_polygone_universel;       // the first record of the section (the universe polygon) gives no object
    bool e_un_objet_par_anneau;      // each ring an object (a Pline, or None) with a MID row of its own
    bool e_pourcentage_par_objet;    // the MIF phase's percentage counts objects (else the section's bytes)
    const char *t_reperage_ouverts;  // the first line of the advice on open rings
    const char *t_suite_option_r;    // what the advice on option r adds ("" nothing)
};
// The description of the wanted type; a type without one is refused with
// erreur_au_niveau(niveau).
const t_type_voulu &type_voulu(t_contexte &e, const t_couverture &cv, int niveau);
// A text of that description, refused the same way when the type has none.
const char *texte_voulu(t_contexte &e, const t_couverture &cv, const char *t_type_voulu::*texte, int niveau);
