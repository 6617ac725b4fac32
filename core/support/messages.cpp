// The four kinds of message, the user stop and the clean exit. Every way out
// of a run that is not its normal end passes through sortie_propre, which
// only unwinds: the protected call at the top of the run (executer_protege)
// runs `fin` in its silent mode, once, and answers status 1.
#include <cstring>

#include "noyau.h"
#include "plateforme.h"

const char *const TEXTE_ARRET_UTILISATEUR = "\nArrêt du programme par l'utilisateur\n";

namespace {

void encadrer(t_etat &e, t_genre genre, const char *cadre, const char *texte) {
    char local[TAILLE_MESSAGE];
    // The frame goes into t_erreur once it exists; before that (a failed
    // allocation of the buffers themselves) into a buffer of the same size.
    char *tampon = e.t_erreur ? e.t_erreur : local;
    composer(tampon, cadre, texte);
    if (!e.sortie->message(genre, tampon, texte)) {
        // The write guard of the standard output: its own text, then the exit.
        FPRINTF_STDOUT(e, tampon);
    }
}

}  // namespace

void remarque(t_etat &e, const char *texte) { encadrer(e, t_genre::REMARQUE, "\nRemarque : %s\n", texte); }

void avertissement(t_etat &e, const char *texte) {
    encadrer(e, t_genre::AVERTISSEMENT, "\nAttention : %s\n", texte);
}

void erreur_systeme(t_etat &e, const char *texte) {
    encadrer(e, t_genre::ERREUR_SYSTEME, "\nErreur système : %s impossible\n", texte);
    sortie_propre(e);
}

void erreur_traitement(t_etat &e, const char *texte) {
    encadrer(e, t_genre::ERREUR_TRAITEMENT, "\nErreur de traitement : %s\n", texte);
    sortie_propre(e);
}

void sortie_propre(t_etat &) { throw t_fin_de_course{1}; }

// Takes the clean exit when a user stop is pending. Called by every guarded
// operation; the signal handler itself only records the stop.
void prendre_l_arret_en_attente(t_etat &e) {
    if (!g_arret_demande) return;
    g_arret_demande = 0;
    e.sortie->texte(TEXTE_ARRET_UTILISATEUR);
    sortie_propre(e);
}
