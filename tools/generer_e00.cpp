// generer_e00: writes large, valid, uncompressed single-precision E00
// coverages for tests and benchmarks. The output depends on the arguments
// only (no clock, no random source), so two runs give the same bytes.
//
//   generer_e00 lignes|points|polygones TAILLE_MO SORTIE.e00 [--degres|--metres] [--ordre ORDRE]
//   generer_e00 grille lignes|polygones|mixte|points N K SORTIE.e00 [--ordre ORDRE]
//
// lignes     an ARC section of polylines and an .AAT whose items are of
//            every kind: integer digits, number text, 4- and 8-byte reals,
//            characters (some holding commas and double quotes), dates
//            (some blank, some with the year only), 4-byte integers.
// points     a LAB section and its .PAT.
// polygones  a grid of square cells sharing their arcs, every seventh cell
//            holding an island; each shared arc is walked forwards by one
//            cell and backwards by its neighbour. ARC, LAB, PAL (universe
//            polygon first), .BND, .PAT, .TIC.
//
// --degres (the default) places the coverage in decimal degrees with
// negative x and y (south-western hemisphere); --metres in metres.
// TAILLE_MO is the size aimed at, in MB of 10^6 bytes (a real number); the
// file comes out within a few objects of it.
//
// --ordre (polygons and grids): how the arcs are numbered, as a real
// coverage may number them (in the order they were digitized), the ARC
// section listing them by number: pal (the default) in the order the PAL
// walks the cells, row by row (for the grids, the horizontal edges row by
// row, then the vertical ones column by column); colonnes column by column,
// each column's arcs in that order; hasard drawn at random (a fixed draw:
// the same bytes on every run).
//
// grille: a small coverage of N x N square cells of 1000 m in a projected
// grid, with LF line ends, for the fault runs and the fuzz seeds; every cell
// edge is one arc of K points (at least 2). lignes: the arcs and an .AAT
// with a character item; polygones: the arcs, PAL (universe first), LAB and
// .PAT; mixte: both tables; points: N x N labels and their .PAT.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the text goes: a file, or nowhere (to measure what a count gives).
class t_sortie {
public:
    explicit t_sortie(std::FILE *f) : f_(f) {
        if (f_) std::setvbuf(f_, nullptr, _IOFBF, 1 << 20);
    }
    void ecrire(const char *t, size_t n) {
        octets_ += n;
        if (f_ && std::fwrite(t, 1, n, f_) != n) {
            std::perror("generer_e00: écriture");
            std::exit(1);
        }
    }
    void ligne(const std::string &t) {
        ecrire(t.data(), t.size());
        ecrire("\r\n", 2);
    }
    void printf_ligne(const char *format, ...) __attribute__((format(printf, 2, 3))) {
        char tampon[512];
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(tampon, sizeof tampon, format, args);
        va_end(args);
        ecrire(tampon, static_cast<size_t>(n));
        ecrire("\r\n", 2);
    }
    uint64_t octets() const { return octets_; }

private:
    std::FILE *f_;
    uint64_t octets_ = 0;
};

// A coordinate as the arc, label and bounds sections spell it: 14 characters.
std::string reel14(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%14.7E", v);
    return t;
}

// The value that the 14-character text gives back: every point is held as
// its text says it, so that the areas and lengths computed here are those
// of the file.
double arrondi(double v) { return std::strtod(reel14(v).c_str(), nullptr); }

struct t_point {
    double x, y;
    t_point(double x_, double y_) : x(arrondi(x_)), y(arrondi(y_)) {}
};

// Points run on, two to a line of 56 characters.
void ecrire_points(t_sortie &s, const std::vector<t_point> &points) {
    std::string ligne;
    for (size_t i = 0; i < points.size(); ++i) {
        ligne += reel14(points[i].x);
        ligne += reel14(points[i].y);
        if (i % 2 == 1 || i + 1 == points.size()) {
            s.ligne(ligne);
            ligne.clear();
        }
    }
}

// ---- INFO tables

struct t_item {
    const char *nom;
    int taille;    // bytes in the binary table
    int largeur;   // output width
    int decimales; // -1 when none
    int type;      // 1 date, 2 characters, 3 integer digits, 4 number, 5 integer, 6 real
};

void ecrire_en_tete_de_table(t_sortie &s, const std::string &nom, const std::vector<t_item> &items, long nb) {
    int longueur = 0;
    for (const t_item &it : items) longueur += it.taille;
    int n = static_cast<int>(items.size());
    s.printf_ligne("%-32sXX%4d%4d%4d%10ld", nom.c_str(), n, n, longueur, nb);
    int debut = 1;
    for (int i = 0; i < n; ++i) {
        const t_item &it = items[static_cast<size_t>(i)];
        s.printf_ligne("%-16s%3d-1%4d4-1%4d%2d%3d-1  -1  -1-1%20d-", it.nom, it.taille, debut, it.largeur,
                       it.decimales, it.type * 10, i + 1);
        debut += it.taille;
    }
}

// A record: the values side by side, on lines of 80 characters.
class t_enregistrement {
public:
    void ajouter(const std::string &valeur) { texte_ += valeur; }
    void entier11(long v) { format("%11ld", v); }
    void reel14(double v) { format("%14.7E", v); }
    void reel24(double v) { format("%24.17E", v); }
    void format(const char *f, ...) __attribute__((format(printf, 2, 3))) {
        char t[128];
        va_list args;
        va_start(args, f);
        std::vsnprintf(t, sizeof t, f, args);
        va_end(args);
        texte_ += t;
    }
    void ecrire(t_sortie &s) {
        for (size_t i = 0; i < texte_.size(); i += 80) s.ligne(texte_.substr(i, 80));
        texte_.clear();
    }

private:
    std::string texte_;
};

// Fits a text to a width: cut, or padded with blanks on the right.
std::string cadrer(const std::string &t, int largeur) {
    std::string r = t.substr(0, static_cast<size_t>(largeur));
    r.resize(static_cast<size_t>(largeur), ' ');
    return r;
}

const char *const NOMS[] = {
    "Rue de la Paix",  "Paris, 8e",      "5\"",          "dit \"le Grand\", ou pas",
    "",                "  Pont Neuf  ",  "Quai,Est",     "Chemin des Dames",
    "A",               "\"",             "Route de Brest", "Lann, Ty, Ker",
};
const char *const DATES[] = {"19950527", "        ", "19950000", "20011231", "00000000", "18991102", "20240000"};

// The user's items of the attribute tables, after the bookkeeping ones.
const std::vector<t_item> ITEMS_UTILISATEUR = {
    {"ENTIER", 6, 6, -1, 3},   {"NOMBRE", 9, 9, 2, 4},      {"REEL4", 4, 12, 3, 6}, {"REEL8", 8, 18, 5, 6},
    {"NOM", 30, 30, -1, 2},    {"DATE_RELEVE", 8, 10, -1, 1}, {"CLASSE", 4, 5, -1, 5},
};

void ajouter_valeurs_utilisateur(t_enregistrement &r, long k) {
    r.format("%6ld", (k * 7919) % 100000 - (k % 3 == 0 ? 50000 : 0));
    // A number item travels in the exponent form of the reals.
    r.reel14(static_cast<double>((k * 31337) % 1000000) / 100.0 - (k % 5 == 0 ? 12345.0 : 0.0));
    r.reel14(static_cast<double>(k % 1000) * 1.25 - 300.0);
    r.reel24(static_cast<double>(k) * 0.001 + 1.0 / 3.0);
    r.ajouter(cadrer(NOMS[k % 12], 30));
    r.ajouter(DATES[k % 7]);
    r.entier11(k % 17);
}

// At most 12 characters, so that the item "NAME-ID" leaves offset 15 of its
// definition line to the width.
std::string nom_de_couverture(const char *chemin) {
    const char *base = std::strrchr(chemin, '/');
    base = base ? base + 1 : chemin;
    std::string nom;
    for (const char *p = base; *p && *p != '.' && nom.size() < 12; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
        nom += c;
    }
    return nom.empty() ? std::string("GENERE") : nom;
}

struct t_emprise {
    double x0, y0;  // lower-left corner
    double pas;     // one unit of the grid or the walks
};

t_emprise emprise(bool degres) {
    // Degrees: south of the equator and west of Greenwich, so that both
    // coordinates are negative. Metres: a projected grid.
    return degres ? t_emprise{-74.5, -52.25, 0.0005} : t_emprise{312500.0, 4187500.0, 10.0};
}

void ecrire_tic_et_fin(t_sortie &s, const std::string &cov, double xmin, double ymin, double xmax, double ymax) {
    std::vector<t_item> tics = {{"IDTIC", 4, 5, -1, 5}, {"XTIC", 4, 12, 3, 6}, {"YTIC", 4, 12, 3, 6}};
    ecrire_en_tete_de_table(s, cov + ".TIC", tics, 4);
    const double xs[4] = {xmin, xmin, xmax, xmax};
    const double ys[4] = {ymin, ymax, ymax, ymin};
    for (int i = 0; i < 4; ++i) {
        t_enregistrement r;
        r.entier11(i + 1);
        r.reel14(xs[i]);
        r.reel14(ys[i]);
        r.ecrire(s);
    }
    s.ligne("EOI");
    s.ligne("EOS");
}

void ecrire_bnd(t_sortie &s, const std::string &cov, double xmin, double ymin, double xmax, double ymax) {
    std::vector<t_item> bnd = {
        {"XMIN", 4, 12, 3, 6}, {"YMIN", 4, 12, 3, 6}, {"XMAX", 4, 12, 3, 6}, {"YMAX", 4, 12, 3, 6}};
    ecrire_en_tete_de_table(s, cov + ".BND", bnd, 1);
    s.ligne(reel14(xmin) + reel14(ymin) + reel14(xmax) + reel14(ymax));
}

std::vector<t_item> items_avec(std::vector<t_item> tete) {
    for (const t_item &it : ITEMS_UTILISATEUR) tete.push_back(it);
    return tete;
}

// ---- Lines: arcs as short walks across a band, several per row.

struct t_ligne_gen {
    long nb_arcs;
    bool degres;
};

std::vector<t_point> points_de_l_arc(const t_emprise &em, long k) {
    int n = 2 + static_cast<int>((k * 37) % 59);  // 2 to 60 points
    long rangee = k / 200;
    long colonne = k % 200;
    double x = em.x0 + static_cast<double>(colonne) * 64.0 * em.pas;
    double y = em.y0 + static_cast<double>(rangee) * 8.0 * em.pas;
    std::vector<t_point> p;
    for (int i = 0; i < n; ++i) {
        double dy = static_cast<double>(((k + i) * 13) % 7) * em.pas;
        p.push_back({x + static_cast<double>(i) * em.pas, y + dy});
    }
    return p;
}

double longueur(const std::vector<t_point> &p) {
    double l = 0;
    for (size_t i = 1; i < p.size(); ++i) l += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return l;
}

void generer_lignes(t_sortie &s, const std::string &cov, long nb, bool degres) {
    t_emprise em = emprise(degres);
    s.printf_ligne("EXP  0 /GENERE/%s.E00", cov.c_str());
    s.ligne("ARC  2");
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (long k = 0; k < nb; ++k) {
        std::vector<t_point> p = points_de_l_arc(em, k);
        s.printf_ligne("%10ld%10ld%10ld%10ld%10d%10d%10zu", k + 1, k + 1, 2 * k + 1, 2 * k + 2, 0, 0, p.size());
        ecrire_points(s, p);
        for (const t_point &q : p) {
            xmin = std::min(xmin, q.x);
            xmax = std::max(xmax, q.x);
            ymin = std::min(ymin, q.y);
            ymax = std::max(ymax, q.y);
        }
    }
    if (nb == 0) xmin = ymin = xmax = ymax = 0;
    s.printf_ligne("%10d%10d%10d%10d%10d%10d%10d", -1, 0, 0, 0, 0, 0, 0);
    s.ligne("SIN  2");
    s.ligne("EOX");
    s.ligne("IFO  2");
    std::vector<t_item> items = items_avec({{"FNODE#", 4, 5, -1, 5},
                                            {"TNODE#", 4, 5, -1, 5},
                                            {"LPOLY#", 4, 5, -1, 5},
                                            {"RPOLY#", 4, 5, -1, 5},
                                            {"LENGTH", 4, 12, 3, 6},
                                            {(cov + "#").c_str(), 4, 5, -1, 5},
                                            {(cov + "-ID").c_str(), 4, 5, -1, 5}});
    std::string diese = cov + "#", ident = cov + "-ID";
    items[5].nom = diese.c_str();
    items[6].nom = ident.c_str();
    ecrire_en_tete_de_table(s, cov + ".AAT", items, nb);
    for (long k = 0; k < nb; ++k) {
        t_enregistrement r;
        r.entier11(2 * k + 1);
        r.entier11(2 * k + 2);
        r.entier11(0);
        r.entier11(0);
        r.reel14(longueur(points_de_l_arc(em, k)));
        r.entier11(k + 1);
        r.entier11(k + 1);
        ajouter_valeurs_utilisateur(r, k);
        r.ecrire(s);
    }
    ecrire_bnd(s, cov, xmin, ymin, xmax, ymax);
    ecrire_tic_et_fin(s, cov, xmin, ymin, xmax, ymax);
}

// ---- Points: labels on a square grid.

t_point position_du_point(const t_emprise &em, long k) {
    long c = k % 1000;
    long r = k / 1000;
    return {em.x0 + static_cast<double>(c) * 3.0 * em.pas + static_cast<double>(r % 3) * em.pas,
            em.y0 + static_cast<double>(r) * 3.0 * em.pas};
}

void generer_points(t_sortie &s, const std::string &cov, long nb, bool degres) {
    t_emprise em = emprise(degres);
    s.printf_ligne("EXP  0 /GENERE/%s.E00", cov.c_str());
    s.ligne("LAB  2");
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (long k = 0; k < nb; ++k) {
        t_point p = position_du_point(em, k);
        s.printf_ligne("%10ld%10d%s%s", k + 1, 0, reel14(p.x).c_str(), reel14(p.y).c_str());
        s.ligne(reel14(p.x) + reel14(p.y) + reel14(p.x) + reel14(p.y));
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    if (nb == 0) xmin = ymin = xmax = ymax = 0;
    s.printf_ligne("%10d%10d%s%s", -1, 0, reel14(0).c_str(), reel14(0).c_str());
    s.ligne("SIN  2");
    s.ligne("EOX");
    s.ligne("IFO  2");
    ecrire_bnd(s, cov, xmin, ymin, xmax, ymax);
    std::string diese = cov + "#", ident = cov + "-ID";
    std::vector<t_item> items = items_avec({{"AREA", 4, 12, 3, 6},
                                            {"PERIMETER", 4, 12, 3, 6},
                                            {diese.c_str(), 4, 5, -1, 5},
                                            {ident.c_str(), 4, 5, -1, 5}});
    ecrire_en_tete_de_table(s, cov + ".PAT", items, nb);
    for (long k = 0; k < nb; ++k) {
        t_enregistrement r;
        r.reel14(0);
        r.reel14(0);
        r.entier11(k + 1);
        r.entier11(k + 1);
        ajouter_valeurs_utilisateur(r, k);
        r.ecrire(s);
    }
    ecrire_tic_et_fin(s, cov, xmin, ymin, xmax, ymax);
}

// ---- Polygons: a grid of nx by ny cells.
//
// Nodes (i, j), 0 <= i <= nx, 0 <= j <= ny. Arcs are written row by row:
// for row j the horizontal arcs H(i, j) (from node (i, j) eastwards), then,
// below the top row, the vertical arcs V(i, j) (from (i, j) northwards),
// then the islands of the row's cells. A cell is walked clockwise:
// +V(i, j), +H(i, j+1), -V(i+1, j), -H(i, j); so every shared arc is read
// forwards by one cell and backwards by the other. Every seventh cell holds
// a square island (one closed arc, walked counter-clockwise by the cell,
// clockwise by the island's own polygon).

enum class t_ordre { PAL, COLONNES, HASARD };

// The arc numbers of an order: numero[k] is the number of the arc that the
// PAL order numbers k (1 to n); colonne[k] the column that arc belongs to.
std::vector<long> numeros_dans_l_ordre(t_ordre ordre, const std::vector<long> &colonne) {
    long n = static_cast<long>(colonne.size()) - 1;
    std::vector<long> pal(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k) pal[static_cast<size_t>(k)] = k + 1;
    if (ordre == t_ordre::COLONNES) {
        // Column by column, each column's arcs in their PAL order.
        std::stable_sort(pal.begin(), pal.end(),
                         [&](long a, long b) { return colonne[static_cast<size_t>(a)] < colonne[static_cast<size_t>(b)]; });
    } else if (ordre == t_ordre::HASARD) {
        uint64_t etat = 0x9E3779B97F4A7C15ULL;
        for (long k = n - 1; k > 0; --k) {
            etat = etat * 6364136223846793005ULL + 1442695040888963407ULL;
            auto j = static_cast<long>((etat >> 33) % static_cast<uint64_t>(k + 1));
            std::swap(pal[static_cast<size_t>(k)], pal[static_cast<size_t>(j)]);
        }
    }
    // pal now lists the PAL numbers in the order of the new numbers.
    std::vector<long> numero(static_cast<size_t>(n + 1), 0);
    for (long k = 0; k < n; ++k) numero[static_cast<size_t>(pal[static_cast<size_t>(k)])] = k + 1;
    return numero;
}

constexpr int POINTS_PAR_COTE = 12;  // points of a cell side, both nodes included
constexpr int POINTS_PAR_ILE = 17;   // island ring, closed

struct t_grille {
    long nx, ny;
    t_emprise em;
    double cote;  // cell side
    std::vector<long> premiere_ile;  // per row: number of islands before it

    t_grille(long nx_, long ny_, bool degres) : nx(nx_), ny(ny_), em(emprise(degres)) {
        cote = em.pas * 40.0;
        premiere_ile.resize(static_cast<size_t>(ny + 1));
        long n = 0;
        for (long j = 0; j <= ny; ++j) {
            premiere_ile[static_cast<size_t>(j)] = n;
            if (j < ny) {
                for (long i = 0; i < nx; ++i) n += a_une_ile(i, j);
            }
        }
    }
    bool a_une_ile(long i, long j) const { return (i + j * nx) % 7 == 3; }
    long nb_iles() const { return premiere_ile[static_cast<size_t>(ny)]; }
    // Arcs of rows before j: nx horizontal, nx + 1 vertical and the islands per row.
    long arcs_avant_rangee(long j) const { return j * (2 * nx + 1) + premiere_ile[static_cast<size_t>(j)]; }
    // The arcs' numbers in the PAL's order...
    long pal_h(long i, long j) const { return arcs_avant_rangee(j) + i + 1; }
    long pal_v(long i, long j) const { return arcs_avant_rangee(j) + nx + i + 1; }
    long pal_ile(long i, long j) const {
        long n = 0;
        for (long k = 0; k < i; ++k) n += a_une_ile(k, j);
        return arcs_avant_rangee(j) + 2 * nx + 1 + n + 1;
    }
    // ... and in the order asked for.
    std::vector<long> numero;
    long arc_h(long i, long j) const { return numero[static_cast<size_t>(pal_h(i, j))]; }
    long arc_v(long i, long j) const { return numero[static_cast<size_t>(pal_v(i, j))]; }
    long arc_ile(long i, long j) const { return numero[static_cast<size_t>(pal_ile(i, j))]; }
    long nb_arcs() const { return arcs_avant_rangee(ny) + nx; }
    long noeud(long i, long j) const { return j * (nx + 1) + i + 1; }
    long polygone(long i, long j) const { return 2 + j * nx + i; }  // 1 is the universe
    long polygone_ile(long n) const { return 2 + nx * ny + n; }     // n: island rank
    long nb_polygones() const { return 1 + nx * ny + nb_iles(); }

    t_point noeud_xy(long i, long j) const {
        return {em.x0 + static_cast<double>(i) * cote, em.y0 + static_cast<double>(j) * cote};
    }
    // A side from node a to node b, its inner points pushed a little aside
    // (never as far as an island).
    std::vector<t_point> cote_de(t_point a, t_point b, long graine) const {
        std::vector<t_point> p;
        double nxv = -(b.y - a.y), nyv = b.x - a.x;  // normal, length of the side
        for (int k = 0; k < POINTS_PAR_COTE; ++k) {
            double t = static_cast<double>(k) / (POINTS_PAR_COTE - 1);
            double d = (k == 0 || k == POINTS_PAR_COTE - 1) ? 0.0
                                                            : 0.02 * static_cast<double>(((graine + k) * 3) % 5 - 2);
            p.push_back({a.x + t * (b.x - a.x) + d * nxv, a.y + t * (b.y - a.y) + d * nyv});
        }
        return p;
    }
    std::vector<t_point> arc_horizontal(long i, long j) const {
        return cote_de(noeud_xy(i, j), noeud_xy(i + 1, j), i * 3 + j);
    }
    std::vector<t_point> arc_vertical(long i, long j) const {
        return cote_de(noeud_xy(i, j), noeud_xy(i, j + 1), i + j * 5);
    }
    // The island of cell (i, j), clockwise, from and back to its node.
    std::vector<t_point> ile(long i, long j) const {
        t_point c = noeud_xy(i, j);
        double a = c.x + cote * 0.3, b = c.y + cote * 0.3, l = cote * 0.4;
        std::vector<t_point> p;
        const int par_cote = (POINTS_PAR_ILE - 1) / 4;
        // (a, b) -> (a, b + l) -> (a + l, b + l) -> (a + l, b) -> (a, b)
        for (int s = 0; s < 4; ++s) {
            for (int k = 0; k < par_cote; ++k) {
                double t = l * static_cast<double>(k) / par_cote;
                switch (s) {
                case 0: p.push_back({a, b + t}); break;
                case 1: p.push_back({a + t, b + l}); break;
                case 2: p.push_back({a + l, b + l - t}); break;
                default: p.push_back({a + l - t, b}); break;
                }
            }
        }
        p.push_back({a, b});
        return p;
    }
};

// Area of a ring by the shoelace formula (positive when clockwise, as
// ARC/INFO counts a polygon's own area).
double aire_horaire(const std::vector<t_point> &p) {
    double s = 0;
    for (size_t k = 0; k + 1 < p.size(); ++k) s += p[k].x * p[k + 1].y - p[k + 1].x * p[k].y;
    return -s / 2;
}

void ecrire_arc(t_sortie &s, long numero, long de, long a, long gauche, long droite, const std::vector<t_point> &p) {
    s.printf_ligne("%10ld%10ld%10ld%10ld%10ld%10ld%10zu", numero, numero, de, a, gauche, droite, p.size());
    ecrire_points(s, p);
}

// One polygon record: its entry count, its box, then its entries two to a line.
void ecrire_polygone(t_sortie &s, const std::vector<long> &entrees, double xmin, double ymin, double xmax,
                     double ymax) {
    s.printf_ligne("%10zu%s%s%s%s", entrees.size() / 3, reel14(xmin).c_str(), reel14(ymin).c_str(),
                   reel14(xmax).c_str(), reel14(ymax).c_str());
    std::string ligne;
    char t[16];
    for (size_t k = 0; k < entrees.size(); ++k) {
        std::snprintf(t, sizeof t, "%10ld", entrees[k]);
        ligne += t;
        if (k % 6 == 5 || k + 1 == entrees.size()) {
            s.ligne(ligne);
            ligne.clear();
        }
    }
}

// One arc of the polygon grid: a cell side or an island.
struct t_arc_de_grille {
    enum { HORIZONTAL, VERTICAL, ILE } genre;
    long i, j, ile;  // ile: the island's rank
};

void generer_polygones(t_sortie &s, const std::string &cov, long nx, long ny, bool degres, t_ordre ordre) {
    t_grille g(nx, ny, degres);
    // The arcs in the PAL's order, then numbered in the order asked for.
    std::vector<t_arc_de_grille> arcs(1);
    long ile = 0;
    for (long j = 0; j <= ny; ++j) {
        for (long i = 0; i < nx; ++i) arcs.push_back({t_arc_de_grille::HORIZONTAL, i, j, 0});
        if (j == ny) break;
        for (long i = 0; i <= nx; ++i) arcs.push_back({t_arc_de_grille::VERTICAL, i, j, 0});
        for (long i = 0; i < nx; ++i) {
            if (g.a_une_ile(i, j)) arcs.push_back({t_arc_de_grille::ILE, i, j, ile++});
        }
    }
    std::vector<long> colonne(arcs.size());
    for (size_t k = 1; k < arcs.size(); ++k) colonne[k] = arcs[k].i;
    g.numero = numeros_dans_l_ordre(ordre, colonne);
    std::vector<size_t> par_numero(arcs.size());
    for (size_t k = 1; k < arcs.size(); ++k) par_numero[static_cast<size_t>(g.numero[k])] = k;

    s.printf_ligne("EXP  0 /GENERE/%s.E00", cov.c_str());
    s.ligne("ARC  2");
    for (size_t numero = 1; numero < arcs.size(); ++numero) {
        const t_arc_de_grille &a = arcs[par_numero[numero]];
        auto n = static_cast<long>(numero);
        long i = a.i, j = a.j;
        if (a.genre == t_arc_de_grille::HORIZONTAL) {
            long gauche = j < ny ? g.polygone(i, j) : 1;  // north of an eastward arc
            long droite = j > 0 ? g.polygone(i, j - 1) : 1;
            ecrire_arc(s, n, g.noeud(i, j), g.noeud(i + 1, j), gauche, droite, g.arc_horizontal(i, j));
        } else if (a.genre == t_arc_de_grille::VERTICAL) {
            long gauche = i > 0 ? g.polygone(i - 1, j) : 1;  // west of a northward arc
            long droite = i < nx ? g.polygone(i, j) : 1;
            ecrire_arc(s, n, g.noeud(i, j), g.noeud(i, j + 1), gauche, droite, g.arc_vertical(i, j));
        } else {
            long noeud = (nx + 1) * (ny + 1) + a.ile + 1;
            ecrire_arc(s, n, noeud, noeud, g.polygone(i, j), g.polygone_ile(a.ile), g.ile(i, j));
        }
    }
    s.printf_ligne("%10d%10d%10d%10d%10d%10d%10d", -1, 0, 0, 0, 0, 0, 0);

    // One label inside each polygon (cells: in their south-western quarter,
    // away from the island; islands: at their centre).
    s.ligne("LAB  2");
    ile = 0;
    for (long j = 0; j < ny; ++j) {
        for (long i = 0; i < nx; ++i) {
            t_point c = g.noeud_xy(i, j);
            t_point p{c.x + g.cote * 0.15, c.y + g.cote * 0.15};
            s.printf_ligne("%10ld%10ld%s%s", g.polygone(i, j) - 1, g.polygone(i, j), reel14(p.x).c_str(),
                           reel14(p.y).c_str());
            s.ligne(reel14(p.x) + reel14(p.y) + reel14(p.x) + reel14(p.y));
        }
    }
    for (long j = 0; j < ny; ++j) {
        for (long i = 0; i < nx; ++i) {
            if (!g.a_une_ile(i, j)) continue;
            t_point c = g.noeud_xy(i, j);
            t_point p{c.x + g.cote * 0.5, c.y + g.cote * 0.5};
            s.printf_ligne("%10ld%10ld%s%s", g.polygone_ile(ile) - 1, g.polygone_ile(ile), reel14(p.x).c_str(),
                           reel14(p.y).c_str());
            s.ligne(reel14(p.x) + reel14(p.y) + reel14(p.x) + reel14(p.y));
            ++ile;
        }
    }
    s.printf_ligne("%10d%10d%s%s", -1, 0, reel14(0).c_str(), reel14(0).c_str());

    t_point bas = g.noeud_xy(0, 0), haut = g.noeud_xy(nx, ny);
    double marge = g.cote * 0.1;  // the sides wander a little outside
    double xmin = bas.x - marge, ymin = bas.y - marge, xmax = haut.x + marge, ymax = haut.y + marge;

    s.ligne("PAL  2");
    // The universe: a leading separator, then the outer boundary
    // counter-clockwise (the universe lies on the right of each arc).
    std::vector<long> u = {0, 0, 0};
    for (long i = 0; i < nx; ++i) u.insert(u.end(), {g.arc_h(i, 0), g.noeud(i, 0), g.polygone(i, 0)});
    for (long j = 0; j < ny; ++j) u.insert(u.end(), {g.arc_v(nx, j), g.noeud(nx, j), g.polygone(nx - 1, j)});
    for (long i = nx - 1; i >= 0; --i) u.insert(u.end(), {-g.arc_h(i, ny), g.noeud(i + 1, ny), g.polygone(i, ny - 1)});
    for (long j = ny - 1; j >= 0; --j) u.insert(u.end(), {-g.arc_v(0, j), g.noeud(0, j + 1), g.polygone(0, j)});
    ecrire_polygone(s, u, xmin, ymin, xmax, ymax);
    ile = 0;
    std::vector<double> aires;  // cells, then islands
    std::vector<double> perimetres;
    std::vector<double> aires_iles, perimetres_iles;
    double cote_peri = longueur(g.arc_horizontal(0, 0));
    for (long j = 0; j < ny; ++j) {
        for (long i = 0; i < nx; ++i) {
            auto voisin = [&](long a, long b) { return (a < 0 || b < 0 || a >= nx || b >= ny) ? 1 : g.polygone(a, b); };
            std::vector<long> e = {g.arc_v(i, j),      g.noeud(i, j),         voisin(i - 1, j),
                                   g.arc_h(i, j + 1),  g.noeud(i, j + 1),     voisin(i, j + 1),
                                   -g.arc_v(i + 1, j), g.noeud(i + 1, j + 1), voisin(i + 1, j),
                                   -g.arc_h(i, j),     g.noeud(i + 1, j),     voisin(i, j - 1)};
            // The cell's own area: its four sides, with their wandering points.
            std::vector<t_point> anneau;
            auto ajouter = [&](std::vector<t_point> p, bool arriere) {
                if (arriere) std::reverse(p.begin(), p.end());
                anneau.insert(anneau.end(), anneau.empty() ? p.begin() : p.begin() + 1, p.end());
            };
            ajouter(g.arc_vertical(i, j), false);
            ajouter(g.arc_horizontal(i, j + 1), false);
            ajouter(g.arc_vertical(i + 1, j), true);
            ajouter(g.arc_horizontal(i, j), true);
            double aire = aire_horaire(anneau);
            double perimetre = longueur(anneau);
            t_point c = g.noeud_xy(i, j);
            double x0 = c.x - marge, y0 = c.y - marge, x1 = c.x + g.cote + marge, y1 = c.y + g.cote + marge;
            if (g.a_une_ile(i, j)) {
                long n = (nx + 1) * (ny + 1) + ile + 1;
                e.insert(e.end(), {0, 0, 0, -g.arc_ile(i, j), n, g.polygone_ile(ile)});
                std::vector<t_point> p = g.ile(i, j);
                aire -= aire_horaire(p);
                perimetre += longueur(p);
                aires_iles.push_back(aire_horaire(p));
                perimetres_iles.push_back(longueur(p));
                ++ile;
            }
            aires.push_back(aire);
            perimetres.push_back(perimetre);
            ecrire_polygone(s, e, x0, y0, x1, y1);
        }
    }
    (void)cote_peri;
    ile = 0;
    for (long j = 0; j < ny; ++j) {
        for (long i = 0; i < nx; ++i) {
            if (!g.a_une_ile(i, j)) continue;
            std::vector<t_point> p = g.ile(i, j);
            double x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
            for (const t_point &q : p) {
                x0 = std::min(x0, q.x);
                y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x);
                y1 = std::max(y1, q.y);
            }
            long n = (nx + 1) * (ny + 1) + ile + 1;
            ecrire_polygone(s, {g.arc_ile(i, j), n, g.polygone(i, j)}, x0, y0, x1, y1);
            ++ile;
        }
    }
    s.printf_ligne("%10d%10d%10d%10d%10d%10d%10d", -1, 0, 0, 0, 0, 0, 0);
    s.ligne("SIN  2");
    s.ligne("EOX");
    s.ligne("IFO  2");
    ecrire_bnd(s, cov, xmin, ymin, xmax, ymax);
    std::string diese = cov + "#", ident = cov + "-ID";
    std::vector<t_item> items = items_avec({{"AREA", 4, 12, 3, 6},
                                            {"PERIMETER", 4, 12, 3, 6},
                                            {diese.c_str(), 4, 5, -1, 5},
                                            {ident.c_str(), 4, 5, -1, 5}});
    long nb = g.nb_polygones();
    ecrire_en_tete_de_table(s, cov + ".PAT", items, nb);
    double total = 0;
    for (double a : aires) total += a;
    {
        t_enregistrement r;  // the universe: minus the whole area
        r.reel14(-total);
        r.reel14(2.0 * static_cast<double>(nx + ny) * cote_peri);
        r.entier11(1);
        r.entier11(0);
        ajouter_valeurs_utilisateur(r, 0);
        r.ecrire(s);
    }
    for (long k = 0; k + 1 < nb; ++k) {
        bool cellule = k < nx * ny;
        size_t q = static_cast<size_t>(cellule ? k : k - nx * ny);
        t_enregistrement r;
        r.reel14(cellule ? aires[q] : aires_iles[q]);
        r.reel14(cellule ? perimetres[q] : perimetres_iles[q]);
        r.entier11(k + 2);
        r.entier11(k + 1);
        ajouter_valeurs_utilisateur(r, k + 1);
        r.ecrire(s);
    }
    ecrire_tic_et_fin(s, cov, xmin, ymin, xmax, ymax);
}

enum class t_mode { LIGNES, POINTS, POLYGONES };

// Bytes that a count of objects (lines, points) or a grid side gives.
uint64_t taille_pour(t_mode mode, long n, bool degres) {
    t_sortie nulle(nullptr);
    switch (mode) {
    case t_mode::LIGNES: generer_lignes(nulle, "GENERE", n, degres); break;
    case t_mode::POINTS: generer_points(nulle, "GENERE", n, degres); break;
    case t_mode::POLYGONES: generer_polygones(nulle, "GENERE", n, n, degres, t_ordre::PAL); break;
    }
    return nulle.octets();
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage : generer_e00 lignes|points|polygones TAILLE_MO SORTIE.e00 [--degres|--metres]"
                 " [--ordre pal|colonnes|hasard]\n"
                 "        generer_e00 grille lignes|polygones|mixte|points N K SORTIE.e00 [--ordre pal|colonnes|hasard]\n");
    std::exit(2);
}

// The order named by an argument.
t_ordre ordre_nomme(const char *nom) {
    if (std::strcmp(nom, "pal") == 0) return t_ordre::PAL;
    if (std::strcmp(nom, "colonnes") == 0) return t_ordre::COLONNES;
    if (std::strcmp(nom, "hasard") == 0) return t_ordre::HASARD;
    usage();
}

// ---- Small grids (grille): N x N cells of 1000 m, every edge one arc of K
// points, LF line ends.

class t_grille_simple {
public:
    t_grille_simple(const std::string &genre, long n, long k, t_ordre ordre)
        : n_(n), k_(k), polygones_(genre == "polygones" || genre == "mixte"), points_(genre == "points"),
          table_arcs_(genre == "lignes" || genre == "mixte") {
        // The column of each arc in the PAL's order: the horizontal edges
        // row by row, then the vertical ones column by column.
        std::vector<long> colonne(1);
        for (long j = 0; j <= n_; ++j) {
            for (long i = 0; i < n_; ++i) colonne.push_back(i);
        }
        for (long i = 0; i <= n_; ++i) {
            for (long j = 0; j < n_; ++j) colonne.push_back(i);
        }
        numero_ = numeros_dans_l_ordre(ordre, colonne);
    }

    std::string texte() {
        ligne("EXP  0 /DONNEES/GRILLE.E00");
        if (!points_) arcs();
        if (polygones_) pal();
        if (polygones_ || points_) lab();
        ligne("IFO  2");
        const std::vector<t_item_simple> bnd = {
            {"XMIN", 4, 12, 60, 3}, {"YMIN", 4, 12, 60, 3}, {"XMAX", 4, 12, 60, 3}, {"YMAX", 4, 12, 60, 3}};
        table(".BND", bnd, {reel(X0) + reel(Y0) + reel(X0 + static_cast<double>(n_) * PAS) +
                            reel(Y0 + static_cast<double>(n_) * PAS)});
        if (table_arcs_) aat();
        if (polygones_ || points_) pat();
        ligne("EOI");
        ligne("EOS");
        return texte_;
    }

private:
    struct t_item_simple {
        const char *nom;
        int largeur;
        int sortie;
        int type;
        int decimales;  // -1 when none
    };
    struct t_arc {
        long de, a, gauche, droite;
        std::vector<std::pair<double, double>> points;
    };
    static constexpr double PAS = 1000.0;
    static constexpr double X0 = 300000.0;
    static constexpr double Y0 = 4100000.0;

    void ligne(const std::string &t) {
        texte_ += t;
        texte_ += '\n';
    }
    static std::string format(const char *f, ...) __attribute__((format(printf, 1, 2))) {
        char t[256];
        va_list args;
        va_start(args, f);
        std::vsnprintf(t, sizeof t, f, args);
        va_end(args);
        return t;
    }
    static std::string reel(double v) { return format("%14.7E", v); }
    static std::string entier(long v) { return format("%10ld", v); }
    static std::string entiers(std::initializer_list<long> valeurs) {
        std::string t;
        for (long v : valeurs) t += entier(v);
        return t;
    }
    static std::string a_gauche(std::string t, size_t largeur) {
        if (t.size() < largeur) t.resize(largeur, ' ');
        return t;
    }

    long noeud(long i, long j) const { return j * (n_ + 1) + i + 1; }
    long cellule(long i, long j) const { return (i >= 0 && i < n_ && j >= 0 && j < n_) ? 2 + j * n_ + i : 1; }
    long h(long i, long j) const { return numero_[static_cast<size_t>(1 + j * n_ + i)]; }
    long v(long i, long j) const { return numero_[static_cast<size_t>(1 + (n_ + 1) * n_ + i * n_ + j)]; }
    double fraction(long t) const { return static_cast<double>(t) / static_cast<double>(k_ - 1); }

    void arcs() {
        for (long j = 0; j <= n_; ++j) {  // horizontal edges, left to right
            for (long i = 0; i < n_; ++i) {
                t_arc a{noeud(i, j), noeud(i + 1, j), cellule(i, j), cellule(i, j - 1), {}};
                for (long t = 0; t < k_; ++t)
                    a.points.emplace_back(X0 + (static_cast<double>(i) + fraction(t)) * PAS,
                                          Y0 + static_cast<double>(j) * PAS + static_cast<double>(t % 2) * 0.0);
                arcs_.push_back(a);
            }
        }
        for (long i = 0; i <= n_; ++i) {  // vertical edges, bottom to top
            for (long j = 0; j < n_; ++j) {
                t_arc a{noeud(i, j), noeud(i, j + 1), cellule(i - 1, j), cellule(i, j), {}};
                for (long t = 0; t < k_; ++t)
                    a.points.emplace_back(X0 + static_cast<double>(i) * PAS,
                                          Y0 + (static_cast<double>(j) + fraction(t)) * PAS);
                arcs_.push_back(a);
            }
        }
        // Listed by their numbers.
        std::vector<t_arc> par_numero(arcs_.size());
        for (size_t k = 0; k < arcs_.size(); ++k) par_numero[static_cast<size_t>(numero_[k + 1] - 1)] = arcs_[k];
        arcs_.swap(par_numero);
        ligne("ARC  2");
        long numero = 0;
        for (const t_arc &a : arcs_) {
            ++numero;
            ligne(entiers({numero, numero, a.de, a.a, a.gauche, a.droite, static_cast<long>(a.points.size())}));
            for (size_t p = 0; p < a.points.size(); p += 2) {
                std::string t = reel(a.points[p].first) + reel(a.points[p].second);
                if (p + 1 < a.points.size()) t += reel(a.points[p + 1].first) + reel(a.points[p + 1].second);
                ligne(t);
            }
        }
        ligne(entiers({-1, 0, 0, 0, 0, 0, 0}));
    }

    void polygone(const std::vector<long> &liste, double xmin, double ymin, double xmax, double ymax) {
        ligne(entier(static_cast<long>(liste.size())) + reel(xmin) + reel(ymin) + reel(xmax) + reel(ymax));
        for (size_t p = 0; p < liste.size(); p += 2) {
            std::string t = entiers({liste[p], 0, 0});
            if (p + 1 < liste.size()) t += entiers({liste[p + 1], 0, 0});
            ligne(t);
        }
    }

    void pal() {
        const double cote = static_cast<double>(n_) * PAS;
        ligne("PAL  2");
        // The universe: the outer boundary, once round.
        std::vector<long> tour;
        for (long i = 0; i < n_; ++i) tour.push_back(h(i, 0));
        for (long j = 0; j < n_; ++j) tour.push_back(v(n_, j));
        for (long i = n_ - 1; i >= 0; --i) tour.push_back(-h(i, n_));
        for (long j = n_ - 1; j >= 0; --j) tour.push_back(-v(0, j));
        polygone(tour, X0, Y0, X0 + cote, Y0 + cote);
        for (long j = 0; j < n_; ++j) {
            for (long i = 0; i < n_; ++i) {
                polygone({h(i, j), v(i + 1, j), -h(i, j + 1), -v(i, j)}, X0 + static_cast<double>(i) * PAS,
                         Y0 + static_cast<double>(j) * PAS, X0 + static_cast<double>(i + 1) * PAS,
                         Y0 + static_cast<double>(j + 1) * PAS);
            }
        }
        ligne(entiers({-1, 0, 0, 0, 0, 0, 0}));
    }

    void lab() {
        ligne("LAB  2");
        for (long j = 0; j < n_; ++j) {
            for (long i = 0; i < n_; ++i) {
                double x = X0 + (static_cast<double>(i) + 0.5) * PAS, y = Y0 + (static_cast<double>(j) + 0.5) * PAS;
                ligne(entier(h(i, j)) + entier(polygones_ ? cellule(i, j) : 0) + reel(x) + reel(y));
                ligne(reel(x) + reel(y) + reel(x) + reel(y));
            }
        }
        ligne(entier(-1) + entier(0) + reel(0.0) + reel(0.0));
    }

    // An INFO table: its header, its item definitions, its records cut into
    // lines of 80 characters.
    void table(const char *suffixe, const std::vector<t_item_simple> &items, const std::vector<std::string> &enr) {
        int position = 1;
        std::vector<std::string> definitions;
        int numero = 0;
        for (const t_item_simple &it : items) {
            std::string decimales = it.decimales >= 0 ? format("%2d", it.decimales) : "-1";
            definitions.push_back(format("%-16s%3d-1%5d-1%4d%s%3d-1  -1  -1-1%20d-", it.nom, it.largeur, position,
                                         it.sortie, decimales.c_str(), it.type, ++numero));
            position += it.largeur;
        }
        int n = static_cast<int>(items.size());
        ligne(format("%-32sXX%4d%4d%4d%10ld", (std::string("GRILLE") + suffixe).c_str(), n, n, position - 1,
                     static_cast<long>(enr.size())));
        for (const std::string &d : definitions) ligne(d);
        for (std::string t : enr) {
            while (t.size() > 80) {
                ligne(t.substr(0, 80));
                t.erase(0, 80);
            }
            ligne(t);
        }
    }

    void aat() {
        const std::vector<t_item_simple> items = {
            {"FNODE#", 4, 5, 50, -1}, {"TNODE#", 4, 5, 50, -1}, {"LPOLY#", 4, 5, 50, -1},
            {"RPOLY#", 4, 5, 50, -1}, {"LENGTH", 4, 12, 60, 3}, {"GRILLE#", 4, 5, 50, -1},
            {"GRILLE-ID", 4, 5, 50, -1}, {"NOM", 12, 12, 20, -1}};
        std::vector<std::string> enr;
        long numero = 0;
        for (const t_arc &a : arcs_) {
            ++numero;
            enr.push_back(format("%11ld%11ld%11ld%11ld", a.de, a.a, a.gauche, a.droite) + reel(PAS) +
                          format("%11ld%11ld", numero, numero) + a_gauche(format("ARC %ld", numero), 12));
        }
        table(".AAT", items, enr);
    }

    void pat() {
        const std::vector<t_item_simple> items = {{"AREA", 4, 12, 60, 3},
                                                  {"PERIMETER", 4, 12, 60, 3},
                                                  {"GRILLE#", 4, 5, 50, -1},
                                                  {"GRILLE-ID", 4, 5, 50, -1},
                                                  {"ETIQUETTE", 10, 10, 20, -1}};
        std::vector<std::string> enr;
        if (polygones_) {
            enr.push_back(reel(static_cast<double>(-n_ * n_) * PAS * PAS) + reel(static_cast<double>(4 * n_) * PAS) +
                          format("%11d%11d", 1, 0) + std::string(10, ' '));
        }
        for (long c = 0; c < n_ * n_; ++c) {
            enr.push_back(reel(PAS * PAS) + reel(4 * PAS) + format("%11ld%11ld", c + 2, c + 1) +
                          a_gauche(format("C%ld", c), 10));
        }
        table(".PAT", items, enr);
    }

    long n_, k_;
    bool polygones_, points_, table_arcs_;
    std::vector<long> numero_;  // by the arc's number in the PAL's order
    std::vector<t_arc> arcs_;
    std::string texte_;
};

// generer_e00 grille GENRE N K SORTIE: answers the program's status.
int generer_grille(int argc, char **argv) {
    t_ordre ordre = t_ordre::PAL;
    if (argc == 8 && std::strcmp(argv[6], "--ordre") == 0) {
        ordre = ordre_nomme(argv[7]);
        argc = 6;
    }
    if (argc != 6) usage();
    std::string genre = argv[2];
    if (genre != "lignes" && genre != "polygones" && genre != "mixte" && genre != "points") usage();
    char *fin_n = nullptr;
    char *fin_k = nullptr;
    long n = std::strtol(argv[3], &fin_n, 10);
    long k = std::strtol(argv[4], &fin_k, 10);
    if (*fin_n != '\0' || *fin_k != '\0' || n < 1 || n > 10000 || k < 2 || k > 100000) usage();
    std::string texte = t_grille_simple(genre, n, k, ordre).texte();
    std::FILE *f = std::fopen(argv[5], "wb");
    if (!f) {
        std::perror(argv[5]);
        return 1;
    }
    bool bon = std::fwrite(texte.data(), 1, texte.size(), f) == texte.size();
    if (std::fclose(f) != 0 || !bon) {
        std::perror(argv[5]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "grille") == 0) return generer_grille(argc, argv);
    if (argc < 4) usage();
    t_mode mode;
    if (std::strcmp(argv[1], "lignes") == 0) {
        mode = t_mode::LIGNES;
    } else if (std::strcmp(argv[1], "points") == 0) {
        mode = t_mode::POINTS;
    } else if (std::strcmp(argv[1], "polygones") == 0) {
        mode = t_mode::POLYGONES;
    } else {
        usage();
    }
    char *fin = nullptr;
    double mo = std::strtod(argv[2], &fin);
    if (fin == argv[2] || *fin != '\0' || !(mo > 0) || mo > 100000) usage();
    bool degres = true;
    t_ordre ordre = t_ordre::PAL;
    for (int k = 4; k < argc; ++k) {
        if (std::strcmp(argv[k], "--metres") == 0) {
            degres = false;
        } else if (std::strcmp(argv[k], "--ordre") == 0 && k + 1 < argc && mode == t_mode::POLYGONES) {
            ordre = ordre_nomme(argv[++k]);
        } else if (std::strcmp(argv[k], "--degres") != 0) {
            usage();
        }
    }
    auto cible = static_cast<uint64_t>(mo * 1e6);
    // The count is taken from the size of two small runs: files grow linearly
    // with the count of objects (with the square of the grid side).
    long n = 0;
    if (mode == t_mode::POLYGONES) {
        uint64_t a = taille_pour(mode, 10, degres), b = taille_pour(mode, 20, degres);
        double par_cellule = static_cast<double>(b - a) / 300.0;
        double fixe = static_cast<double>(a) - 100.0 * par_cellule;
        double cellules = (static_cast<double>(cible) - fixe) / par_cellule;
        n = std::max(2L, std::lround(std::sqrt(std::max(4.0, cellules))));
    } else {
        uint64_t a = taille_pour(mode, 1000, degres), b = taille_pour(mode, 2000, degres);
        double par_objet = static_cast<double>(b - a) / 1000.0;
        double fixe = static_cast<double>(a) - 1000.0 * par_objet;
        n = std::max(1L, std::lround((static_cast<double>(cible) - fixe) / par_objet));
    }
    std::FILE *f = std::fopen(argv[3], "wb");
    if (!f) {
        std::perror(argv[3]);
        return 1;
    }
    t_sortie s(f);
    std::string cov = nom_de_couverture(argv[3]);
    switch (mode) {
    case t_mode::LIGNES: generer_lignes(s, cov, n, degres); break;
    case t_mode::POINTS: generer_points(s, cov, n, degres); break;
    case t_mode::POLYGONES: generer_polygones(s, cov, n, n, degres, ordre); break;
    }
    if (std::fclose(f) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    std::fprintf(stderr, "%s : %llu octets, %ld %s\n", argv[3], static_cast<unsigned long long>(s.octets()),
                 mode == t_mode::POLYGONES ? n * n : n,
                 mode == t_mode::LIGNES ? "arcs" : mode == t_mode::POINTS ? "points" : "cellules");
    return 0;
}
