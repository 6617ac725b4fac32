// The arc work files: every arc's points copied out of the E00 arc section
// into the coordinates file and the index file, each opened by its head
// texts.
#pragma once

#include "support/etat.h"

// The work-file phase: from the ARC section of s_arc_info, each arc's
// points, checked, into s_arcs_tmp and one index record an arc into
// s_idx_arcs (both opened by ouvrir_fichiers), both then written out;
// l_nb_arcs counts the arcs. A bad point or count is a processing error.
void creation_fichiers_de_travail(t_session &e, const t_couverture &cv);
// Writes the head texts to s_arcs_tmp and s_idx_arcs, in code page 850, and
// keeps their byte lengths on disk in i_longueur_msg_arcs_tmp and
// i_longueur_msg_idx_arcs (called here and by the unit tests).
void messages_dans_fichiers_travail(t_session &e);
// The head texts of the two work files.
inline constexpr const char *TEXTES_TETE_ARCS[2] = {
    "Si vous arrivez à comprendre quelque chose, prévenez-moi.",
    "J'ai moi-même du mal à savoir ce que j'ai fait.",
};
inline constexpr const char *TEXTE_TETE_INDEX = "Alors, on espionne ?";
