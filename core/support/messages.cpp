// The four kinds of message: composed, cut, framed, shown; the two errors
// then take the clean exit.
#include <cstdarg>
#include <cstring>

#include "support/messages.h"
#include "support/arret.h"
#include "support/ecran.h"
#include "support/sortie.h"
#include "support/textes.h"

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
