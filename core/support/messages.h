// The four kinds of message, the user stop and the clean exit of a run.
// A processing or system error shows its framed text, then takes the clean
// exit, which unwinds to the top of the run as a t_fin_de_course.
#pragma once

#include "support/etat.h"

// Thrown by the clean exit, which does nothing else; executer_protege
// catches it, runs `nettoyer` and returns its status (always 1).
struct t_fin_de_course {
    int statut;
};

// The printf format check of the compiler, where it has one.
#ifdef __GNUC__
#define KERDAN_FORMAT(f, v) __attribute__((format(printf, f, v)))
#else
#define KERDAN_FORMAT(f, v)
#endif

// The four messages take a printf format and its values: the text is
// composed and cut at 245 bytes, then framed; the two errors then take the
// clean exit.
void remarque(t_contexte &e, const char *format, ...) KERDAN_FORMAT(2, 3);
void avertissement(t_contexte &e, const char *format, ...) KERDAN_FORMAT(2, 3);
[[noreturn]] void erreur_systeme(t_contexte &e, const char *format, ...) KERDAN_FORMAT(2, 3);
[[noreturn]] void erreur_traitement(t_contexte &e, const char *format, ...) KERDAN_FORMAT(2, 3);
// The processing error of a wanted type that no branch takes; the level
// names the place.
[[noreturn]] void erreur_au_niveau(t_contexte &e, int niveau);
// The clean exit: throws t_fin_de_course{1}, nothing else (no text, no
// cleanup; executer_protege does that).
[[noreturn]] void sortie_propre(t_contexte &e);
// Takes the clean exit when a user stop is pending (the guarded wrappers
// call it).
void prendre_l_arret_en_attente(t_contexte &e);
