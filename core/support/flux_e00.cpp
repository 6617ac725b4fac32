// The E00 line mode of the file layer (see flux.h): a line read as its
// first 80 characters without the blanks that end it, what lies past column
// 80 passed over, the start of each line known as a position on disk, and
// the line seen in place. Its bytes come from the stream's pages or from a
// source (source_e00.h), through charger_e00 alone.
#include "support/flux.h"

#include <algorithm>
#include <cstdint>

// Makes current the bytes at the position of the line that starts at
// `ligne` for the line reader: the file's page that holds it, or the
// source's window. False past the end of the bytes.
bool t_flux::charger_e00(int64_t &position, int64_t ligne) {
    if (source_ == nullptr) return position >= 0 && position < taille_ && charger(position) && position < base_ + long_;
    laisser_la_fenetre();
    t_fenetre_e00 fenetre;
    if (!source_->lire(ligne, position, memoire_, page_, fenetre) || fenetre.longueur <= 0) return false;
    buf_ = memoire_;
    base_ = position;
    long_ = std::min(fenetre.longueur, page_);
    suivante_ = fenetre.suivante;
    fin_fenetre_ = suivante_ != base_ + long_ ? base_ + long_ : -1;
    return true;
}

// Source: the reader at the end of a window that ends its line goes on at
// the start of the next line, the window left.
void t_flux::passer_a_la_ligne_suivante() {
    int64_t decalage = suivante_ - fin_fenetre_;
    pos_ += decalage;
    if (debut_connu_ && debut_ligne_ == fin_fenetre_) {
        debut_ligne_ += decalage;
        limite_ += decalage;
        blancs_ += decalage;
    }
    laisser_la_fenetre();
}

void t_flux::laisser_la_fenetre() {
    fin_fenetre_ = -1;
    long_ = 0;
}

// The byte at a position of the line that starts at `ligne` as the line
// reader sees it, -1 past the end; the reading position does not move.
int t_flux::octet(int64_t position, int64_t ligne) {
    if (!(position >= base_ && position < base_ + long_) && !charger_e00(position, ligne)) return -1;
    return static_cast<unsigned char>(buf_[position - base_]);
}

// The next byte of the line reader as text: a CR LF as one "\n", -1 at the
// end.
int t_flux::caractere_e00() {
    if (!(pos_ >= base_ && pos_ < base_ + long_) && !charger_e00(pos_, debut_ligne_)) {
        fin_ = true;
        return -1;
    }
    char c = buf_[pos_ - base_];
    ++pos_;
    if (c != '\r') return static_cast<unsigned char>(c);
    // CR: a line end when a LF follows it, else an ordinary character.
    if (!(pos_ >= base_ && pos_ < base_ + long_) && !charger_e00(pos_, debut_ligne_)) return '\r';
    if (buf_[pos_ - base_] == '\n') {
        ++pos_;
        return '\n';
    }
    return '\r';
}

void t_flux::lignes_e00(t_source_e00 *source) {
    e00_ = true;
    debut_connu_ = false;
    limite_ = INT64_MIN;
    blancs_ = 0;
    if (source == nullptr) return;
    // The pages go: the source's windows take their memory.
    source_ = source;
    for (int k = 0; k < nb_pages_; ++k) pages_[k] = t_page();
    courante_ = -1;
    buf_ = memoire_;
    base_ = long_ = 0;
    sale_debut_ = sale_fin_ = 0;
}

// After a seek: the current line starts after the last LF before the
// position (a LF at the position itself ends the line it is in); from a
// source, at the position (what is sought there is a line start).
void t_flux::trouver_debut_de_ligne() {
    int64_t p = pos_;
    while (source_ == nullptr && p > 0 && octet(p - 1, 0) != '\n') --p;
    debut_ligne_ = p;
    limite_ = p + 80;
    blancs_ = p;
    debut_connu_ = true;
}

// The line end was just read: the next line starts here (from a source,
// at the end of its window, where the window says).
int t_flux::fin_de_ligne_e00(bool lf_seul, bool apres_80) {
    if (pos_ == fin_fenetre_) {
        pos_ = suivante_;
        laisser_la_fenetre();
    }
    debut_ligne_lue_ = debut_ligne_;
    lf_seul_ = lf_seul;
    apres_80_ = apres_80;
    debut_ligne_ = pos_;
    limite_ = pos_ + 80;
    blancs_ = pos_;
    return '\n';
}

// Column 80 reached: every byte up to the line end goes by, page by page,
// and only whether one of them is not a blank is kept.
int t_flux::passer_apres_la_colonne_80() {
    bool texte = false;
    for (;;) {
        if (!(pos_ >= base_ && pos_ < base_ + long_)) {
            if (!charger_e00(pos_, debut_ligne_)) {
                debut_ligne_lue_ = debut_ligne_;
                apres_80_ = texte;
                fin_ = true;
                return -1;
            }
        }
        const char *debut = buf_ + (pos_ - base_);
        const char *fin = buf_ + long_;
        const char *q = jusqu_a_une_fin_de_ligne(debut, fin);
        for (const char *p = debut; !texte && p < q; ++p) texte = *p != ' ';
        pos_ += q - debut;
        if (q == fin) continue;
        ++pos_;
        if (*q == '\n') return fin_de_ligne_e00(true, texte);
        if (octet(pos_, debut_ligne_) == '\n') {
            ++pos_;
            return fin_de_ligne_e00(false, texte);
        }
        texte = true;  // a CR alone is a character like any other
    }
}

// One character of an E00 line: a blank is one only when text follows it
// before column 80; blanks that end the line read as its end.
int t_flux::lire_caractere_e00() {
    if (!debut_connu_) trouver_debut_de_ligne();
    if (pos_ >= limite_) return passer_apres_la_colonne_80();
    int64_t ici = pos_;
    int c = caractere_e00();
    if (c == '\n') return fin_de_ligne_e00(pos_ - ici == 1, false);
    if (c != ' ' || ici < blancs_) return c;
    int64_t q = pos_;
    while (q < limite_ && octet(q, debut_ligne_) == ' ') ++q;
    if (q >= limite_) {
        pos_ = q;
        return passer_apres_la_colonne_80();
    }
    int suivant = octet(q, debut_ligne_);
    if (suivant == '\n') {
        pos_ = q + 1;
        return fin_de_ligne_e00(true, false);
    }
    if (suivant == '\r' && octet(q + 1, debut_ligne_) == '\n') {
        pos_ = q + 2;
        return fin_de_ligne_e00(false, false);
    }
    if (suivant < 0) {
        pos_ = q;
        fin_ = true;
        return -1;
    }
    blancs_ = q;
    return ' ';
}

// The runs of the current page are copied as in lire_ligne, up to column
// 80; blanks that end a run go by the character reader, which knows
// whether text follows them.
bool t_flux::lire_ligne_e00(char *tampon, int n) {
    if (n >= 2 && pos_ >= base_ && pos_ < base_ + long_ && pos_ < limite_) {
        // The usual line: whole in the page, its end (LF or CR LF) at column
        // 80 at the latest and within the buffer; taken at once, as the
        // steps below would take it.
        const char *debut = buf_ + (pos_ - base_);
        // One look for the line end over what either form may hold: n - 1
        // characters at most, up to column 80 and its line end.
        int64_t dispo = std::min<int64_t>(std::min<int64_t>(base_ + long_ - pos_, n - 1), limite_ - pos_ + 1);
        const char *q = jusqu_a_une_fin_de_ligne_lisible(debut, debut + dispo, buf_ + page_);
        int64_t fin = q - debut;  // where the line end stands
        bool lf = fin < dispo && fin <= n - 2 && *q == '\n';
        bool crlf = fin < dispo && fin <= n - 2 && *q == '\r' && pos_ + fin + 1 < base_ + long_ && q[1] == '\n';
        if (lf || crlf) {
            int64_t avant = fin;
            while (avant > 0 && debut[avant - 1] == ' ' && pos_ + avant - 1 >= blancs_) --avant;
            copier_octets(tampon, debut, static_cast<size_t>(avant));
            tampon[avant] = '\n';
            tampon[avant + 1] = '\0';
            pos_ += fin + (lf ? 1 : 2);
            fin_de_ligne_e00(lf, false);
            return true;
        }
        // A piece that fills the buffer, whole in the page before column 80
        // and not ending with a blank: the line goes on after it.
        int64_t piece = n - 1;
        if (fin >= piece && pos_ + piece <= base_ + long_ && pos_ + piece <= limite_ && debut[piece - 1] != ' ') {
            copier_octets(tampon, debut, static_cast<size_t>(piece));
            tampon[piece] = '\0';
            pos_ += piece;
            return true;
        }
    }
    int i = 0;
    while (i < n - 1) {
        if (pos_ >= base_ && pos_ < base_ + long_ && pos_ < limite_) {
            const char *debut = buf_ + (pos_ - base_);
            int64_t dispo = std::min<int64_t>(std::min<int64_t>(base_ + long_ - pos_, n - 1 - i), limite_ - pos_);
            const char *q = jusqu_a_une_fin_de_ligne(debut, debut + dispo);
            int64_t avant = q - debut;
            while (avant > 0 && debut[avant - 1] == ' ' && pos_ + avant - 1 >= blancs_) --avant;
            copier_octets(tampon + i, debut, static_cast<size_t>(avant));
            i += static_cast<int>(avant);
            pos_ += avant;
            if (i >= n - 1) break;
        }
        int c = lire_caractere();
        if (c < 0) break;
        tampon[i++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (i == 0) return false;
    tampon[i] = '\0';
    return true;
}

namespace {

// The first CR or LF of [debut, bout), or bout, the bytes up to lisible
// readable; zero says whether a NUL stands before it. Sixteen bytes at a
// time where the processor has the instructions and what may be read holds
// the blocks that cover the span.
const char *jusqu_a_une_fin_de_ligne_et_zero(const char *debut, const char *bout, const char *lisible, bool &zero) {
    auto n = static_cast<size_t>(bout - debut);
#if defined(KERDAN_SSE2)
    if (static_cast<size_t>(lisible - debut) >= ((n + 15) & ~static_cast<size_t>(15))) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i rien = _mm_setzero_si128();
        unsigned nul = 0;
        size_t k = 0;
        if (lisible - debut >= 64) {
            // The usual line and its end within 64 bytes: four blocks at once.
            uint64_t fins = 0, zeros = 0;
            for (int b = 0; b < 4; ++b) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(debut + 16 * b));
                __m128i f = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr));
                fins |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(f))) << (16 * b);
                zeros |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, rien)))) << (16 * b);
            }
            if (fins != 0) {
                auto j = static_cast<size_t>(__builtin_ctzll(fins));
                if (j >= n) return bout;
                zero = (zeros & ((uint64_t{1} << j) - 1)) != 0;
                return debut + j;
            }
            if (n <= 64) return bout;
            nul = zeros != 0 ? 1u : 0u;
            k = 64;
        }
        for (; k < n; k += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(debut + k));
            auto fins = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
            auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, rien)));
            if (fins != 0) {
                size_t j = k + static_cast<size_t>(__builtin_ctz(fins));
                if (j >= n) break;
                zero = (nul | (zeros & ((fins & (0u - fins)) - 1))) != 0;
                return debut + j;
            }
            nul |= zeros;
        }
        return bout;
    }
#else
    (void)lisible;
#endif
    const char *q = debut;
    bool nul = false;
    while (q < bout && *q != '\n' && *q != '\r') {
        nul = nul || *q == '\0';
        ++q;
    }
    zero = nul;
    return q;
}

// The line that starts at debut, its end (LF or CR LF) before bout, the
// page's bytes ending at fin_page, those up to lisible readable.
bool e_vue_de_ligne(const char *debut, const char *bout, const char *fin_page, const char *lisible,
                    t_flux::t_vue_e00 &vue) {
    bool zero = false;
    const char *q = jusqu_a_une_fin_de_ligne_et_zero(debut, bout, lisible, zero);
    if (q == bout) return false;
    if (*q == '\n') {
        vue.fin = 1;
    } else if (q + 1 < fin_page && q[1] == '\n') {
        vue.fin = 2;
    } else {
        return false;  // a CR alone is a character: the reader's own case
    }
    vue.octets = debut;
    vue.longueur = static_cast<size_t>(q - debut);
    vue.lisibles = static_cast<size_t>(fin_page - debut);
    vue.zero = zero;
    return true;
}

}  // namespace

bool t_flux::voir_ligne_e00(size_t colonne, t_vue_e00 &vue) const {
    if (!e00_ || fin_ || !debut_connu_ || pos_ - debut_ligne_ != static_cast<int64_t>(colonne) || pos_ < base_ ||
        pos_ >= limite_ || pos_ >= base_ + long_) {
        return false;
    }
    const char *debut = buf_ + (pos_ - base_);
    const char *bout = buf_ + std::min<int64_t>(long_, limite_ - base_ + 1);
    return e_vue_de_ligne(debut, bout, buf_ + long_, buf_ + page_, vue);
}

// The stream standing after the line seen would start the next one there,
// at column 0, its limit 80 columns on; a line that ends the page (and maybe
// a source's window) has none after it here.
bool t_flux::voir_ligne_e00_suivante(const t_vue_e00 &vue, t_vue_e00 &suivante) const {
    const char *debut = vue.octets + vue.longueur + vue.fin;
    const char *fin_page = buf_ + long_;
    if (debut >= fin_page) return false;
    const char *bout = fin_page - debut > 81 ? debut + 81 : fin_page;
    return e_vue_de_ligne(debut, bout, fin_page, buf_ + page_, suivante);
}

bool t_flux::e_prendre_fin_de_ligne_e00() {
    if (!e00_ || fin_ || pos_ < base_ || pos_ >= base_ + long_ || pos_ >= limite_) return false;
    const char *ici = buf_ + (pos_ - base_);
    if (*ici == '\n') {
        prendre_ligne_e00(0, 1);
    } else if (*ici == '\r' && pos_ + 1 < base_ + long_ && ici[1] == '\n') {
        prendre_ligne_e00(0, 2);
    } else {
        return false;
    }
    return true;
}

void t_flux::prendre_lignes_e00(const t_vue_e00 &derniere) {
    pos_ = base_ + (derniere.octets - buf_);
    debut_ligne_ = pos_;
    prendre_ligne_e00(derniere.longueur, derniere.fin);
}

size_t t_flux::copier_ligne_brute(int64_t debut, char *tampon, size_t n) {
    size_t k = 0;
    while (k + 1 < n) {
        int c = octet(debut + static_cast<int64_t>(k), debut);
        if (c < 0 || c == '\n' || (c == '\r' && octet(debut + static_cast<int64_t>(k) + 1, debut) == '\n')) break;
        tampon[k++] = static_cast<char>(c);
    }
    if (n > 0) tampon[k] = '\0';
    return k;
}

// E00 lines: a move back within the current line (dans_la_ligne: one the
// position may be; a seek in the file, a step back of the reader's own)
// keeps what is known of it; any other move leaves the line and its start
// to be found again. From a source, a seek goes to a line start (its
// positions inside a line could be those of another line's start), and
// keeps the line only when it stays there or goes back to its start; the
// source's window stays when its positions go on through it (a window of
// many lines) and the position lies in it.
void t_flux::quitter_la_ligne_e00(int64_t position, bool dans_la_ligne) {
    if (debut_connu_ && position >= debut_ligne_ && position <= pos_ && (dans_la_ligne || position == pos_ || position == debut_ligne_)) {
        return;
    }
    bool dans_la_fenetre = fin_fenetre_ < 0 && position >= base_ && position < base_ + long_;
    if (source_ != nullptr && !dans_la_fenetre) laisser_la_fenetre();
    debut_connu_ = false;
    limite_ = INT64_MIN;
    apres_80_ = false;
}
