// The coverage's projection under --projection: where the PRJ section
// stands (noted while the analysis passes over it), its lines read and
// joined, its keywords and parameters checked against the table of the
// projections, datums and units that the MIF can say, and the clause of the
// CoordSys line composed (numbers as "%.15g", in the C locale the programs
// keep). Anything outside the table leaves the clause empty with a reason:
// no datum, unit or parameter is ever guessed.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lecture/projection.h"
#include "lecture/lecture_e00.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/messages.h"

// Steps of this piece only, defined below.
static bool e_lire_section(t_etat &e, std::vector<std::string> &lues);

namespace {

// The most lines read from the section before it is called unreadable.
constexpr size_t NB_LIGNES_MAX = 4096;

// Survey feet per metre: the false easting and northing of the section are
// in metres, those of the MIF in the clause's unit.
constexpr double PIEDS_PAR_METRE = 3937.0 / 1200.0;

struct t_datum {
    const char *mot;
    int code;
};
const t_datum DATUMS[] = {{"NAD27", 62}, {"NAD83", 74}, {"WGS84", 104}, {"WGS72", 103}, {"EUR", 28}, {"ED50", 28}};

struct t_unite {
    const char *mot;
    const char *mif;  // nullptr: degrees, for the geographic projection only
    bool e_pieds;
};
const t_unite UNITES[] = {{"METERS", "m", false}, {"FEET", "survey ft", true}, {"DD", nullptr, false}};

enum t_genre { GEOGRAPHIQUE, UTM, TRANSVERSE, CONIQUE };
struct t_projection {
    const char *mot;
    t_genre genre;
    int type;         // MapInfo's projection type
    int parametres;   // the values the section must give after "Parameters"
};
const t_projection PROJECTIONS[] = {
    {"GEOGRAPHIC", GEOGRAPHIQUE, 1, 0}, {"UTM", UTM, 8, 0}, {"TRANSVERSE", TRANSVERSE, 8, 5},
    {"LAMBERT", CONIQUE, 3, 6},         {"ALBERS", CONIQUE, 9, 6},
};

const char *const MOTS_CLES[] = {"PROJECTION", "ZONE", "DATUM", "SPHEROID", "UNITS",
                                 "ZUNITS",     "XSHIFT", "YSHIFT", "PARAMETERS"};
enum { PROJECTION, ZONE, DATUM, SPHEROIDE, UNITES_, ZUNITES, XSHIFT, YSHIFT, PARAMETRES, NB_MOTS_CLES };

// What the section says: each keyword's value (empty when absent) and the
// parameter values in their order.
struct t_section {
    std::string valeurs[NB_MOTS_CLES];
    bool e_present[NB_MOTS_CLES] = {};
    std::vector<std::string> parametres;
};

std::string en_majuscules(std::string t) {
    for (char &c : t) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return t;
}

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
        if (i > debut) liste.push_back(t.substr(debut, i - debut));
    }
    return liste;
}

bool e_chiffres(const std::string &t, size_t &i) {
    size_t debut = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > debut;
}

// A decimal number: a sign, digits with at most one point, an exponent.
bool e_decimal(const std::string &t, bool signe_permis, double &valeur) {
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
    return std::isfinite(valeur);
}

bool e_entier_sans_signe(const std::string &t, double &valeur) {
    size_t i = 0;
    return e_chiffres(t, i) && i == t.size() && e_decimal(t, false, valeur);
}

// "DDD MM SS.SSS": the sign of the degrees' text is the value's.
bool e_degres_minutes_secondes(const std::vector<std::string> &champs, double &valeur) {
    const std::string &texte_degres = champs[0];
    bool negatif = texte_degres[0] == '-';
    std::string sans_signe = negatif || texte_degres[0] == '+' ? texte_degres.substr(1) : texte_degres;
    double degres = 0, minutes = 0, secondes = 0;
    if (!e_entier_sans_signe(sans_signe, degres) || !e_entier_sans_signe(champs[1], minutes) ||
        !e_decimal(champs[2], false, secondes) || minutes >= 60 || secondes >= 60) {
        return false;
    }
    double absolu = degres + minutes / 60.0 + secondes / 3600.0;
    valeur = negatif ? -absolu : absolu;
    return true;
}

// The line's keyword, when its first word is one: its index, else -1.
int i_mot_cle(const std::string &ligne) {
    std::vector<std::string> liste = mots(ligne);
    if (liste.empty()) return -1;
    std::string premier = en_majuscules(liste[0]);
    for (int i = 0; i < NB_MOTS_CLES; ++i) {
        if (premier == MOTS_CLES[i]) return i;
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

bool e_ranger_la_ligne(const std::string &ligne, t_section &s, std::string &raison) {
    if (sans_commentaire(ligne).empty()) return true;
    int mot = i_mot_cle(ligne);
    if (mot < 0) {
        if (s.e_present[PARAMETRES]) {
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
    if (mot == PARAMETRES && !s.valeurs[mot].empty()) s.parametres.push_back(s.valeurs[mot]);
    return true;
}

template <typename T, size_t N>
const T *trouver(const T (&table)[N], const std::string &valeur) {
    std::string mot = en_majuscules(valeur);
    for (const T &t : table) {
        if (mot == t.mot) return &t;
    }
    return nullptr;
}

// The entry of the table that the keyword's value names, or the reason:
// "<nom> absent(e)" or "<nom> "<value>" inconnu(e)".
template <typename T, size_t N>
const T *entree(const T (&table)[N], const std::string &valeur, const char *absent, const char *nom,
                const char *inconnu, std::string &raison) {
    if (valeur.empty()) {
        raison = absent;
        return nullptr;
    }
    const T *t = trouver(table, valeur);
    if (t == nullptr) raison = std::string(nom) + " \"" + valeur + "\" " + inconnu;
    return t;
}

// A shift's value (absent: 0), or the reason.
bool e_decalage(const t_section &s, int mot, double &valeur, std::string &raison) {
    valeur = 0;
    if (s.valeurs[mot].empty()) return true;
    if (e_decimal(s.valeurs[mot], true, valeur)) return true;
    raison = "décalage \"" + s.valeurs[mot] + "\" illisible";
    return false;
}

bool e_zone(const t_section &s, double &zone, std::string &raison) {
    const std::string &t = s.valeurs[ZONE];
    if (t.empty()) {
        raison = "zone absente";
        return false;
    }
    if (e_entier_sans_signe(t, zone) && zone >= 1 && zone <= 60) return true;
    raison = "zone \"" + t + "\" illisible";
    return false;
}

bool e_parametres(const t_section &s, const t_projection &p, std::vector<double> &valeurs, std::string &raison) {
    if (s.parametres.size() != static_cast<size_t>(p.parametres)) {
        raison = std::to_string(s.parametres.size()) + " paramètres au lieu de " + std::to_string(p.parametres);
        return false;
    }
    for (size_t i = 0; i < s.parametres.size(); ++i) {
        double v = 0;
        if (!e_valeur_de_parametre(s.parametres[i], v)) {
            raison = "paramètre n°" + std::to_string(i + 1) + " \"" + s.parametres[i] + "\" illisible";
            return false;
        }
        valeurs.push_back(v);
    }
    return true;
}

std::string nombre(double v) {
    char texte[40];
    std::snprintf(texte, sizeof texte, "%.15g", v == 0 ? 0.0 : v);  // never "-0"
    return texte;
}

double en_unite(double metres, const t_unite &u) { return u.e_pieds ? metres * PIEDS_PAR_METRE : metres; }

// The parameters of the clause, in MapInfo's order, from the section's
// values (UTM: the zone and the false northing of the south).
std::vector<double> valeurs_du_clause(const t_projection &p, const t_unite &u, const std::vector<double> &v,
                                      double zone, double nord) {
    switch (p.genre) {
    case GEOGRAPHIQUE: return {};
    case UTM: return {6 * zone - 183, 0, 0.9996, en_unite(500000, u), en_unite(nord, u)};
    case TRANSVERSE: return {v[1], v[2], v[0], en_unite(v[3], u), en_unite(v[4], u)};
    case CONIQUE: return {v[2], v[3], v[0], v[1], en_unite(v[4], u), en_unite(v[5], u)};
    }
    return {};
}

// The units against the projection: degrees for the geographic one alone.
bool e_unites_permises(const t_projection &p, const t_unite &u, const t_section &s, std::string &raison) {
    if ((p.genre == GEOGRAPHIQUE) == (u.mif == nullptr)) return true;
    raison = "unités \"" + s.valeurs[UNITES_] + "\" impossibles en projection \"" + s.valeurs[PROJECTION] + "\"";
    return false;
}

// The shifts: none, but for the false northing of UTM's south.
bool e_decalages_permis(const t_projection &p, const t_section &s, double &nord, std::string &raison) {
    double x = 0, y = 0;
    if (!e_decalage(s, XSHIFT, x, raison) || !e_decalage(s, YSHIFT, y, raison)) return false;
    nord = 0;
    if (p.genre == UTM && y == -10000000) {
        nord = 10000000;
        y = 0;
    }
    if (x == 0 && y == 0) return true;
    raison = "décalage \"" + s.valeurs[x != 0 ? XSHIFT : YSHIFT] + "\" non nul";
    return false;
}

}  // namespace

std::vector<std::string> lignes_de_projection(const std::vector<std::string> &lues) {
    std::vector<std::string> lignes;
    bool ouverte = false;  // the last logical line may still be continued
    for (const std::string &lue : lues) {
        if (!lue.empty() && lue[0] == '~') {
            if (lue.size() == 1) {
                ouverte = false;
            } else if (ouverte) {
                lignes.back() += lue.substr(1);
            } else {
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

bool e_valeur_de_parametre(const std::string &texte, double &valeur) {
    std::vector<std::string> champs = mots(sans_commentaire(texte));
    if (champs.size() == 1) return e_decimal(champs[0], true, valeur);
    if (champs.size() == 3) return e_degres_minutes_secondes(champs, valeur);
    return false;
}

bool e_clause_de_projection(const std::vector<std::string> &lignes, bool en_degres, std::string &clause,
                            std::string &raison) {
    t_section s;
    for (const std::string &ligne : lignes) {
        if (!e_ranger_la_ligne(ligne, s, raison)) return false;
    }
    const t_projection *p =
        entree(PROJECTIONS, s.valeurs[PROJECTION], "projection absente", "projection", "inconnue", raison);
    const t_datum *d = p ? entree(DATUMS, s.valeurs[DATUM], "datum absent", "datum", "inconnu", raison) : nullptr;
    const t_unite *u =
        d ? entree(UNITES, s.valeurs[UNITES_], "unités absentes", "unités", "inconnues", raison) : nullptr;
    if (u == nullptr || !e_unites_permises(*p, *u, s, raison)) return false;
    double zone = 0, nord = 0;
    std::vector<double> valeurs;
    if ((p->genre == UTM && !e_zone(s, zone, raison)) || !e_decalages_permis(*p, s, nord, raison) ||
        !e_parametres(s, *p, valeurs, raison)) {
        return false;
    }
    if (p->genre == GEOGRAPHIQUE && !en_degres) {
        raison = "limites de la couverture hors des degrés";
        return false;
    }
    clause = std::to_string(p->type) + ", " + std::to_string(d->code);
    if (u->mif != nullptr) clause += std::string(", \"") + u->mif + "\"";
    for (double v : valeurs_du_clause(*p, *u, valeurs, zone, nord)) {
        if (!std::isfinite(v)) {
            raison = "valeur hors limites";
            return false;
        }
        clause += ", " + nombre(v);
    }
    return true;
}

void noter_section_projection(t_etat &e) {
    const char *l = e.t_ligne_lue;
    if (!e.e_option_projection || e.l_pos_section_prj >= 0) return;
    if (std::strncmp(l, "PRJ  ", 5) == 0 && (l[5] == '2' || l[5] == '3') && (l[6] == '\0' || l[6] == '\n')) {
        e.l_pos_section_prj = l_position_de_la_ligne_lue(e);
    }
}

std::function<void()> note_de_projection(t_etat &e) {
    if (!e.e_option_projection) return {};
    return [&e] { noter_section_projection(e); };
}

void projection_de_la_couverture(t_etat &e) {
    if (!e.e_option_projection) return;
    e.t_projection[0] = '\0';
    std::vector<std::string> lues;
    std::string clause, raison;
    if (e.l_pos_section_prj < 0) {
        raison = "pas de section \"PRJ\"";
    } else if (!e_lire_section(e, lues)) {
        raison = "section \"PRJ\" illisible";
    } else if (e_clause_de_projection(lignes_de_projection(lues), e.e_degres_decimaux, clause, raison) &&
               clause.size() >= sizeof e.t_projection) {
        raison = "valeur hors limites";
        clause.clear();
    }
    if (clause.empty()) {
        remarque(e, "projection non reprise dans le fichier MIF : %s", raison.c_str());
        return;
    }
    std::snprintf(e.t_projection, sizeof e.t_projection, "%s", clause.c_str());
    if (e.i_option == OPTION_INFORMATION) {
        std::string ligne = "   -> projection : CoordSys Earth Projection " + clause;
        LIGNE_DE_RAPPORT(e, ligne.c_str());
    }
}

// The lines from the header noted to "EOP", the reading position given back.
// Text past column 80, a line over the most, or the INFO part met first make
// the section unreadable.
static bool e_lire_section(t_etat &e, std::vector<std::string> &lues) {
    int64_t ici = e.s_arc_info->position();
    FSEEK(e, e.s_arc_info, e.l_pos_section_prj);
    char ligne[TAILLE_LIGNE_LUE];
    bool fin = false;
    lire_sauf_eol(e, ligne, TAILLE_LIGNE_LUE, e.s_arc_info, fin);  // the header
    bool lue = false;
    while (!fin && lues.size() < NB_LIGNES_MAX) {
        lire_sauf_eol(e, ligne, TAILLE_LIGNE_LUE, e.s_arc_info, fin);
        ligne[std::strcspn(ligne, "\n")] = '\0';
        if (e.s_arc_info->e_texte_apres_colonne_80() || std::strncmp(ligne, "IFO", 3) == 0) break;
        if (std::strcmp(ligne, "EOP") == 0) {
            lue = true;
            break;
        }
        lues.emplace_back(ligne);
    }
    FSEEK(e, e.s_arc_info, ici);
    return lue;
}
