// The clean exit of a run and the user stop. The clean exit throws
// t_fin_de_course and does nothing else; a pending stop shows its text and
// takes it.
#pragma once

#include "support/etat.h"
#include "support/plateforme.h"

// Thrown by the clean exit, which does nothing else; executer_protege
// catches it, runs `nettoyer` and returns its status (always 1).
struct t_fin_de_course {
    int statut;
};

// The clean exit: throws t_fin_de_course{1}, nothing else (no text, no
// cleanup; executer_protege does that).
[[noreturn]] void sortie_propre(t_contexte &e);
// Takes the clean exit when a user stop is pending (the guarded wrappers
// call it).
void prendre_l_arret_en_attente(t_contexte &e);
// Takes the clean exit when the user asked to stop (g_arret_demande);
// inline, since it runs before every read and write.
inline void verifier_arret(t_contexte &e) {
    if (g_arret_demande) prendre_l_arret_en_attente(e);
}
