// The screen: plain text through the run's output and the display
// operations that the phases call. Each succeeds, or shows the text again
// unguarded and takes the clean exit; each honours a pending stop.
#pragma once

#include <cstdint>

#include "support/etat.h"
#include "support/sortie.h"

// Writes the text (the integer in decimal) through e.sortie as it stands;
// answers its length. A failed write shows the text again unguarded and
// takes the clean exit.
int FPRINTF_STDOUT(t_contexte &e, const char *texte);
int FPRINTF_ENTIER_STDOUT(t_contexte &e, int n);  // called here and by the unit tests
// A phase caption (see t_sortie::legende); a failed write is reported as
// FPRINTF_STDOUT reports it. Every display wrapper honours a pending stop.
void LEGENDE(t_contexte &e, const char *console, const char *fenetre, int decalage = 0);
// The running percentage of the open phase (see t_sortie::pourcentage).
void POURCENTAGE(t_contexte &e, int valeur, bool toujours = false);
// A count of the MIF phase on its row (see t_sortie::compte).
void COMPTE(t_contexte &e, t_rang_de_compte rang, const char *legende, int64_t valeur);
// The caption of a phase that writes the file named after nom_de_base,
// with that extension; fin_console ends the console text.
void legende_avec_nom_de_base(t_contexte &e, const char *nom_de_base, const char *extension, const char *fin_console);
// A line of the analysis report (see t_sortie::ligne_de_rapport); written
// as FPRINTF_STDOUT text when the output has no form of its own.
void LIGNE_DE_RAPPORT(t_contexte &e, const char *texte);
// The nombre texts of lignes through FPRINTF_STDOUT, each followed by "\n".
void afficher_tableau_de_lignes(t_contexte &e, const char *const *lignes, int nombre);
