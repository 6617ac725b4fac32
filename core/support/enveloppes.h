// Guarded wrappers of output, memory and files, the phase captions and the
// running percentage beside them, and the small helpers of the core. A
// wrapper succeeds, or reports the failure in the core's words and takes the
// clean exit; every wrapper is also a point where a pending user stop is
// honoured.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "support/entiers.h"
#include "support/etat.h"
#include "support/flux.h"
#include "support/messages.h"
#include "support/plateforme.h"
#include "support/sortie.h"

// Output: the standard output, the files, the captions and report lines.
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
// Writes the text (the integer in decimal) through e.sortie as it stands;
// answers its length. A failed write shows the text again unguarded and
// takes the clean exit.
int FPRINTF_STDOUT(t_contexte &e, const char *texte);
int FPRINTF_ENTIER_STDOUT(t_contexte &e, int n);  // called here and by the unit tests
// A phase caption (see t_sortie::legende); a failed write is reported as
// FPRINTF_STDOUT reports it. Every display wrapper honours a pending stop.
void LEGENDE(t_contexte &e, const char *console, const char *fenetre, int decalage = 0);
// The running percentage of the open phase (see t_sortie::pourcentage).
void POURCENTAGE(t_contexte &e, int valeur, bool toujours = false);
// A count of the MIF phase on its row (see t_sortie::compte).
void COMPTE(t_contexte &e, t_rang_de_compte rang, const char *legende, int64_t valeur);
// The caption of a phase that writes the file named after nom_de_base,
// with that extension; fin_console ends the console text.
void legende_avec_nom_de_base(t_contexte &e, const char *nom_de_base, const char *extension, const char *fin_console);
// A line of the analysis report (see t_sortie::ligne_de_rapport); written
// as FPRINTF_STDOUT text when the output has no form of its own.
void LIGNE_DE_RAPPORT(t_contexte &e, const char *texte);
// The nombre texts of lignes through FPRINTF_STDOUT, each followed by "\n".
void afficher_tableau_de_lignes(t_contexte &e, const char *const *lignes, int nombre);

// Memory: *texte (*octets, *entiers) receives a block of taille (n) zeroed
// elements that the caller frees with std::free; a failure is a system
// error. MALLOC_CHAINE refuses a size of 0 or less; the arrays take at least
// one element.
void MALLOC_CHAINE(t_contexte &e, char **texte, int64_t taille);
void MALLOC_OCTET(t_contexte &e, unsigned char **octets, int64_t n);
void MALLOC_ENTIER(t_contexte &e, int **entiers, int64_t n);

// Files.
// Opens nom into *flux (the caller owns it; FCLOSE frees it). Modes: "r"
// reads; "w+t" creates or empties; "w+xt" creates a new file only; "r+t"
// writes without emptying, creating the file when absent. A failure answers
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
// Moves flux to the position (0 for a negative one); failure: "fin de
// fichier atteinte". Honours no user stop.
void FSEEK(t_contexte &e, t_flux *flux, int64_t position);
// Opens nom for reading into *flux; a failure is a system error.
void ouvrir_fichier_test_ecriture(t_contexte &e, t_flux **flux, const char *nom);
// The overwrite question for an existing non-empty file; a no takes the
// clean exit. Nothing is opened for writing.
void demander_avant_d_effacer(t_contexte &e, const char *nom);
// The size of the file in bytes; the position of flux is left as it was.
int64_t l_taille_fichier_flux(t_flux *flux);
// Free bytes on the drive (0 = A) for files beside e.t_lieu_des_fichiers (else
// the current directory); a system that cannot tell is a system error.
int64_t l_place_disque_libre(t_contexte &e, int disque);

// Helpers.
// Composes into tampon (TAILLE_MESSAGE bytes), cut at 245 bytes, never
// inside a character.
void composer(char *tampon, const char *format, ...) KERDAN_FORMAT(2, 3);
void composer_va(char *tampon, const char *format, va_list args) KERDAN_FORMAT(2, 0);
// The ASCII letters a to z of the first n bytes of texte (up to its zero)
// put in capitals, in place.
void mise_en_majuscules(char *texte, int64_t n);
// The free-space figure: n cut to its leading digits that stay at most 10^k,
// the last raised by one unless n is a multiple of them, zeros after (k = 2:
// 3703701 gives 3800000, 1001 gives 1010, 1200012 gives 1200000, 95 stays).
int64_t l_arrondi_superieur(int64_t n, int k);
// Where flux stands between debut and fin, in percent from 0 to 100 (100
// when fin is not past debut).
int i_pourcentage_traitement_fich(t_flux *flux, int64_t debut, int64_t fin);
// Takes the clean exit when the user asked to stop (g_arret_demande);
// inline, since it runs before every read and write.
inline void verifier_arret(t_contexte &e) {
    if (g_arret_demande) prendre_l_arret_en_attente(e);
}
// The integer at texte + decalage after any white space: a sign and digits,
// largeur characters at most, bounded to +-2147483647; lu says whether a
// digit was read (0 otherwise, and for a decalage past the text).
long lire_entier(const char *texte, int64_t decalage, int largeur, bool &lu);
// The same, for a field of fixed columns: blanks included, nothing past them is read.
long lire_entier_en_colonnes(const char *texte, int64_t decalage, int colonnes, bool &lu);
