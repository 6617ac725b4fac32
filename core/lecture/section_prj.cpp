// The text of a PRJ section: the continued lines joined, the keyword lines
// sorted, the numbers and the "DDD MM SS.SSS" values read. Nothing here
// knows a projection, a datum or a unit.
#include <cmath>
#include <cstdlib>

#include "lecture/section_prj.h"

namespace {

// An index here is used as a t_mot_de_section, in e_present and valeurs alike, so both lists must
// keep the same order.
const char *const MOTS_DE_SECTION[] = {"PROJECTION", "ZONE",   "FIPSZONE", "DATUM",      "SPHEROID",
                                       "UNITS",      "ZUNITS", "XSHIFT",   "YSHIFT",     "PARAMETERS"};
// Catches a word added to one list only; two words swapped would still compile and file values
// under the wrong keyword.
static_assert(sizeof MOTS_DE_SECTION / sizeof MOTS_DE_SECTION[0] == NB_MOTS_DE_SECTION, "one word a keyword");

bool e_blanc(char c) { return c == ' ' || c == '\t'; }

std::string sans_blancs_autour(const std::string &t) {
    size_t debut = 0, fin = t.size();
    while (debut < fin && e_blanc(t[debut])) ++debut;
    while (fin > debut && e_blanc(t[fin - 1])) --fin;
    return t.substr(debut, fin - debut);
}

// The line without its comment and its surrounding blanks.
std::string sans_commentaire(const std::string &ligne) {
    return sans_blancs_autour(ligne.substr(0, ligne.find("/*")));
}

std::vector<std::string> mots(const std::string &t) {
    std::vector<std::string> liste;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && e_blanc(t[i])) ++i;
        size_t debut = i;
        while (i < t.size() && !e_blanc(t[i])) ++i;
        // Trailing blanks end the loop with nothing gathered; the test keeps empty words out,
        // which lets callers read the first character of any word.
        if (i > debut) liste.push_back(t.substr(debut, i - debut));
    }
    return liste;
}

// Moves i past the digits and leaves it on the first other character, so that calls can be chained
// along one text.
bool e_chiffres(const std::string &t, size_t &i) {
    size_t debut = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > debut;
}

// "DDD MM SS.SSS": the sign of the degrees' text is the value's.
bool e_degres_minutes_secondes(const std::vector<std::string> &champs, double &valeur) {
    const std::string &texte_degres = champs[0];
    // The sign is taken from the text because a value of -0 would lose it: "-0 30 0.0" must give
    // -0.5, not 0.5.
    bool negatif = texte_degres[0] == '-';
    std::string sans_signe = negatif || texte_degres[0] == '+' ? texte_degres.substr(1) : texte_degres;
    double degres = 0, minutes = 0, secondes = 0;
    // Only the degrees may carry a sign, and only the seconds a fraction; "45 60 0" is refused,
    // not carried over to 46.
    if (!e_entier_sans_signe(sans_signe, degres) || !e_entier_sans_signe(champs[1], minutes) ||
        !e_nombre_decimal(champs[2], false, secondes) || minutes >= 60 || secondes >= 60) {
        return false;
    }
    // The sign is applied after the sum, so minutes and seconds move away from zero with the
    // degrees: "-75 30 36" gives 75 + 0.5 + 0.01, then -75.51.
    double absolu = degres + minutes / 60.0 + secondes / 3600.0;
    valeur = negatif ? -absolu : absolu;
    return std::isfinite(valeur);
}

// The line's keyword, when its first word is one: its index, else -1.
int i_mot_cle(const std::string &ligne) {
    std::vector<std::string> liste = mots(ligne);
    if (liste.empty()) return -1;
    std::string premier = en_majuscules(liste[0]);
    for (int i = 0; i < NB_MOTS_DE_SECTION; ++i) {
        if (premier == MOTS_DE_SECTION[i]) return i;
    }
    return -1;
}

// The value after the keyword, up to the comment.
std::string valeur_du_mot_cle(const std::string &ligne) {
    std::string t = sans_commentaire(ligne);
    size_t i = 0;
    while (i < t.size() && !e_blanc(t[i])) ++i;
    return sans_blancs_autour(t.substr(i));
}

bool e_ranger_la_ligne(const std::string &ligne, t_section_prj &s, std::string &raison) {
    // Beyond letting blank and comment lines pass, this ensures the line has a first word, which
    // the refusals below quote.
    if (sans_commentaire(ligne).empty()) return true;
    int mot = i_mot_cle(ligne);
    if (mot < 0) {
        // Once "Parameters" is seen, a line that starts with no keyword is a parameter value, but
        // a keyword is still recognised there and filed as such.
        if (s.e_present[MOT_PARAMETRES]) {
            s.parametres.push_back(sans_commentaire(ligne));
            return true;
        }
        raison = "mot \"" + mots(ligne)[0] + "\" inconnu";
        return false;
    }
    if (s.e_present[mot]) {
        raison = "mot \"" + mots(ligne)[0] + "\" répété";
        return false;
    }
    s.e_present[mot] = true;
    s.valeurs[mot] = valeur_du_mot_cle(ligne);
    // A value on the keyword's own line comes first in the list: "Parameters 45 30 0" makes "45 30
    // 0" the first parameter.
    if (mot == MOT_PARAMETRES && !s.valeurs[mot].empty()) s.parametres.push_back(s.valeurs[mot]);
    return true;
}

}  // namespace

std::string en_majuscules(std::string t) {
    for (char &c : t) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return t;
}

// Checks the whole form before converting, as strtod alone would also take "nan", "0x10" or the
// start of "12abc". Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
bool e_nombre_decimal(const std::string &t, bool signe_permis, double &valeur) {
    size_t i = 0;
    if (signe_permis && i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool avant = e_chiffres(t, i);
    bool apres = false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        apres = e_chiffres(t, i);
    }
    if (!avant && !apres) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        if (!e_chiffres(t, i)) return false;
    }
    if (i != t.size()) return false;
    valeur = std::strtod(t.c_str(), nullptr);
    // A well-formed text can still overflow: "1e999" becomes an infinity and is refused, with
    // valeur already overwritten.
    return std::isfinite(valeur);
}

bool e_entier_sans_signe(const std::string &t, double &valeur) {
    size_t i = 0;
    // e_chiffres must run first, since it moves i to the end that the next test compares. The
    // value is a double, so a long run of digits cannot overflow an integer.
    return e_chiffres(t, i) && i == t.size() && e_nombre_decimal(t, false, valeur);
}

std::vector<std::string> lignes_de_projection(const std::vector<std::string> &lues) {
    std::vector<std::string> lignes;
    bool ouverte = false;  // the last logical line may still be continued
    for (const std::string &lue : lues) {
        if (!lue.empty() && lue[0] == '~') {
            if (lue.size() == 1) {
                ouverte = false;
            } else if (ouverte) {
                // Joined with no blank added: "Parameters 4" followed by "~5" becomes "Parameters
                // 45".
                lignes.back() += lue.substr(1);
            } else {
                // With no line open, at the start or after a lone "~", there is nothing to
                // continue: the text after "~" begins a logical line of its own.
                lignes.push_back(lue.substr(1));
                ouverte = true;
            }
        } else {
            lignes.push_back(lue);
            ouverte = true;
        }
    }
    return lignes;
}

bool e_lire_les_mots(const std::vector<std::string> &lignes, t_section_prj &section, std::string &raison) {
    for (const std::string &ligne : lignes) {
        // Stops at the first refusal, leaving in section the lines already filed.
        if (!e_ranger_la_ligne(ligne, section, raison)) return false;
    }
    return true;
}

bool e_valeur_de_parametre(const std::string &texte, double &valeur) {
    std::vector<std::string> champs = mots(sans_commentaire(texte));
    // The number of words chooses the form: "45.5" is read as a decimal and "45 30 0" as degrees,
    // minutes and seconds, while "45 30" is refused.
    if (champs.size() == 1) return e_nombre_decimal(champs[0], true, valeur);
    if (champs.size() == 3) return e_degres_minutes_secondes(champs, valeur);
    return false;
}
