// The readers of arcs ahead (see arcs_en_avance.h): the index file in a
// compact form, read once by the writer's thread before they start; each
// reader's thread, its own reading of the polygon section, and the records
// of the arcs of its share put in its queue.
#include "ecriture/arcs_en_avance.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "support/flux.h"
#include "support/morceaux.h"
#include "support/octets.h"
#include "support/plateforme.h"
#include "support/textes.h"

namespace {

constexpr int64_t T = LONGUEUR_POINT_SIMPLE + 2;  // a record of the coordinates file
constexpr int64_t T_INDEX = 12;                   // a record of the index file: 10 digits, CR LF
constexpr int64_t PAGE_DU_LECTEUR = 128 * 1024;   // the pages of the reader of the polygon section
// What a reader reads past an arc whose piece goes on from one it holds (a
// column of arcs read row after row): the next arcs of the column.
constexpr int64_t AVANCE = 2048;
// The pieces the coordinates file keeps for the writer's own reads once
// this reader hands the arcs over.
constexpr int64_t PIECES_DU_RESTE = 512 * 1024;

// The next field of n characters of the E00 lines, as the writer's guarded
// line read takes it (empty lines passed over); false at the end or where
// that read would stop the run.
bool lire_champ(t_flux &flux, char *tampon, int n) {
    int taille = n < TAILLE_LIGNE_LUE ? n + 1 : TAILLE_LIGNE_LUE;
    tampon[0] = '\0';
    bool fin = false;
    do {
        if (!flux.lire_ligne(tampon, taille)) return false;
        fin = flux.e_fin();
    } while (!fin && tampon[0] == '\n' && tampon[1] == '\0');
    return !fin;
}

// The integer of the field's first 10 columns, as the writer reads it.
bool lire_nombre(const char *champ, int64_t &valeur) {
    bool lu = false;
    valeur = lire_entier(champ, 0, 10, lu);
    return lu;
}

}  // namespace

// The ranks of the index file: one a record, from the arc's own (rank i,
// arc i + 1) to the next arc's. Held as the step from each rank to the next
// (a byte; 255: the rank itself in grands) and every 32nd rank whole.
struct t_arcs_en_avance::t_index {
    static constexpr int64_t PAS = 32;
    std::vector<int64_t> bases;
    std::vector<uint8_t> pas;
    std::vector<std::pair<int64_t, int64_t>> grands;  // (i, rank i + 1), i increasing

    // Ranks i and i + 1.
    void rangs(int64_t i, int64_t &debut, int64_t &suivant) const {
        int64_t v = bases[static_cast<size_t>(i / PAS)];
        for (int64_t m = i - i % PAS; m <= i; ++m) {
            if (m == i) debut = v;
            uint8_t p = pas[static_cast<size_t>(m)];
            v = p != 255 ? v + p : std::lower_bound(grands.begin(), grands.end(), std::make_pair(m, INT64_MIN))->second;
        }
        suivant = v;
    }

    void ajouter(int64_t v) {
        auto i = static_cast<int64_t>(pas.size());  // v is rank i + 1, or rank 0
        if (bases.empty()) {
            bases.push_back(v);
            precedent_ = v;
            return;
        }
        int64_t d = v - precedent_;
        if (d >= 0 && d < 255) {
            pas.push_back(static_cast<uint8_t>(d));
        } else {
            pas.push_back(255);
            grands.emplace_back(i, v);
        }
        if ((i + 1) % PAS == 0) bases.push_back(v);
        precedent_ = v;
    }

private:
    int64_t precedent_ = 0;
};

// The share of the readers an arc number belongs to: runs of 64 numbers
// (arcs side by side in the coordinates file, which a reader's pieces may
// hold together), shared out as the hash of the run says.
static int i_part_de(int64_t numero, int nb_parts) {
    uint64_t h = static_cast<uint64_t>(numero / 64) * 0x9E3779B97F4A7C15ULL;
    return static_cast<int>((h >> 32) % static_cast<uint64_t>(nb_parts));
}

struct t_arcs_en_avance::t_lecteur {
    // Copied at the start (the writer's object is written all the time:
    // nothing of it is read from here).
    t_lieux lieux;
    const t_index *index = nullptr;  // read only
    int64_t marge = 0;
    int nb_parts = 1;
    int part = 0;
    std::unique_ptr<t_file_d_avance> file;
    std::thread fil;
    // The thread's own.
    std::unique_ptr<t_morceaux> pieces;  // what it read of the coordinates file
    int64_t ecrivain = -1;         // the last rank the writer reads, as last seen
    int64_t decalage = 0;
    int64_t lectures_permises = -1;
    int64_t taille_des_pieces = 0;
    int64_t lus = 0;
    int64_t copies = 0;

    void lire() noexcept;
    void lire_les_arcs();
    void produire(int64_t rang, int64_t arc);
    bool e_copier_l_arc(int64_t debut, int64_t n, char *place);
};

namespace {
// The tests' bounds and the last readers' figures (the tests run one
// conversion at a time).
bool g_reglages_d_essai = false;
t_arcs_en_avance::t_reglages g_reglages;
t_arcs_en_avance::t_bilan g_bilan;
}  // namespace

void t_arcs_en_avance::fixer_reglages_pour_essais(const t_reglages *reglages) {
    g_reglages_d_essai = reglages != nullptr;
    g_reglages = reglages != nullptr ? *reglages : t_reglages();
}

t_arcs_en_avance::t_bilan t_arcs_en_avance::bilan_pour_essais() { return g_bilan; }

int t_arcs_en_avance::i_lecteurs_par_defaut() {
    unsigned processeurs = i_processeurs_disponibles();
    return processeurs >= 5 ? 4 : processeurs == 4 ? 3 : 2;
}

t_arcs_en_avance::t_arcs_en_avance() : t_arcs_en_avance(g_reglages_d_essai ? g_reglages : t_reglages()) {}
t_arcs_en_avance::t_arcs_en_avance(const t_reglages &reglages) : reglages_(reglages) {}

t_arcs_en_avance::~t_arcs_en_avance() {
    arreter();
    if (g_reglages_d_essai) g_bilan = {lance_, donnes_, l_lus(), l_copies(), l_octets_au_plus(), l_articles_au_plus()};
}

void t_arcs_en_avance::lancer_si_utile(t_session &e, const t_couverture &cv) {
    if (essaye_ || (!reglages_.toujours && !e.arcs_tmp.s_flux->e_par_morceaux())) return;
    essaye_ = true;
    // Starting costs a read of the index file: not for the last polygons.
    int64_t section = cv.l_pos_fin_table_poly - cv.l_pos_debut_table_poly;
    if (!reglages_.toujours && (cv.l_pos_fin_table_poly - position_polygone_) * 8 < section) return;
    if (!e_lectures_a_plusieurs_fils() || e.s_source_arc_info != nullptr || e.e_lu_compresse ||
        cv.i_longueur_point != LONGUEUR_POINT_SIMPLE) {
        return;
    }
    try {
        t_lieux lieux;
        lieux.entree = e.t_fichier_arc_info;
        lieux.debut_pal = cv.l_pos_debut_table_poly;
        lieux.depart = position_polygone_;
        lieux.rang_depart = rang_polygone_;
        lieux.polygones_en_double = cv.e_polygones_en_double;
        lieux.nb_arcs = e.l_nb_arcs;
        lieux.fd_arcs = e.arcs_tmp.s_flux->descripteur();
        lieux.fd_index = e.idx_arcs.s_flux->descripteur();
        lieux.tete_arcs = e.i_longueur_msg_arcs_tmp;
        lieux.tete_index = e.i_longueur_msg_idx_arcs;
        lieux.taille_index = e.idx_arcs.s_flux->taille();
        // The writer's pieces are of little use once the arcs come from here,
        // and it no longer reads the index file (the ranks come from here).
        if (e_lancer(lieux)) {
            e.arcs_tmp.s_flux->renoncer_aux_morceaux(PIECES_DU_RESTE);
            e.idx_arcs.s_flux->garder_une_page();
        }
    } catch (const std::exception &) {
        arreter();  // no memory for the places: the writer reads alone
    }
}

bool t_arcs_en_avance::e_lancer(const t_lieux &lieux) {
    if (lance_ || reglages_.nb_lecteurs < 1) return false;
    lieux_ = lieux;
    if (!e_lire_l_index()) return false;
    for (int j = 0; j < reglages_.nb_lecteurs; ++j) {
        auto lecteur = std::make_unique<t_lecteur>();
        lecteur->lieux = lieux_;
        lecteur->index = index_.get();
        lecteur->marge = reglages_.marge;
        lecteur->decalage = reglages_.decalage;
        lecteur->lectures_permises = reglages_.lectures_permises;
        lecteur->taille_des_pieces = reglages_.pieces;
        lecteur->nb_parts = reglages_.nb_lecteurs;
        lecteur->part = j;
        lecteur->file.reset(t_file_d_avance::creer(reglages_.capacite, reglages_.nb_articles));
        if (!lecteur->file) break;
        lecteur->file->prendre(rang_, 0);  // nothing there yet: only where the writer stands
        t_lecteur *l = lecteur.get();
        lecteurs_.push_back(std::move(lecteur));
        try {
            l->fil = fil_sans_signaux([l] { l->lire(); });
        } catch (const std::exception &) {
            lecteurs_.pop_back();
            break;
        }
    }
    lance_ = !lecteurs_.empty();
    if (lance_ && static_cast<int>(lecteurs_.size()) < reglages_.nb_lecteurs) {
        arreter();  // the shares are those of the readers asked for: all or none
        return false;
    }
    nb_parts_ = static_cast<int>(lecteurs_.size());
    return lance_;
}

void t_arcs_en_avance::arreter() {
    nb_parts_ = 0;  // nothing more is asked of them
    for (auto &l : lecteurs_) l->file->arreter();
    for (auto &l : lecteurs_) {
        if (l->fil.joinable()) l->fil.join();
    }
}

bool t_arcs_en_avance::e_donne(int64_t rang, int64_t arc, t_arc_donne &donne) {
    int64_t numero = arc < 0 ? -arc : arc;
    if (nb_parts_ == 0 || numero < 1 || numero > lieux_.nb_arcs) return false;
    t_file_d_avance &file = *lecteurs_[static_cast<size_t>(i_part_de(numero, nb_parts_))]->file;
    while (reglages_.attendre && file.l_vu() < rang) std::this_thread::yield();
    const t_article *a = file.prendre(rang, arc);
    if (a == nullptr) {
        // Not there: the ranks at least, as the index file holds them.
        index_->rangs(numero - 1, donne.debut, donne.suivant);
        donne.enregistrements = nullptr;
        return true;
    }
    donne.debut = a->valeur_a;
    donne.suivant = a->valeur_b;
    donne.enregistrements = a->octets >= 0 ? file.octets_de(*a) : nullptr;
    ++donnes_;
    return true;
}

int64_t t_arcs_en_avance::l_octets_au_plus() const {
    int64_t n = 0;
    for (const auto &l : lecteurs_) n = std::max(n, l->file->l_octets_au_plus());
    return n;
}

int64_t t_arcs_en_avance::l_articles_au_plus() const {
    int64_t n = 0;
    for (const auto &l : lecteurs_) n = std::max(n, l->file->l_articles_au_plus());
    return n;
}

int64_t t_arcs_en_avance::l_lus() const {
    int64_t n = 0;
    for (const auto &l : lecteurs_) n += l->lus;
    return n;
}

int64_t t_arcs_en_avance::l_copies() const {
    int64_t n = 0;
    for (const auto &l : lecteurs_) n += l->copies;
    return n;
}

// The index file whole, every record as it was written, or nothing.
bool t_arcs_en_avance::e_lire_l_index() {
    const int64_t records = lieux_.nb_arcs + 1;
    if (lieux_.nb_arcs <= 0 || lieux_.taille_index < lieux_.tete_index + records * T_INDEX) return false;
    index_ = std::make_unique<t_index>();
    index_->pas.reserve(static_cast<size_t>(records));
    std::vector<char> bloc(static_cast<size_t>(T_INDEX * 4096));
    for (int64_t r = 0; r < records;) {
        int64_t k = std::min<int64_t>(4096, records - r);
        int64_t lus = 0;
        if (!e_lire_a(lieux_.fd_index, lieux_.tete_index + r * T_INDEX, bloc.data(), k * T_INDEX, lus) || lus != k * T_INDEX) {
            return false;
        }
        for (int64_t i = 0; i < k; ++i, ++r) {
            char chiffres[16];
            const char *q = bloc.data() + i * T_INDEX;
            if (q[10] != '\r' || q[11] != '\n' || e_fin_de_ligne_dans(q, 10)) return false;
            std::memcpy(chiffres, q, 10);
            chiffres[10] = '\0';
            int64_t v = 0;
            if (!lire_nombre(chiffres, v)) return false;
            index_->ajouter(v);
        }
    }
    return true;
}

// The thread's body: whatever fails ends the reading, nothing else.
void t_arcs_en_avance::t_lecteur::lire() noexcept {
    try {
        lire_les_arcs();
    } catch (...) {
        // the writer reads what is left alone
    }
    file->passer(INT64_MAX);
}

void t_arcs_en_avance::t_lecteur::lire_les_arcs() {
    pieces = std::make_unique<t_morceaux>(taille_des_pieces);
    // A descriptor of its own on the coordinates file, where there is one.
    struct t_descripteur {
        int fd;
        ~t_descripteur() {
            if (fd >= 0) e_fermer_fichier(fd);
        }
    } propre{i_rouvrir_en_lecture(lieux.fd_arcs)};
    if (propre.fd >= 0) lieux.fd_arcs = propre.fd;
    std::unique_ptr<t_flux> pal(t_flux::ouvrir(lieux.entree.c_str(), t_flux::LECTURE, PAGE_DU_LECTEUR));
    if (!pal) return;
    pal->lignes_e00();
    bool au_debut = lieux.depart < 0;
    if (!pal->aller_a(au_debut ? lieux.debut_pal : lieux.depart)) return;
    char champ[TAILLE_LIGNE_LUE];
    auto en_tete = [&](int64_t &entrees) {
        if (!lire_champ(*pal, champ, TAILLE_LIGNE_LUE) || !lire_nombre(champ, entrees) || entrees < -1) return false;
        return entrees == -1 || !lieux.polygones_en_double || lire_champ(*pal, champ, TAILLE_LIGNE_LUE);
    };
    int64_t entrees = 0;
    if (au_debut) {  // the universe polygon, passed over
        if (!en_tete(entrees) || entrees == -1) return;
        for (int64_t i = 0; i < entrees; ++i) {
            if (!lire_champ(*pal, champ, 30)) return;
        }
    }
    int64_t rang = au_debut ? 0 : lieux.rang_depart;
    while (!file->e_arretee() && en_tete(entrees) && entrees != -1) {
        for (int64_t i = 0; i < entrees; ++i, ++rang) {
            int64_t arc = 0;
            if (!lire_champ(*pal, champ, 30) || !lire_nombre(champ, arc)) return;
            produire(rang, arc);
            file->passer(rang);
        }
    }
}

// The n bytes of the coordinates file from debut, copied to place: out of
// a piece that holds them, else read with the blocks around them (and, where
// the piece goes on from one held, AVANCE more) as a new piece.
bool t_arcs_en_avance::t_lecteur::e_copier_l_arc(int64_t debut, int64_t n, char *place) {
    int64_t d = 0, k = 0;
    const char *tenu = pieces->trouver(debut, debut, d, k);
    if (tenu != nullptr && d <= debut && debut + n <= d + k) {
        std::memcpy(place, tenu + (debut - d), static_cast<size_t>(n));
        ++copies;
        return true;
    }
    if (lus == lectures_permises) return false;
    ++lus;
    const int64_t B = pieces->bloc();
    int64_t premier = debut - debut % B;
    int64_t fin = debut + n + (pieces->l_avance(premier) > 0 ? AVANCE : 0) + B - 1;
    fin -= fin % B;
    if (fin - premier > pieces->capacite() / 4) {
        return e_lire_a(lieux.fd_arcs, debut, place, n, k) && k == n;
    }
    char *piece = pieces->place(fin - premier);
    if (!e_lire_a(lieux.fd_arcs, premier, piece, fin - premier, k) || k < debut + n - premier) return false;
    pieces->tenir(premier, k);
    std::memcpy(place, piece + (debut - premier), static_cast<size_t>(n));
    return true;
}

// One entry: nothing for a zero, an arc of another share or outside the
// section, or an entry the writer is about to read or has read; else the
// arc's ranks and, when it has points and they fit, its records, whole.
void t_arcs_en_avance::t_lecteur::produire(int64_t rang, int64_t arc) {
    int64_t numero = arc < 0 ? -arc : arc;
    if (arc == 0 || numero > lieux.nb_arcs || i_part_de(numero, nb_parts) != part) return;
    // Where the writer stands, seen every 32 entries or when it is near.
    if (rang % 32 == 0 || rang <= ecrivain) ecrivain = file->rang_demande() + marge;
    if (rang <= ecrivain) return;
    t_article article;
    article.rang = rang + decalage;
    article.cle = arc;
    index->rangs(numero - 1, article.valeur_a, article.valeur_b);
    int64_t c = article.valeur_b - article.valeur_a;
    if (c > 0 && c <= file->capacite() / 4 / T) {
        int64_t n = c * T;
        int64_t ou = 0;
        char *place = file->place(n, ou);
        if (place == nullptr) return;  // stopped
        bool pris = e_copier_l_arc(lieux.tete_arcs + article.valeur_a * T, n, place);
        for (int64_t i = 0; pris && i < c; ++i) pris = e_enregistrement_entier(place + i * T, LONGUEUR_POINT_SIMPLE);
        if (pris) {
            article.octets = ou;
            article.longueur = n;
        }
    }
    file->deposer(article);
}
