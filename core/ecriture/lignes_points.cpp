// Pline objects for line coverages (one per arc) and Point objects for point
// coverages (one per label), and what the polygon writer shares with them:
// the common preamble, the point-count field filled in once an object is
// complete, and the copy of one arc out of the work files, either way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "ecriture/lignes_points.h"
#include "ecriture/entete_mif.h"
#include "ecriture/limites_rapports.h"
#include "lecture/lecture_e00.h"
#include "lecture/type_couverture.h"
#include "support/enveloppes.h"
#include "support/messages.h"

static void ecrire_ligne_de_point(t_etat &e, const char *point, bool entier);

namespace {

// Copies at most n characters of the text, as "%.*s" does; answers where
// the copy ends. Points go through here once each, so no format is parsed;
// the text is measured byte by byte, since a wide read past its n bytes
// would meet the line just written beside it on the stack and wait for it.
char *copier_au_plus(char *destination, const char *texte, size_t n) {
    size_t l = 0;
    while (l < n && texte[l] != '\0') ++l;
    std::memcpy(destination, texte, l);
    return destination + l;
}

// The bytes of one record of the coordinates file: the point, CR LF.
int64_t l_taille_enregistrement(const t_etat &e) { return e.i_longueur_point + 2; }

// Whether the n bytes hold no CR, LF or zero and CR LF follows them: a
// record of the coordinates file as it was written. Sixteen bytes at a time
// where the processor has the instructions (n + 2 bytes are there).
inline bool e_enregistrement_entier(const char *octets, size_t n) {
    if (octets[n] != '\r' || octets[n + 1] != '\n') return false;
#if defined(__SSE2__) && defined(__GNUC__)
    if (n >= 16) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        auto mauvais = [&](const char *q) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, zero));
            return _mm_movemask_epi8(m) != 0;
        };
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            if (mauvais(octets + i)) return false;
        }
        return i == n || !mauvais(octets + n - 16);  // the last bytes, overlapping
    }
#endif
    for (size_t i = 0; i < n; ++i) {
        if (octets[i] == '\n' || octets[i] == '\r' || octets[i] == '\0') return false;
    }
    return true;
}

// Reads one record of the coordinates file into the point text; answers
// whether the point is whole (all its characters, no zero among them).
bool lire_point_de_travail(t_etat &e, char *point) {
    t_flux *f = e.s_arcs_tmp;
    auto n = static_cast<size_t>(e.i_longueur_point);
    // A record as written, taken at once; anything else as the line reader has it.
    int64_t ici = f->position();
    if (!g_arret_demande && !f->e_fin() && f->lire_octets(point, n + 2)) {
        if (e_enregistrement_entier(point, n)) {
            point[n] = '\0';
            return true;
        }
        f->aller_a(ici);
    }
    char enregistrement[TAILLE_POINT + 2] = {};
    int longueur = e.i_longueur_point;
    lire_enregistrement(e, enregistrement, longueur, true, e.s_arcs_tmp);
    if (enregistrement[longueur] == '\n') {  // a whole record, as written
        std::memcpy(point, enregistrement, static_cast<size_t>(longueur));
        point[longueur] = '\0';
        return std::memchr(point, '\0', n) == nullptr;
    }
    *copier_au_plus(point, enregistrement, static_cast<size_t>(longueur)) = '\0';
    return false;
}

// The usual record of a single-precision point, whole in the page of the
// coordinates file, taken there: the point into the text, and its line
// (ecrire) straight into the page of the MIF file, as lire_point_de_travail
// and ecrire_ligne_de_point would have it; false, nothing done, otherwise.
bool e_point_copie_en_place(t_etat &e, bool ecrire, char *point) {
    constexpr size_t L = LONGUEUR_POINT_SIMPLE;
    if (e.i_longueur_point != static_cast<int>(L) || g_arret_demande) return false;
    const char *r = e.s_arcs_tmp->voir(L + 2);
    if (r == nullptr || !e_enregistrement_entier(r, L)) return false;  // with L known: two looks
    std::memcpy(point, r, 16);
    std::memcpy(point + 12, r + 12, 16);
    point[L] = '\0';
    if (ecrire) {
        // x, a blank when y's minus sign would run into it, then y and the
        // record's own CR LF.
        size_t blanc = r[L / 2] == '-' ? 1 : 0;
        if (char *d = e.s_map_info->place(L + 3)) {
            std::memcpy(d, r, 16);
            if (blanc != 0) d[L / 2] = ' ';
            std::memcpy(d + L / 2 + blanc, r + L / 2, 16);
            e.s_map_info->ecrits(L + 2 + blanc);
        } else {
            ecrire_ligne_de_point(e, point, true);
        }
    }
    e.s_arcs_tmp->avancer(L + 2);
    return true;
}

// A run of whole records of single-precision points from the rank `rang`
// on, forwards or backwards (k at most), that the current page of the
// coordinates file holds, each written as its point line into the current
// page of the MIF file while that has room: as e_point_copie_en_place would
// copy them one by one, with the positions kept in hand between. Answers
// how many were copied (0: none could be), the last point in `point`, the
// coordinates file left where the last read would have left it.
int64_t l_copier_une_suite(t_etat &e, int64_t rang, bool avant, int64_t k, char *point) {
    constexpr size_t L = LONGUEUR_POINT_SIMPLE;
    constexpr int64_t T = static_cast<int64_t>(L) + 2;
    constexpr int64_t LIGNE_MAX = T + 1;  // a blank between x and y at most
    if (e.i_longueur_point != static_cast<int>(L) || g_arret_demande) return 0;
    int64_t base = 0, longueur = 0, place = 0;
    const char *page = e.s_arcs_tmp->page_courante(base, longueur);
    if (page == nullptr) return 0;
    int64_t premier = rang * T + e.i_longueur_msg_arcs_tmp;
    if (premier < base || premier + T > base + longueur) return 0;
    int64_t tenus = avant ? (base + longueur - premier) / T : (premier - base) / T + 1;
    char *debut = e.s_map_info->place_disponible(place);
    if (debut == nullptr) return 0;
    int64_t n = std::min(std::min(k, tenus), place / LIGNE_MAX);
    const char *r = page + (premier - base);
    const int64_t pas = avant ? T : -T;
    char *d = debut;
    int64_t faits = 0;
    for (; faits < n; ++faits, r += pas) {
        if (!e_enregistrement_entier(r, L)) break;
        size_t blanc = r[L / 2] == '-' ? 1 : 0;
        std::memcpy(d, r, 16);
        if (blanc != 0) d[L / 2] = ' ';
        std::memcpy(d + L / 2 + blanc, r + L / 2, 16);
        d += T + static_cast<int64_t>(blanc);
    }
    if (faits == 0) return 0;
    const char *dernier = r - pas;
    std::memcpy(point, dernier, 16);
    std::memcpy(point + 12, dernier + 12, 16);
    point[L] = '\0';
    e.s_map_info->ecrits(static_cast<size_t>(d - debut));
    e.s_arcs_tmp->aller_a(base + (dernier - page) + T);
    return faits;
}

// One rank of the index file: its 10 characters, and its line end when
// avec_fin.
int64_t lire_index(t_etat &e, bool avec_fin) {
    char enregistrement[16];
    // A record as written, taken in place; anything else as lire_enregistrement has it.
    t_flux *f = e.s_idx_arcs;
    const size_t n = avec_fin ? 12 : 10;
    const char *r = !g_arret_demande && !f->e_fin() ? f->voir(n) : nullptr;
    if (r != nullptr && !e_fin_de_ligne_dans(r, 10) && (!avec_fin || (r[10] == '\r' && r[11] == '\n'))) {
        std::memcpy(enregistrement, r, 10);
        enregistrement[10] = avec_fin ? '\n' : '\0';
        enregistrement[11] = '\0';
        f->avancer(n);
    } else {
        lire_enregistrement(e, enregistrement, 10, avec_fin, f);
    }
    bool lu = false;
    int64_t valeur = lire_entier(enregistrement, 0, 10, lu);
    if (!lu) erreur_traitement(e, "fin de fichier atteinte");
    return valeur;
}

}  // namespace

void preliminaire_commun_a_tout_mif(t_etat &e) {
    legende_avec_nom_de_base(e, "MIF", "\n\n");
    ecrire_en_tete_dans_map_info(e);
}

// A point line: x then y as the E00 spells them, with one blank between the
// two when y's minus sign would otherwise run into x. A whole point (all its
// characters) is put together by fixed copies, its CR LF included.
static void ecrire_ligne_de_point(t_etat &e, const char *point, bool entier) {
    if (entier) {
        char ligne[TAILLE_POINT + 4];
        auto moitie = static_cast<size_t>(e.i_longueur_point / 2);
        bool blanc = point[moitie] == '-';
        size_t k = moitie + (blanc ? 1 : 0);
        if (moitie == LONGUEUR_POINT_SIMPLE / 2) {  // sizes known here: copied without a call
            std::memcpy(ligne, point, LONGUEUR_POINT_SIMPLE / 2);
            std::memcpy(ligne + k, point + moitie, LONGUEUR_POINT_SIMPLE / 2);
        } else {
            std::memcpy(ligne, point, moitie);
            std::memcpy(ligne + k, point + moitie, moitie);
        }
        if (blanc) ligne[moitie] = ' ';
        k += moitie;
        ligne[k++] = '\r';
        ligne[k++] = '\n';
        FPRINTF_LIGNE(e, e.s_map_info, ligne, k);
        return;
    }
    char ligne[TAILLE_POINT + 4];
    char *fin = ligne;
    auto moitie = static_cast<size_t>(e.i_longueur_point / 2);
    if (point[moitie] == '-') {
        fin = copier_au_plus(fin, point, moitie);
        *fin++ = ' ';
        fin = copier_au_plus(fin, point + moitie, moitie);
    } else {
        fin = copier_au_plus(fin, point, 2 * moitie);
    }
    *fin++ = '\n';
    *fin = '\0';
    FPRINTF_N(e, e.s_map_info, ligne, static_cast<size_t>(fin - ligne));
}

// "Point ", x and y as the point line has them, " " and the line end;
// copied, not formatted: this runs once for every label.
static void ecrire_ligne_point_isole(t_etat &e, const char *point) {
    char ligne[TAILLE_POINT + 16];
    auto moitie = static_cast<size_t>(e.i_longueur_point / 2);
    std::memcpy(ligne, "Point ", 6);
    char *fin = ligne + 6;
    if (point[moitie] == '-') {
        fin = copier_au_plus(fin, point, moitie);
        *fin++ = ' ';
        fin = copier_au_plus(fin, point + moitie, moitie);
    } else {
        fin = copier_au_plus(fin, point, TAILLE_POINT - 1);
    }
    *fin++ = ' ';
    *fin++ = '\n';
    FPRINTF_N(e, e.s_map_info, ligne, static_cast<size_t>(fin - ligne));
}

// The number of points of an arc and the rank of its first point; an arc
// number outside the arc section is refused.
int64_t l_nb_points_de_l_arc(t_etat &e, int64_t arc, int64_t &debut) {
    int64_t numero = arc < 0 ? -arc : arc;
    if (numero < 1 || numero > e.l_nb_arcs) {
        erreur_traitement(e, "l'arc n°%lld n'existe pas dans le fichier ARC/INFO", static_cast<long long>(arc));
    }
    FSEEK(e, e.s_idx_arcs, (numero - 1) * 12 + e.i_longueur_msg_idx_arcs);
    debut = lire_index(e, true);
    int64_t suivant = lire_index(e, false);
    return suivant - debut;
}

void creation_du_fichier_lignes_mif(t_etat &e) {
    preliminaire_commun_a_tout_mif(e);
    for (int64_t k = 1; k <= e.l_nb_arcs; ++k) {
        int64_t debut = 0;
        int64_t c = l_nb_points_de_l_arc(e, k, debut);
        if (c <= 0) {
            // An arc without points gives a row without an object.
            FPRINTF(e, e.s_map_info, "None\n");
        } else {
            int64_t pos = 0;
            int64_t n = 0;
            char premier[TAILLE_POINT];
            char dernier[TAILLE_POINT];
            ouvrir_suite_de_points(e, pos, n);
            ecriture_arc_dans_fich_map_info(e, k, debut, c, true, n, premier, dernier);
            teste_nb_points_max(e, n);
            ecrire_nb_points_de_la_suite(e, pos, n);
        }
        affiche_etat_du_traitement(e, k, k == e.l_nb_arcs);
    }
    if (e.l_nb_arcs == 0) affiche_etat_du_traitement(e, 0, true);
}

void creation_du_fichier_points_mif(t_etat &e) {
    preliminaire_commun_a_tout_mif(e);
    int64_t nb_points = 0;
    FSEEK(e, e.s_arc_info, e.l_pos_debut_table_poly);
    long numero = 0;
    do {
        numero = lire_ligne_et_son_entier(e, e.s_arc_info, TAILLE_LIGNE_LUE);
        if (numero != -1) {
            ++nb_points;
            // The point is the first of the record's next line (the label's
            // box, whose corners are the point); in double precision the
            // box's second corner has a line of its own, passed over.
            lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
            char point[TAILLE_POINT];
            auto longueur = static_cast<size_t>(e.i_longueur_point);
            *copier_au_plus(point, e.t_ligne_lue, longueur) = '\0';
            if (e.e_labels_en_double) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
            // A short or malformed line would break the Point line: refused.
            verifier_point_xy(e, point);
            ecrire_ligne_point_isole(e, point);
        }
        affiche_etat_du_traitement(e, nb_points, numero == -1);
    } while (numero != -1);
}

// Opens a run of points: the Pline word when the run is an object of its
// own (lines, closed arcs; a polygon's ring follows its Region line), then a
// blank count field, whose position goes into pos; n starts at 0.
void ouvrir_suite_de_points(t_etat &e, int64_t &pos, int64_t &n) {
    const char *mot = texte_voulu(e, &t_type_voulu::t_mot_pline, 9);
    if (*mot != '\0') FPRINTF(e, e.s_map_info, mot);
    pos = e.s_map_info->position();
    FPRINTF_LIGNE(e, e.s_map_info, "          \r\n", 12);
    n = 0;
}

void ecriture_arc_dans_fich_map_info(t_etat &e, int64_t arc, int64_t debut, int64_t c, bool premier, int64_t &n,
                                     char *premier_point, char *dernier_point) {
    if (c <= 0) return;  // nothing to copy, and nothing of a neighbour read
    bool avant = arc > 0;
    int64_t rang = avant ? debut : debut + c - 1;
    int64_t taille = l_taille_enregistrement(e);
    FSEEK(e, e.s_arcs_tmp, rang * taille + e.i_longueur_msg_arcs_tmp);
    char point[TAILLE_POINT + 2];
    n += premier ? c : c - 1;
    // Runs of records are taken at once while every record read so far was
    // a whole one, each at its rank's place.
    bool en_suite = true;
    for (int64_t i = 0; i < c;) {
        if (i > 0 && !avant) FSEEK(e, e.s_arcs_tmp, e.s_arcs_tmp->position() - 2 * taille);
        if (i > 0 && en_suite) {
            int64_t pris = l_copier_une_suite(e, avant ? debut + i : debut + c - 1 - i, avant, c - i, point);
            if (pris > 0) {
                i += pris;
                continue;
            }
        }
        bool ecrire = i > 0 || premier;  // the first point of a ring's next arc is the last one's
        if (!e_point_copie_en_place(e, ecrire, point)) {
            en_suite = false;
            bool entier = lire_point_de_travail(e, point);
            if (ecrire) ecrire_ligne_de_point(e, point, entier);
        }
        if (i == 0) copier_point(e, premier_point, point);
        ++i;
    }
    copier_point(e, dernier_point, point);
}

// Fills the count field at pos with the n points of the run, or reduces the
// run to its first point under option r when n is over the limit; the file
// is left at its end.
void ecrire_nb_points_de_la_suite(t_etat &e, int64_t pos, int64_t n) {
    FSEEK(e, e.s_map_info, pos);
    const char *format = texte_voulu(e, &t_type_voulu::t_format_nb_points, 10);
    if (n > type_voulu(e, 10).l_nb_points_max && e.i_option_2 == OPTION_REDUCTION) {
        reduction_de_l_arc(e, pos, n);
    } else {
        char compte[32];
        size_t longueur = 0;
        // The two formats of the table are copied, not parsed.
        if (std::strcmp(format, "%4lld") == 0 || std::strcmp(format, "%-4lld") == 0) {
            longueur = static_cast<size_t>(formater_entier(compte, n, 4, format[1] == '-') - compte);
        } else {
            int ecrits = std::snprintf(compte, sizeof compte, format, static_cast<long long>(n));
            longueur = ecrits < 0 ? 0 : std::strlen(compte);
        }
        FPRINTF_N(e, e.s_map_info, compte, longueur);
    }
    FSEEK(e, e.s_map_info, e.s_map_info->taille());
}
