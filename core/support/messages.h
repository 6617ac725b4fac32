// The four kinds of message. A processing or system error shows its framed
// text, then takes the clean exit (support/arret), which unwinds to the top
// of the run as a t_fin_de_course.
#pragma once

#include "support/arret.h"
#include "support/etat.h"
#include "support/textes.h"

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
