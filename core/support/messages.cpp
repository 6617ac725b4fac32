// The four kinds of message, the user stop and the clean exit. Every way out
// of a run that is not its normal end passes through sortie_propre: `fin` in
// its silent mode, once, then the unwinding to the top of the run, status 1.
#include <cstring>

#include "support/messages.h"
#include "support/enveloppes.h"
#include "support/plateforme.h"
#include "support/sortie.h"
// The one call upward: the clean exit runs `fin` of the phase driver.
#include "conduite/phases.h"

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

// The wanted type reached a branch that no type takes: the level says where.
void erreur_au_niveau(t_etat &e, int niveau) {
    composer(e.t_message, "type de fichier indéfini ( niveau %d )", niveau);
    erreur_traitement(e, e.t_message);
}

void sortie_propre(t_etat &e) {
    if (!e.e_sortie_propre_en_cours) {
        e.e_sortie_propre_en_cours = true;
        fin(e, false);
    }
    e.sortie->vider();
    throw t_fin_de_course{1};
}

// Takes the clean exit when a user stop is pending. Called by every guarded
// operation; the signal handler itself only records the stop.
void i_test_du_control_break(t_etat &e) {
    if (!g_arret_demande || e.e_sortie_propre_en_cours) return;
    g_arret_demande = 0;
    e.e_sortie_propre_en_cours = true;  // no second stop once this one runs
    e.sortie->texte(TEXTE_ARRET_UTILISATEUR);
    fin(e, false);
    e.sortie->vider();
    throw t_fin_de_course{1};
}
