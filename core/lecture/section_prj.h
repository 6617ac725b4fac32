// The text of a PRJ section (the projection file an E00 export carries):
// its lines joined where "~" continues them, its keyword lines, and its
// parameter values. What the values mean is the projection's affair
// (lecture/projection).
#pragma once

#include <string>
#include <vector>

// The keywords a section may hold, in the order of MOTS_DE_SECTION.
enum t_mot_de_section {
    MOT_PROJECTION, MOT_ZONE, MOT_FIPSZONE, MOT_DATUM, MOT_SPHEROIDE, MOT_UNITES, MOT_ZUNITES,
    MOT_XSHIFT, MOT_YSHIFT, MOT_PARAMETRES, NB_MOTS_DE_SECTION
};

// What a section says: each keyword's value (empty when absent or given
// without one), the keywords present, and the parameter values in their
// order (the text after "Parameters", then one a line).
struct t_section_prj {
    std::string valeurs[NB_MOTS_DE_SECTION];
    bool e_present[NB_MOTS_DE_SECTION] = {};
    std::vector<std::string> parametres;
};

// The logical lines of the section from its lines as read (without their
// line ends, the "EOP" left out): a line holding "~" alone ends a line, a
// line that begins with "~" and goes on continues the line before.
std::vector<std::string> lignes_de_projection(const std::vector<std::string> &lues);
// The logical lines sorted into section: true, or false with the reason in
// the words of the remark (a word that is no keyword before "Parameters",
// a keyword given twice). Text after "/*" is a comment; blank lines pass.
bool e_lire_les_mots(const std::vector<std::string> &lignes, t_section_prj &section, std::string &raison);
// One parameter value: "DDD MM SS.SSS" (a minus sign before the degrees,
// "-0 30 0.0" included, makes the whole value negative) or a decimal number;
// text after "/*" is a comment. False when it is neither.
bool e_valeur_de_parametre(const std::string &texte, double &valeur);
// A decimal number (a sign when signe_permis, digits with at most one
// point, an exponent) that is finite; false otherwise.
bool e_nombre_decimal(const std::string &texte, bool signe_permis, double &valeur);
// Digits only: false for anything else, the empty text included.
bool e_entier_sans_signe(const std::string &texte, double &valeur);
// The text with its ASCII letters in capitals.
std::string en_majuscules(std::string texte);
