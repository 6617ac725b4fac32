// The clean exit and the user stop. Every way out of a run that is not its
// normal end passes through sortie_propre, which only unwinds: the protected
// call at the top of the run (executer_protege) catches it, runs `nettoyer`,
// which says nothing, and answers status 1.
#include "support/arret.h"
#include "support/sortie.h"

const char *const TEXTE_ARRET_UTILISATEUR = "\nArrêt du programme par l'utilisateur\n";

void sortie_propre(t_contexte &) { throw t_fin_de_course{1}; }

// Takes the clean exit when a user stop is pending. Called by every guarded
// operation; the signal handler itself only records the stop.
void prendre_l_arret_en_attente(t_contexte &e) {
    if (!g_arret_demande) return;
    g_arret_demande = 0;
    e.sortie->texte(TEXTE_ARRET_UTILISATEUR);
    sortie_propre(e);
}
