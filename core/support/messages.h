// The four kinds of message, the user stop and the clean exit of a run.
// A processing or system error shows its framed text, then takes the clean
// exit, which unwinds to the top of the run as a t_fin_de_course.
#pragma once

#include "support/etat.h"

// Thrown by the clean exit once `fin` has run; the top of the run returns
// its status (always 1).
struct t_fin_de_course {
    int statut;
};

void remarque(t_etat &e, const char *texte);
void avertissement(t_etat &e, const char *texte);
[[noreturn]] void erreur_systeme(t_etat &e, const char *texte);
[[noreturn]] void erreur_traitement(t_etat &e, const char *texte);
// The processing error of a wanted type that no branch takes; the level
// names the place.
[[noreturn]] void erreur_au_niveau(t_etat &e, int niveau);
[[noreturn]] void sortie_propre(t_etat &e);
// Takes the clean exit when a user stop is pending (the guarded wrappers
// call it).
void i_test_du_control_break(t_etat &e);
