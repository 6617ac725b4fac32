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
#include "lecture/section_prj.h"
#include "lecture/zones_etat.h"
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

// The UTM false northing of the south, which a shift of that size (either
// sign) says.
constexpr double NORD_DU_SUD = 10000000;

// The datum words and MapInfo's numbers for the same datum; zones: the
// datum of the state plane zones (27 or 83), 0 for none.
struct t_datum {
    const char *mot;
    int code;
    int zones;
};
const t_datum DATUMS[] = {{"NAD27", 62, 27}, {"NAD83", 74, 83}, {"WGS84", 104, 0}, {"WGS72", 103, 0},
                          {"EUR", 28, 0},    {"ED50", 28, 0},   {"ED79", 29, 0},   {"AGD66", 12, 0},
                          {"AGD84", 13, 0},  {"OSGB36", 79, 0}, {"TOKYO", 97, 0},  {"SAD69", 92, 0}};

struct t_unite {
    const char *mot;
    const char *mif;  // nullptr: degrees, for the geographic projection only
    bool e_pieds;
};
const t_unite UNITES[] = {{"METERS", "m", false},
                          {"FEET", "survey ft", true},
                          {"DD", nullptr, false},
                          {"DEGREES", nullptr, false}};

enum t_genre { GEOGRAPHIQUE, UTM, TRANSVERSE, CONIQUE, PLAN_ETAT, POLAIRE };
struct t_projection {
    const char *mot;
    t_genre genre;
    int type;        // MapInfo's projection type (a state plane's is its zone's)
    int parametres;  // the values the section must give after "Parameters"
};
const t_projection PROJECTIONS[] = {
    {"GEOGRAPHIC", GEOGRAPHIQUE, 1, 0}, {"UTM", UTM, 8, 0},       {"TRANSVERSE", TRANSVERSE, 8, 5},
    {"LAMBERT", CONIQUE, 3, 6},         {"ALBERS", CONIQUE, 9, 6}, {"STATEPLANE", PLAN_ETAT, 0, 0},
    {"POLAR", POLAIRE, 20, 4},
};

// What the clause says after its datum and unit: MapInfo's projection type
// and its parameters in MapInfo's order, in the clause's unit.
struct t_forme {
    int type = 0;
    std::vector<double> valeurs;
};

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
bool e_decalage(const t_section_prj &s, int mot, double &valeur, std::string &raison) {
    valeur = 0;
    if (s.valeurs[mot].empty()) return true;
    if (e_nombre_decimal(s.valeurs[mot], true, valeur)) return true;
    raison = "décalage \"" + s.valeurs[mot] + "\" illisible";
    return false;
}

// The shifts: none, but for the false northing of UTM's south when sud
// is given (nullptr: no shift at all).
bool e_decalages_permis(const t_section_prj &s, bool *sud, std::string &raison) {
    double x = 0, y = 0;
    if (!e_decalage(s, MOT_XSHIFT, x, raison) || !e_decalage(s, MOT_YSHIFT, y, raison)) return false;
    if (sud != nullptr) *sud = std::fabs(y) == NORD_DU_SUD;
    if (sud != nullptr && *sud) y = 0;
    if (x == 0 && y == 0) return true;
    raison = "décalage \"" + s.valeurs[x != 0 ? MOT_XSHIFT : MOT_YSHIFT] + "\" non nul";
    return false;
}

bool e_parametres(const t_section_prj &s, size_t nombre, std::vector<double> &valeurs, std::string &raison) {
    if (s.parametres.size() != nombre) {
        raison = std::to_string(s.parametres.size()) + " paramètres au lieu de " + std::to_string(nombre);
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

// UTM's zone: the Zone line's, or, without one, the zone of the point that
// the two parameters give (longitude, latitude; south below the equator).
// A longitude on the edge of two zones names neither.
bool e_zone_utm(const t_section_prj &s, double &zone, bool &sud, std::string &raison) {
    std::vector<double> v;
    if (!s.valeurs[MOT_ZONE].empty() || s.parametres.empty()) {
        const std::string &t = s.valeurs[MOT_ZONE];
        if (t.empty()) {
            raison = "zone absente";
            return false;
        }
        if (!e_entier_sans_signe(t, zone) || zone < 1 || zone > 60) {
            raison = "zone \"" + t + "\" illisible";
            return false;
        }
        return e_decalages_permis(s, &sud, raison) && e_parametres(s, 0, v, raison);
    }
    if (!e_decalages_permis(s, nullptr, raison) || !e_parametres(s, 2, v, raison)) return false;
    double rang = (v[0] + 180) / 6;
    if (!(v[0] > -180 && v[0] < 180) || !(std::fabs(v[1]) <= 90) || rang == std::floor(rang)) {
        raison = "point \"" + s.parametres[0] + "\" \"" + s.parametres[1] + "\" hors d'une zone UTM";
        return false;
    }
    zone = std::floor(rang) + 1;
    sud = v[1] < 0;
    return true;
}

bool e_forme_utm(const t_section_prj &s, const t_unite &u, t_forme &f, std::string &raison) {
    double zone = 0;
    bool sud = false;
    if (!e_zone_utm(s, zone, sud, raison)) return false;
    f.type = 8;
    f.valeurs = {6 * zone - 183, 0, 0.9996, en_unite(500000, u), en_unite(sud ? NORD_DU_SUD : 0, u)};
    return true;
}

// The zone that "Fipszone" names on the datum, from the table of the EPSG
// definitions. The "Zone" line of a state plane section numbers the zones
// otherwise (3101 there is not FIPS 3101), so a section that has one is
// refused, with or without "Fipszone".
bool e_forme_plan_etat(const t_section_prj &s, const t_datum &d, const t_unite &u, t_forme &f,
                       std::string &raison) {
    std::vector<double> v;
    if (!e_decalages_permis(s, nullptr, raison) || !e_parametres(s, 0, v, raison)) return false;
    const std::string &texte = s.valeurs[MOT_FIPSZONE];
    double code = 0;
    if (!s.valeurs[MOT_ZONE].empty()) {
        raison = "zone \"" + s.valeurs[MOT_ZONE] + "\" : seul le code FIPS (Fipszone) est repris";
        return false;
    }
    if (texte.empty()) {
        raison = "zone FIPS absente";
        return false;
    }
    if (texte.size() > 4 || !e_entier_sans_signe(texte, code)) {
        raison = "zone FIPS \"" + texte + "\" illisible";
        return false;
    }
    const t_zone_etat *z = nullptr;
    for (size_t i = 0; i < NB_ZONES_ETAT; ++i) {
        if (ZONES_ETAT[i].fips == static_cast<int>(code) && ZONES_ETAT[i].datum == d.zones) z = &ZONES_ETAT[i];
    }
    if (z == nullptr || z->genre == ZONE_SANS_FORME) {
        raison = "zone FIPS \"" + texte + "\" " + (z ? "oblique, sans forme MapInfo" : "inconnue") + " sur le datum \"" +
                 s.valeurs[MOT_DATUM] + "\"";
        return false;
    }
    // The definition's false origin, in the clause's unit.
    double facteur = z->e_pieds == u.e_pieds ? 1 : u.e_pieds ? PIEDS_PAR_METRE : 1 / PIEDS_PAR_METRE;
    const double *p = z->parametres;
    f.type = z->genre == ZONE_TRANSVERSE ? 8 : 3;
    f.valeurs = z->genre == ZONE_TRANSVERSE ? std::vector<double>{p[0], p[1], p[2]}
                                            : std::vector<double>{p[0], p[1], p[2], p[3]};
    f.valeurs.push_back(z->abscisse * facteur);
    f.valeurs.push_back(z->ordonnee * facteur);
    return true;
}

// The polar stereographic projection (central meridian, latitude of true
// scale, false easting and northing): MapInfo's stereographic says it when
// the scale is true at the pole itself.
bool e_forme_polaire(const std::vector<double> &v, const t_section_prj &s, const t_unite &u, t_forme &f,
                     std::string &raison) {
    if (std::fabs(v[1]) != 90) {
        raison = "latitude d'échelle vraie \"" + s.parametres[1] + "\" hors des pôles";
        return false;
    }
    f.type = 20;
    f.valeurs = {v[0], v[1], 1, en_unite(v[2], u), en_unite(v[3], u)};
    return true;
}

// The parameters of the clause, in MapInfo's order, from the section's.
bool e_forme(const t_section_prj &s, const t_projection &p, const t_datum &d, const t_unite &u, t_forme &f,
             std::string &raison) {
    if (p.genre == UTM) return e_forme_utm(s, u, f, raison);
    if (p.genre == PLAN_ETAT) return e_forme_plan_etat(s, d, u, f, raison);
    std::vector<double> v;
    if (!e_decalages_permis(s, nullptr, raison) || !e_parametres(s, static_cast<size_t>(p.parametres), v, raison)) {
        return false;
    }
    f.type = p.type;
    switch (p.genre) {
    case TRANSVERSE: f.valeurs = {v[1], v[2], v[0], en_unite(v[3], u), en_unite(v[4], u)}; break;
    case CONIQUE: f.valeurs = {v[2], v[3], v[0], v[1], en_unite(v[4], u), en_unite(v[5], u)}; break;
    case POLAIRE: return e_forme_polaire(v, s, u, f, raison);
    default: break;
    }
    return true;
}

// The units against the projection: degrees for the geographic one alone.
bool e_unites_permises(const t_projection &p, const t_unite &u, const t_section_prj &s, std::string &raison) {
    if ((p.genre == GEOGRAPHIQUE) == (u.mif == nullptr)) return true;
    raison = "unités \"" + s.valeurs[MOT_UNITES] + "\" impossibles en projection \"" + s.valeurs[MOT_PROJECTION] + "\"";
    return false;
}

}  // namespace

bool e_clause_de_projection(const std::vector<std::string> &lignes, bool en_degres, std::string &clause,
                            std::string &raison) {
    t_section_prj s;
    if (!e_lire_les_mots(lignes, s, raison)) return false;
    const t_projection *p =
        entree(PROJECTIONS, s.valeurs[MOT_PROJECTION], "projection absente", "projection", "inconnue", raison);
    const t_datum *d = p ? entree(DATUMS, s.valeurs[MOT_DATUM], "datum absent", "datum", "inconnu", raison) : nullptr;
    const t_unite *u =
        d ? entree(UNITES, s.valeurs[MOT_UNITES], "unités absentes", "unités", "inconnues", raison) : nullptr;
    t_forme f;
    if (u == nullptr || !e_unites_permises(*p, *u, s, raison) || !e_forme(s, *p, *d, *u, f, raison)) return false;
    if (p->genre == GEOGRAPHIQUE && !en_degres) {
        raison = "limites de la couverture hors des degrés";
        return false;
    }
    // Composed aside: a clause is given whole or not at all.
    std::string texte = std::to_string(f.type) + ", " + std::to_string(d->code);
    if (u->mif != nullptr) texte += std::string(", \"") + u->mif + "\"";
    for (double v : f.valeurs) {
        if (!std::isfinite(v)) {
            raison = "valeur hors limites";
            return false;
        }
        texte += ", " + nombre(v);
    }
    clause = texte;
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
    bool prise = false;
    if (e.l_pos_section_prj < 0) {
        raison = "pas de section \"PRJ\"";
    } else if (!e_lire_section(e, lues)) {
        raison = "section \"PRJ\" illisible";
    } else if (e_clause_de_projection(lignes_de_projection(lues), e.e_degres_decimaux, clause, raison)) {
        prise = clause.size() < sizeof e.t_projection;
        if (!prise) raison = "valeur hors limites";
    }
    if (!prise) {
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
