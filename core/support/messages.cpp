// The four kinds of message, the user stop and the clean exit. Every way out
// of a run that is not its normal end passes through sortie_propre, which
// only unwinds: the protected call at the top of the run (executer_protege)
// runs `nettoyer`, which says nothing, and answers status 1.
#include <cstdarg>
#include <cstring>

#include "support/messages.h"
#include "support/enveloppes.h"
#include "support/plateforme.h"
#include "support/sortie.h"

const char *const TEXTE_ARRET_UTILISATEUR = "\nArrêt du programme par l'utilisateur\n";

namespace {

// The text is composed (cut at 245 bytes), then framed (cut again).
void encadrer(t_contexte &e, t_genre genre, const char *cadre, const char *format, va_list args) {
    char texte[TAILLE_MESSAGE];
    composer_va(texte, format, args);
    char tampon[TAILLE_MESSAGE];
    composer(tampon, cadre, texte);
    if (!e.sortie->message(genre, tampon, texte)) {
        // The write guard of the standard output: its own text, then the exit.
        FPRINTF_STDOUT(e, tampon);
    }
}

}  // namespace

void remarque(t_contexte &e, const char *format, ...) {
    va_list args;
    va_start(args, format);
    encadrer(e, t_genre::REMARQUE, "\nRemarque : %s\n", format, args);
    va_end(args);
}

void avertissement(t_contexte &e, const char *format, ...) {
    va_list args;
    va_start(args, format);
    encadrer(e, t_genre::AVERTISSEMENT, "\nAttention : %s\n", format, args);
    va_end(args);
}

void erreur_systeme(t_contexte &e, const char *format, ...) {
    va_list args;
    va_start(args, format);
    encadrer(e, t_genre::ERREUR_SYSTEME, "\nErreur système : %s impossible\n", format, args);
    va_end(args);
    sortie_propre(e);
}

void erreur_traitement(t_contexte &e, const char *format, ...) {
    va_list args;
    va_start(args, format);
    encadrer(e, t_genre::ERREUR_TRAITEMENT, "\nErreur de traitement : %s\n", format, args);
    va_end(args);
    sortie_propre(e);
}

// The wanted type reached a branch that no type takes: the level says where.
void erreur_au_niveau(t_contexte &e, int niveau) {
    erreur_traitement(e, "type de fichier indéfini ( niveau %d )", niveau);
}

void sortie_propre(t_contexte &) { throw t_fin_de_course{1}; }

// Takes the clean exit when a user stop is pending. Called by every guarded
// operation; the signal handler itself only records the stop.
void prendre_l_arret_en_attente(t_contexte &e) {
    if (!g_arret_demande) return;
    g_arret_demande = 0;
    e.sortie->texte(TEXTE_ARRET_UTILISATEUR);
    sortie_propre(e);
}
