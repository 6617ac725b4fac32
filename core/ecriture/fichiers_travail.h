// The arc work files: every arc's points copied out of the E00 arc section
// into the coordinates file and the index file, each opened by its head
// texts.
#pragma once

#include "support/etat.h"

void creation_fichiers_de_travail(t_etat &e);
// Writes the head texts of both work files and keeps their byte lengths
// (called here and by the unit tests).
void messages_dans_fichiers_travail(t_etat &e);
// The head texts of the two work files.
inline constexpr const char *TEXTES_TETE_ARCS[2] = {
    "Si vous arrivez à comprendre quelque chose, prévenez-moi.",
    "J'ai moi-même du mal à savoir ce que j'ai fait.",
};
inline constexpr const char *TEXTE_TETE_INDEX = "Alors, on espionne ?";
