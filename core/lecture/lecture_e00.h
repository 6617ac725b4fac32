// Reading the E00 file (s_arc_info): searches for a word, the test of a
// line's first character, the step back over the line just read, the running
// percentage of the analysis, and the check of a point's two values.
#pragma once

#include <cstdint>

#include "support/etat.h"

// The characters that may open a line of numbers.
extern const char *const CHIFFRES_ET_SIGNES;

void lire_fichier_jusqu_a_trouver(t_etat &e, const char *mot);
void lire_jusqu_avant_le_mot_inclu(t_etat &e, const char *mot);
void lire_jusqu_avant_une_table(t_etat &e, const char *mot_si_absent, unsigned char inclu = 1);
bool e_present_en_premiere_position(const char *ligne, const char *ensemble);
[[noreturn]] void arret_car_mot_introuvable(t_etat &e, const char *mot, unsigned char inclu);
void reculer_d_une_ligne(t_etat &e);
int64_t l_position_de_la_ligne_lue(t_etat &e);
void affiche_pourcentage_analyse(t_etat &e);
// A point of e.i_longueur_point characters, x then y as the E00 spells
// them: 14 each in single precision (" d.ddddddddE+dd"), 21 in double
// precision (" d.ddddddddddddddE+dd"); any other character is refused.
void verifier_point_xy(t_etat &e, const char *point);
// The characters of an INFO real of 8 bytes.
constexpr int LARGEUR_REEL_DOUBLE = 24;
// Reads nombre values of largeur characters each from the record that
// starts at the stream's position (the start of a line), across its lines
// of 80 columns, the columns a short line lacks taken as blanks; each value
// goes with its zero into textes, largeur + 1 bytes apart. The end of the
// file is refused.
void lire_valeurs_d_enregistrement(t_etat &e, t_flux *flux, int largeur, int nombre, char *textes);
