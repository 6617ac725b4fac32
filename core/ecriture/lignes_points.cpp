// Pline objects for line coverages (one per arc) and Point objects for point
// coverages (one per label), and what the polygon writer shares with them:
// the common preamble, the point-count field filled in once an object is
// complete, and the copy of one arc out of the work files, either way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ecriture/lignes_points.h"
#include "ecriture/entete_mif.h"
#include "ecriture/limites_rapports.h"
#include "lecture/lecture_e00.h"
#include "lecture/type_couverture.h"
#include "support/arret.h"
#include "support/ecran.h"
#include "support/entiers.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"

namespace {

// Whether the records and index entries are taken in place (the tests set
// it off, to compare with the reads record by record).
bool g_en_place = true;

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
int64_t l_taille_enregistrement(const t_couverture &cv) { return cv.i_longueur_point + 2; }

// Reads one record of the coordinates file into the point text; answers
// whether it was the record as written, whole at its place (the file then
// stands at the next record).
bool lire_point_de_travail(t_session &e, const t_couverture &cv, char *point) {
    char enregistrement[TAILLE_POINT + 2] = {};
    int longueur = cv.i_longueur_point;
    int64_t ici = e.arcs_tmp.s_flux->position();
    lire_enregistrement(e, enregistrement, longueur, true, e.arcs_tmp.s_flux);
    if (enregistrement[longueur] == '\n') {  // a whole record, as written
        std::memcpy(point, enregistrement, static_cast<size_t>(longueur));
        point[longueur] = '\0';
        return e.arcs_tmp.s_flux->position() == ici + l_taille_enregistrement(cv);
    }
    *copier_au_plus(point, enregistrement, static_cast<size_t>(longueur)) = '\0';
    return false;
}

// The point of a whole record (its 28 characters, then the zero), as
// lire_point_de_travail gives it.
void point_de_l_enregistrement(char *point, const char *enregistrement) {
    std::memcpy(point, enregistrement, 16);
    std::memcpy(point + 12, enregistrement + 12, 16);
    point[LONGUEUR_POINT_SIMPLE] = '\0';
}

// One record of single-precision points as written (28 bytes without CR,
// LF or zero, then CR LF; 30 bytes to read at r) put at d as its point line
// (ecrire_ligne_de_point's bytes, 31 at most): answers the bytes put, 0
// when the record is not whole (the bytes at d then mean nothing).
inline int64_t l_ligne_d_un_enregistrement(const char *r, char *d) {
    constexpr size_t L = LONGUEUR_POINT_SIMPLE;
#if defined(KERDAN_SSE2)
    // The two loads that check the record are the two halves written. Its
    // 28 characters at 0x0E or above hold no CR, LF or zero; one below (a
    // rare control character) is left to the byte by byte check.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r + L / 2));
    const __m128i bas = _mm_set1_epi8(0x0E);
    auto hauts = [&](__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, bas), bas)); };
    if ((hauts(a) | hauts(b) << 16) != 0x3FFFFFFF || r[L] != '\r' || r[L + 1] != '\n') {
        if (!e_enregistrement_entier(r, L)) return 0;
    }
    int64_t blanc = r[L / 2] == '-' ? 1 : 0;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), a);
    d[L / 2] = ' ';  // written over by b's first byte when no blank goes there
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + L / 2 + blanc), b);
#else
    if (!e_enregistrement_entier(r, L)) return 0;
    int64_t blanc = r[L / 2] == '-' ? 1 : 0;
    std::memcpy(d, r, L / 2);
    d[L / 2] = ' ';
    std::memcpy(d + L / 2 + blanc, r + L / 2, L / 2 + 2);
#endif
    return static_cast<int64_t>(L) + 2 + blanc;
}

// A run of whole records of single-precision points, forwards or
// backwards (k at most), that the bytes at page (longueur of them, the
// record at premier first) hold, each written as its point line into the
// current page of the MIF file while that has room (the first one only
// when ecrire_le_premier): as lire_point_de_travail and
// ecrire_ligne_de_point take them one by one. Answers how many were taken
// (0: none could be), the last point in `point` and its record in dernier.
int64_t l_copier_des_enregistrements(t_session &e, const char *page, int64_t longueur, int64_t premier, bool avant,
                                     int64_t k, bool ecrire_le_premier, char *point, const char *&dernier) {
    constexpr size_t L = LONGUEUR_POINT_SIMPLE;
    constexpr int64_t T = static_cast<int64_t>(L) + 2;
    constexpr int64_t LIGNE_MAX = T + 1;  // a blank between x and y at most
    if (!g_en_place || g_arret_demande || premier < 0 || premier + T > longueur) return 0;
    int64_t place = 0;
    int64_t tenus = avant ? (longueur - premier) / T : premier / T + 1;
    char *debut = e.map_info.s_flux->place_disponible(place);
    if (debut == nullptr) return 0;
    int64_t n = std::min(std::min(k, tenus), place / LIGNE_MAX);
    const char *r = page + premier;
    const int64_t pas = avant ? T : -T;
    char *d = debut;
    int64_t faits = 0;
    if (n > 0 && !ecrire_le_premier) {
        if (!e_enregistrement_entier(r, L)) return 0;
        faits = 1;
        r += pas;
    }
    for (; faits < n; ++faits, r += pas) {
        int64_t ecrits = l_ligne_d_un_enregistrement(r, d);
        if (ecrits == 0) break;
        d += ecrits;
    }
    if (faits == 0) return 0;
    dernier = r - pas;
    point_de_l_enregistrement(point, dernier);
    e.map_info.s_flux->ecrits(static_cast<size_t>(d - debut));
    return faits;
}

// The same from the position of the coordinates file on (where the reads
// one by one would read; the records of the arc's ranks unless one was not
// as written), out of the page that holds it when one in memory does; the
// file is left where the last read would have left it. The first record's
// point goes into premier_point unless nullptr.
int64_t l_copier_une_suite(t_session &e, const t_couverture &cv, bool avant, int64_t k, bool ecrire_le_premier,
                           char *point, char *premier_point) {
    constexpr int64_t T = static_cast<int64_t>(LONGUEUR_POINT_SIMPLE) + 2;
    t_flux *flux = e.arcs_tmp.s_flux;
    if (!g_en_place || cv.i_longueur_point != LONGUEUR_POINT_SIMPLE || flux->voir_octets(T) == nullptr) return 0;
    int64_t base = 0, longueur = 0;
    const char *page = flux->page_courante(base, longueur);
    if (page == nullptr) return 0;
    const char *dernier = nullptr;
    int64_t premier = flux->position() - base;
    int64_t faits = l_copier_des_enregistrements(e, page, longueur, premier, avant, k, ecrire_le_premier, point, dernier);
    if (faits == 0) return 0;
    if (premier_point != nullptr) point_de_l_enregistrement(premier_point, page + premier);
    flux->aller_a(base + (dernier - page) + T);
    return faits;
}

// The ranks of an index entry as written, 22 bytes at r: a record (blanks,
// then digits up to its 10th character, one digit at least), CR LF, and the
// next record's 10 characters in the same form; read as lire_entier reads
// them (up to its bound). false for any other form.
#if defined(KERDAN_SSE2)
// The 10 characters of a record in that form: their blanks (a run from the
// first) and digits as the two masks of the 16 bytes that hold them, from
// lane `de` on.
bool e_rang_tel_qu_ecrit(const char *seize, int de) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(seize));
    const __m128i chiffre = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    auto blancs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))) >> de) & 0x3FF;
    auto chiffres = static_cast<unsigned>(
                        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chiffre, _mm_set1_epi8(9)), chiffre)) >> de) &
                    0x3FF;
    return (blancs | chiffres) == 0x3FF && (blancs & (blancs + 1)) == 0 && blancs != 0x3FF;
}

// The value of such a record: its blanks count as zeros, its first 8
// characters taken at once (the first the highest digit; the processor's
// byte order is the one with the first byte lowest).
int64_t l_valeur_du_rang(const char *r) {
    uint64_t v = 0;
    std::memcpy(&v, r, 8);
    v = ((v & 0x0F0F0F0F0F0F0F0FULL) * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00FF00FF00FF00FFULL) * (100 * 65536 + 1)) >> 16;
    v = ((v & 0x0000FFFF0000FFFFULL) * (10000 * (uint64_t{1} << 32) + 1)) >> 32;
    auto valeur = static_cast<int64_t>(v * 100 + static_cast<uint64_t>((r[8] & 0x0F) * 10 + (r[9] & 0x0F)));
    return std::min<int64_t>(valeur, 2147483647);  // lire_entier's bound
}

bool e_entree_telle_qu_ecrite(const char *r, int64_t &debut, int64_t &suivant) {
    if (!e_rang_tel_qu_ecrit(r, 0) || !e_rang_tel_qu_ecrit(r + 6, 6) || r[10] != '\r' || r[11] != '\n') return false;
    debut = l_valeur_du_rang(r);
    suivant = l_valeur_du_rang(r + 12);
    return true;
}
#else
bool e_rang_tel_qu_ecrit(const char *r, int64_t &valeur) {
    int i = 0;
    while (i < 10 && r[i] == ' ') ++i;
    if (i == 10) return false;
    int64_t v = 0;
    for (; i < 10; ++i) {
        auto chiffre = static_cast<unsigned>(static_cast<unsigned char>(r[i])) - '0';
        if (chiffre > 9) return false;
        v = v * 10 + chiffre;
    }
    valeur = std::min<int64_t>(v, 2147483647);  // lire_entier's bound
    return true;
}

bool e_entree_telle_qu_ecrite(const char *r, int64_t &debut, int64_t &suivant) {
    return r[10] == '\r' && r[11] == '\n' && e_rang_tel_qu_ecrit(r, debut) && e_rang_tel_qu_ecrit(r + 12, suivant);
}
#endif

// One rank of the index file: its 10 characters, and its line end when
// avec_fin.
int64_t lire_index(t_session &e, bool avec_fin) {
    char enregistrement[16];
    lire_enregistrement(e, enregistrement, 10, avec_fin, e.idx_arcs.s_flux);
    bool lu = false;
    int64_t valeur = lire_entier(enregistrement, 0, 10, lu);
    if (!lu) erreur_traitement(e, "fin de fichier atteinte");
    return valeur;
}

// The index entry at the position of the index file (its rank and the next
// one's): taken in place when the page in memory that holds it holds it as
// written, else read record by record, as lire_index reads them.
void lire_entree_d_index(t_session &e, int64_t &debut, int64_t &suivant) {
    t_flux *flux = e.idx_arcs.s_flux;
    const char *r = g_arret_demande || !g_en_place ? nullptr : flux->voir_octets(22);
    if (r != nullptr && e_entree_telle_qu_ecrite(r, debut, suivant)) {
        flux->aller_a(flux->position() + 22);
        return;
    }
    debut = lire_index(e, true);
    suivant = lire_index(e, false);
}

}  // namespace

void fixer_lectures_en_place_pour_essais(bool permises) { g_en_place = permises; }

void preliminaire_commun_a_tout_mif(t_session &e, const t_couverture &cv) {
    legende_avec_nom_de_base(e, e.t_nom_de_base, "MIF", "\n\n");
    ecrire_en_tete_dans_map_info(e, cv);
}

// A point line: x then y as the E00 spells them, with one blank between the
// two when y's minus sign would otherwise run into x.
static void ecrire_ligne_de_point(t_session &e, const t_couverture &cv, const char *point) {
    char ligne[TAILLE_POINT + 4];
    char *fin = ligne;
    auto moitie = static_cast<size_t>(cv.i_longueur_point / 2);
    if (point[moitie] == '-') {
        fin = copier_au_plus(fin, point, moitie);
        *fin++ = ' ';
        fin = copier_au_plus(fin, point + moitie, moitie);
    } else {
        fin = copier_au_plus(fin, point, 2 * moitie);
    }
    *fin++ = '\n';
    *fin = '\0';
    FPRINTF_N(e, e.map_info.s_flux, ligne, static_cast<size_t>(fin - ligne));
}

// "Point ", x and y as the point line has them, " " and the line end;
// copied, not formatted: this runs once for every label.
static void ecrire_ligne_point_isole(t_session &e, const t_couverture &cv, const char *point) {
    char ligne[TAILLE_POINT + 16];
    auto moitie = static_cast<size_t>(cv.i_longueur_point / 2);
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
    FPRINTF_N(e, e.map_info.s_flux, ligne, static_cast<size_t>(fin - ligne));
}

// The number of points of an arc and the rank of its first point, from the
// ranks given or else from the index file; an arc number outside the arc
// section is refused.
int64_t l_nb_points_de_l_arc(t_session &e, int64_t arc, int64_t &debut, const t_arc_donne *donne) {
    int64_t numero = arc < 0 ? -arc : arc;
    if (numero < 1 || numero > e.l_nb_arcs) {
        erreur_traitement(e, "l'arc n°%lld n'existe pas dans le fichier ARC/INFO", static_cast<long long>(arc));
    }
    if (donne != nullptr) {
        debut = donne->debut;
        return donne->suivant - debut;
    }
    int64_t place = (numero - 1) * 12 + e.i_longueur_msg_idx_arcs;
    e.idx_arcs.s_flux->prevoir(place, place + 22);  // this record and the next one's rank
    FSEEK(e, e.idx_arcs.s_flux, place);
    int64_t suivant = 0;
    lire_entree_d_index(e, debut, suivant);
    return suivant - debut;
}

void creation_du_fichier_lignes_mif(t_session &e, const t_couverture &cv) {
    preliminaire_commun_a_tout_mif(e, cv);
    for (int64_t k = 1; k <= e.l_nb_arcs; ++k) {
        int64_t debut = 0;
        int64_t c = l_nb_points_de_l_arc(e, k, debut);
        if (c <= 0) {
            // An arc without points gives a row without an object.
            FPRINTF(e, e.map_info.s_flux, "None\n");
        } else {
            int64_t pos = 0;
            int64_t n = 0;
            char premier[TAILLE_POINT];
            char dernier[TAILLE_POINT];
            ouvrir_suite_de_points(e, cv, pos, n);
            ecriture_arc_dans_fich_map_info(e, cv, k, debut, c, true, n, premier, dernier);
            teste_nb_points_max(e, cv, n);
            ecrire_nb_points_de_la_suite(e, cv, pos, n);
        }
        affiche_etat_du_traitement(e, cv, k, k == e.l_nb_arcs);
    }
    if (e.l_nb_arcs == 0) affiche_etat_du_traitement(e, cv, 0, true);
}

void creation_du_fichier_points_mif(t_session &e, const t_couverture &cv) {
    preliminaire_commun_a_tout_mif(e, cv);
    int64_t nb_points = 0;
    FSEEK(e, e.s_arc_info, cv.l_pos_debut_table_poly);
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
            auto longueur = static_cast<size_t>(cv.i_longueur_point);
            *copier_au_plus(point, e.t_ligne_lue, longueur) = '\0';
            if (cv.e_labels_en_double) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
            // A short or malformed line would break the Point line: refused.
            verifier_point_xy(e, cv, point);
            ecrire_ligne_point_isole(e, cv, point);
        }
        affiche_etat_du_traitement(e, cv, nb_points, numero == -1);
    } while (numero != -1);
}

// Opens a run of points: the Pline word when the run is an object of its
// own (lines, closed arcs; a polygon's ring follows its Region line), then a
// blank count field, whose position goes into pos; n starts at 0.
void ouvrir_suite_de_points(t_session &e, const t_couverture &cv, int64_t &pos, int64_t &n) {
    const char *mot = texte_voulu(e, cv, &t_type_voulu::t_mot_pline, 9);
    if (*mot != '\0') FPRINTF(e, e.map_info.s_flux, mot);
    pos = e.map_info.s_flux->position();
    FPRINTF_LIGNE(e, e.map_info.s_flux, "          \r\n", 12);
    n = 0;
}

// The c records given (whole, single precision) as the arc's points; as
// the reads out of the coordinates file below take them.
static void ecrire_les_enregistrements(t_session &e, const t_couverture &cv, const char *enregistrements, bool avant,
                                       int64_t c, bool premier, char *premier_point, char *point) {
    constexpr int64_t T = static_cast<int64_t>(LONGUEUR_POINT_SIMPLE) + 2;
    for (int64_t i = 0; i < c;) {
        bool ecrire = i > 0 || premier;
        int64_t r = avant ? i : c - 1 - i;
        const char *dernier = nullptr;
        int64_t pris = l_copier_des_enregistrements(e, enregistrements, c * T, r * T, avant, c - i, ecrire, point,
                                                    dernier);
        if (pris == 0) {
            verifier_arret(e);
            point_de_l_enregistrement(point, enregistrements + r * T);
            if (ecrire) ecrire_ligne_de_point(e, cv, point);
            pris = 1;
        }
        if (i == 0) point_de_l_enregistrement(premier_point, enregistrements + r * T);
        i += pris;
    }
}

void ecriture_arc_dans_fich_map_info(t_session &e, const t_couverture &cv, int64_t arc, int64_t debut, int64_t c,
                                     bool premier, int64_t &n,
                                     char *premier_point, char *dernier_point, const char *enregistrements) {
    if (c <= 0) return;  // nothing to copy, and nothing of a neighbour read
    bool avant = arc > 0;
    char point[TAILLE_POINT + 2];
    n += premier ? c : c - 1;
    if (enregistrements != nullptr && cv.i_longueur_point == LONGUEUR_POINT_SIMPLE) {
        ecrire_les_enregistrements(e, cv, enregistrements, avant, c, premier, premier_point, point);
        copier_point(cv, dernier_point, point);
        return;
    }
    int64_t rang = avant ? debut : debut + c - 1;
    int64_t taille = l_taille_enregistrement(cv);
    e.arcs_tmp.s_flux->prevoir(debut * taille + e.i_longueur_msg_arcs_tmp, (debut + c) * taille + e.i_longueur_msg_arcs_tmp);
    FSEEK(e, e.arcs_tmp.s_flux, rang * taille + e.i_longueur_msg_arcs_tmp);
    // Runs of records are taken at once while every record read so far was
    // a whole one, each at its rank's place.
    bool en_suite = true;
    for (int64_t i = 0; i < c;) {
        if (i > 0 && !avant) FSEEK(e, e.arcs_tmp.s_flux, e.arcs_tmp.s_flux->position() - 2 * taille);
        bool ecrire = i > 0 || premier;  // the first point of a ring's next arc is the last one's
        int64_t pris =
            en_suite ? l_copier_une_suite(e, cv, avant, c - i, ecrire, point, i == 0 ? premier_point : nullptr) : 0;
        if (pris == 0) {
            en_suite = lire_point_de_travail(e, cv, point);
            if (ecrire) ecrire_ligne_de_point(e, cv, point);
            if (i == 0) copier_point(cv, premier_point, point);
            pris = 1;
        }
        i += pris;
    }
    copier_point(cv, dernier_point, point);
}

void ecrire_le_compte(t_session &e, const char *compte, size_t longueur) {
    t_flux *flux = e.map_info.s_flux;
    char *ici = g_arret_demande ? nullptr : flux->place(longueur);
    if (ici == nullptr) {
        FPRINTF_N(e, flux, compte, longueur);
        return;
    }
    std::memcpy(ici, compte, longueur);
    flux->ecrits(longueur);
}

// Fills the count field at pos with the n points of the run, or reduces the
// run to its first point under option r when n is over the limit; the file
// is left at its end.
void ecrire_nb_points_de_la_suite(t_session &e, const t_couverture &cv, int64_t pos, int64_t n) {
    FSEEK(e, e.map_info.s_flux, pos);
    const char *format = texte_voulu(e, cv, &t_type_voulu::t_format_nb_points, 10);
    if (n > type_voulu(e, cv, 10).l_nb_points_max && e.i_option_2 == OPTION_REDUCTION) {
        reduction_de_l_arc(e, pos, n);
    } else {
        char compte[32];
        size_t longueur = 0;
        // The two formats of the table are copied, not parsed.
        if (std::strcmp(format, "%4lld") == 0 || std::strcmp(format, "%-4lld") == 0) {
            longueur = static_cast<size_t>(formater_entier(compte, n, 4, format[1] == '-') - compte);
            ecrire_le_compte(e, compte, longueur);
        } else {
            int ecrits = std::snprintf(compte, sizeof compte, format, static_cast<long long>(n));
            longueur = ecrits < 0 ? 0 : std::strlen(compte);
            FPRINTF_N(e, e.map_info.s_flux, compte, longueur);
        }
    }
    FSEEK(e, e.map_info.s_flux, e.map_info.s_flux->taille());
}
