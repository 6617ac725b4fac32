// The bounds of the MIF header when the points are written in double
// precision: MapInfo keeps a point within the bounds of its CoordSys line,
// so each bound the .BND table gives that does not hold every point the MIF
// receives is widened to the outermost point, rounded outward.
#pragma once

#include <string>

#include "support/etat.h"

// The four bounds texts (minimum x, minimum y, maximum x, maximum y) as the
// .BND table spells them, each one kept when it holds every point of the
// MIF, else replaced by the outermost point's value rounded outward to as
// many digits as the text has, in the same form (" d.dddE+dd"). Reads the
// points from the coordinates work file (regions, lines) or from the label
// section (points), the positions of both streams given back as they were;
// a point or a text it cannot read leaves that reading to the writers, which
// refuse it. Nothing changes when the points are in single precision.
void bornes_englobantes(t_session &e, const t_couverture &cv, std::string (&textes)[4]);

// The pure steps, called here and by the unit tests.
//
// A decimal number exactly as written, 18 significant digits at most: its
// sign (-1, 0, 1), its digits as an integer of 18 digits (10^17 to 10^18 - 1)
// and the power of ten of its first digit.
struct t_decimal {
    int signe = 0;
    long long chiffres = 0;
    int exposant = 0;
};
// Reads texte (blanks around, a sign, digits with one point, an exponent)
// into d; false for anything else or more than 18 significant digits.
bool e_lire_decimal(const char *texte, size_t longueur, t_decimal &d);
// -1, 0 or 1 as a is below, equal to or above b.
int i_comparer(const t_decimal &a, const t_decimal &b);
// d with n significant digits (1 to 18), rounded down (vers_le_haut false) or
// up, as " d.dddE+dd" or "-d.dddE+dd".
std::string arrondi_vers_l_exterieur(const t_decimal &d, int n, bool vers_le_haut);
