// The guarded wrappers of the files. A wrapper succeeds, or reports the
// failure in the core's words and takes the clean exit; every wrapper that
// may report is also a point where a pending user stop is honoured.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/arret.h"
#include "support/etat.h"
#include "support/flux.h"

// Writes the text (its first longueur bytes, one character) to flux, each
// "\n" as CR LF; answers the bytes given. A failed write is the full disk
// (processing error) or a system error naming the text.
int FPRINTF(t_contexte &e, t_flux *flux, const char *texte);
int FPRINTF_CARACTERE(t_contexte &e, t_flux *flux, char c);
int FPRINTF_N(t_contexte &e, t_flux *flux, const char *texte, size_t longueur);
// Writes n bytes that hold no "\n" as they stand; a failure is reported as
// FPRINTF_CARACTERE reports it for the byte where the write stopped (the MID
// values, written a value at a time as their characters would have been).
void FPRINTF_OCTETS(t_contexte &e, t_flux *flux, const char *octets, size_t n);
// Writes one line put together whole, n bytes ending with CR LF, as they
// stand; a failure is reported as FPRINTF_N reports that line in text form.
// Inline: the writers call it once for every point.
[[noreturn]] void ligne_non_ecrite(t_contexte &e, const char *ligne, size_t n);
inline void FPRINTF_LIGNE(t_contexte &e, t_flux *flux, const char *ligne, size_t n) {
    if (g_arret_demande) prendre_l_arret_en_attente(e);
    if (!flux->ecrire_octets(ligne, n)) ligne_non_ecrite(e, ligne, n);
}
// Opens nom into *flux (the caller owns it; FCLOSE frees it). Modes: "r"
// reads; "w+t" creates or empties; "w+xt" creates a new file only; "w+xs"
// the same, with the pages of an output. A failure answers
// false with *flux nullptr, or is a system error when rapport.
bool e_FOPEN(t_contexte &e, t_flux **flux, const char *nom, const char *mode, bool rapport);
// Reads one line of at most n characters (fewer past 80) into tampon, its
// "\n" kept; nothing read is a warning. Answers whether the end was reached.
bool e_FGETS(t_contexte &e, char *tampon, int n, t_flux *flux);  // called here and by the unit tests
// e_FGETS past the empty lines; marque receives the end mark of the last read.
void lire_sauf_eol(t_contexte &e, char *tampon, int n, t_flux *flux, bool &marque);
// The same, the end of the file refused (processing error).
void lire_sauf_eol_et_test_eof(t_contexte &e, char *tampon, int n, t_flux *flux);
// A record of a work file, n characters then, when avec_fin, its line end:
// taken as raw bytes when they are the record as written (no line end in
// the n characters, CR LF after them), else by lire_sauf_eol_et_test_eof,
// with its warnings and its refusal of the end of the file. tampon receives
// what the line reader gives (the line end as "\n"); it holds n + 3 bytes.
void lire_enregistrement(t_contexte &e, char *tampon, int n, bool avec_fin, t_flux *flux);
// Closes and frees *flux, which becomes nullptr (nothing when it already
// is): what the buffer holds is written first, a failure being a failed
// write; a failed closing is a warning.
void FCLOSE(t_contexte &e, t_flux **flux);
// The same, silent: no stop honoured, nothing said whatever fails.
void fermer_sans_rapport(t_flux **flux) noexcept;
// Removes the file; a failure is a warning.
void REMOVE(t_contexte &e, const char *nom);
// Writes what the buffer of flux holds; a failure is a failed write.
void FFLUSH(t_contexte &e, t_flux *flux);
// Moves flux to the position (0 for a negative one; the stream refuses only
// a negative position, so the move cannot fail). Honours no user stop.
void FSEEK(t_contexte &e, t_flux *flux, int64_t position);
// Opens nom for reading into *flux; a failure is a system error. (The name
// stays from the days it opened the outputs too; it opens the input only.)
void ouvrir_fichier_test_ecriture(t_contexte &e, t_flux **flux, const char *nom);
// The size of the file in bytes; the position of flux is left as it was.
int64_t l_taille_fichier_flux(t_flux *flux);
// Free bytes on the drive (0 = A) for files beside e.t_lieu_des_fichiers (else
// the current directory); a system that cannot tell is a system error.
int64_t l_place_disque_libre(t_contexte &e, int disque);

// Where flux stands between debut and fin, in percent from 0 to 100 (100
// when fin is not past debut).
int i_pourcentage_traitement_fich(t_flux *flux, int64_t debut, int64_t fin);
// The same for a position.
int i_pourcentage_de(int64_t position, int64_t debut, int64_t fin);
