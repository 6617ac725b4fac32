// Guarded wrappers of output, memory and files, the phase captions and the
// running percentage beside them, and the small helpers of the core. A
// wrapper succeeds, or reports the failure in the core's words and takes the
// clean exit; every wrapper is also a point where a pending user stop is
// honoured.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "support/etat.h"
#include "support/messages.h"
#include "support/sortie.h"

// Output: the standard output, the files, the captions and report lines.
int FPRINTF(t_etat &e, t_flux *flux, const char *texte);
int FPRINTF_CARACTERE(t_etat &e, t_flux *flux, char c);
int FPRINTF_N(t_etat &e, t_flux *flux, const char *texte, size_t longueur);
// Writes n bytes that hold no "\n" as they stand; a failure is reported as
// FPRINTF_CARACTERE reports it for the byte where the write stopped (the MID
// values, written a value at a time as their characters would have been).
void FPRINTF_OCTETS(t_etat &e, t_flux *flux, const char *octets, size_t n);
int FPRINTF_STDOUT(t_etat &e, const char *texte);
int FPRINTF_ENTIER_STDOUT(t_etat &e, int n);  // called here and by the unit tests
// A phase caption (see t_sortie::legende); a failed write is reported as
// FPRINTF_STDOUT reports it. Every display wrapper honours a pending stop.
void LEGENDE(t_etat &e, const char *console, const char *fenetre, int decalage = 0);
// The running percentage of the open phase (see t_sortie::pourcentage).
void POURCENTAGE(t_etat &e, int valeur, bool toujours = false);
// A count of the MIF phase on its row (see t_sortie::compte).
void COMPTE(t_etat &e, t_rang_de_compte rang, const char *legende, int64_t valeur);
// The caption of a phase that writes the file named after the base name,
// with that extension; fin_console ends the console text.
void legende_avec_nom_de_base(t_etat &e, const char *extension, const char *fin_console);
void LIGNE_DE_RAPPORT(t_etat &e, const char *texte);
void afficher_tableau_de_lignes(t_etat &e, const char *const *lignes, int nombre);

// Memory.
void MALLOC_CHAINE(t_etat &e, char **texte, int64_t taille);
void MALLOC_OCTET(t_etat &e, unsigned char **octets, int64_t n);
void MALLOC_ENTIER(t_etat &e, int **entiers, int64_t n);

// Files.
bool e_FOPEN(t_etat &e, t_flux **flux, const char *nom, const char *mode, bool rapport);
bool e_FGETS(t_etat &e, char *tampon, int n, t_flux *flux);  // called here and by the unit tests
void lire_sauf_eol(t_etat &e, char *tampon, int n, t_flux *flux, bool &marque);
void lire_sauf_eol_et_test_eof(t_etat &e, char *tampon, int n, t_flux *flux);
void FCLOSE(t_etat &e, t_flux **flux, bool rapport);
void REMOVE(t_etat &e, const char *nom, bool rapport);
void FFLUSH(t_etat &e, t_flux *flux);
void FSEEK(t_etat &e, t_flux *flux, int64_t position);
[[noreturn]] void ligne_illisible(t_etat &e);
// Reads the next line of flux that is not empty (n characters at most) into
// t_ligne_lue and answers the integer of its first ten columns; the end of
// the file is refused, and so is a line without that integer (ligne_illisible).
long lire_ligne_et_son_entier(t_etat &e, t_flux *flux, int n);
// The line just read from the E00 file (s_arc_info) held text past column
// 80: where values are read, that is refused as an unreadable line, shown
// as it stands on disk (cut as every message is).
void teste_longueur_de_ligne(t_etat &e);
void ouvrir_fichier_test_ecriture(t_etat &e, t_flux **flux, const char *nom, const char *mode);
// The overwrite question for an existing non-empty file; a no takes the
// clean exit. Nothing is opened for writing.
void demander_avant_d_effacer(t_etat &e, const char *nom);
int64_t l_taille_fichier_flux(t_flux *flux);
int64_t l_place_disque_libre(t_etat &e, int disque);

// Helpers.
// Composes into tampon (TAILLE_MESSAGE bytes), cut at 245 bytes, never
// inside a character.
void composer(char *tampon, const char *format, ...) KERDAN_FORMAT(2, 3);
void composer_va(char *tampon, const char *format, va_list args) KERDAN_FORMAT(2, 0);
void mise_en_majuscules(char *texte, int64_t n);
int64_t l_arrondi_superieur(int64_t n, int k);
int i_pourcentage_traitement_fich(t_flux *flux, int64_t debut, int64_t fin);
void verifier_arret(t_etat &e);  // called here and by the unit tests
long lire_entier(const char *texte, int64_t decalage, int largeur, bool &lu);
// The same, for a field of fixed columns: blanks included, nothing past them is read.
long lire_entier_en_colonnes(const char *texte, int64_t decalage, int colonnes, bool &lu);
