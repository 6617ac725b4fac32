// The file layer: one buffered stream over the system's own read, write and
// seek, for every file the core touches (the E00 input, the MIF and MID
// outputs, the two work files).
//
// Files are handled as text the way the core needs it: a "\n" written is
// stored as CR LF, a CR LF read comes back as one "\n" (a lone LF too), and
// every position is a byte offset on disk. The file is kept in memory as a
// few pages aligned on their size (see CAPACITE); reads, writes and
// seeks inside them touch no system call, so the many short moves of the
// writers (count fields filled in afterwards, values shifted in the MID
// file, arcs read backwards, polygons that take their arcs from several
// places of the work files at once) stay cheap. A page that must make room
// for another is written back if it was changed; the least recently used
// page goes first.
// A work file read all over, where whole pages would not be used again,
// keeps many small pieces of itself in their place (see prevoir).
//
// A stream may also read its lines as E00 lines (lignes_e00, in
// flux_e00.cpp): each line is then seen as its first 80 characters, without
// the blanks that end it. Whatever lies past column 80 is passed over as it
// streams by (nothing of it is kept), and the stream remembers whether it
// held anything but blanks. The bytes of the lines come from the file's
// pages, or from a source (source_e00.h) that decodes another form of the
// file; either way, the start of a line is a byte offset on disk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/octets.h"
#include "support/source_e00.h"

class t_morceaux;  // support/morceaux.h

class t_flux {
public:
    enum t_mode { LECTURE, ECRITURE_LECTURE, CREATION_EXCLUSIVE, SORTIE_NOUVELLE };

    // Opens a regular file; nullptr on failure (the system's error number is
    // then in errno). ECRITURE_LECTURE creates or empties the file.
    // CREATION_EXCLUSIVE creates a new file and fails (EEXIST) when the name
    // is taken by anything, a link included; SORTIE_NOUVELLE does the same
    // with the pages of an output (the file written under a name of the
    // run's own, put in place once complete).
    // A reader (LECTURE) may be given its page size (PAGE_ENTREE unless
    // said), for a second reader of the input that must stay small.
    static t_flux *ouvrir(const char *nom, t_mode mode, int64_t page_de_lecture = PAGE_ENTREE);
    ~t_flux();
    t_flux(const t_flux &) = delete;
    t_flux &operator=(const t_flux &) = delete;

    // One character in text form: '\n' for CR LF, -1 at the end of the file.
    int lire_caractere() {
        if (pos_ >= base_ && pos_ < base_ + long_ && pos_ < limite_) {
            char c = buf_[pos_ - base_];
            if (c != '\r' && c != '\n' && (c != ' ' || pos_ < blancs_)) {
                ++pos_;
                return static_cast<unsigned char>(c);
            }
            // A line end inside the page, LF or CR LF, at once.
            if (c == '\n') {
                ++pos_;
                return e00_ ? fin_de_ligne_e00(true, false) : '\n';
            }
            if (c == '\r' && pos_ + 1 < base_ + long_ && buf_[pos_ + 1 - base_] == '\n') {
                pos_ += 2;
                return e00_ ? fin_de_ligne_e00(false, false) : '\n';
            }
        }
        return lire_caractere_lent();
    }
    // The next n characters of the current E00 line, in place, when they
    // stand in memory before column 80, hold no line end and do not end with
    // a blank (what the line reader would copy of them at once); lisibles
    // (at least n) bytes may be read from the pointer, those past the n
    // characters being of no meaning. nullptr otherwise: the caller then
    // reads them as a line.
    const char *voir_champ_e00(size_t n, size_t lisibles) const {
        auto k = static_cast<int64_t>(n);
        if (!e00_ || fin_ || n == 0 || pos_ < base_ || pos_ + k > base_ + long_ || pos_ + k > limite_ ||
            pos_ - base_ + static_cast<int64_t>(lisibles) > page_) {
            return nullptr;
        }
        const char *debut = buf_ + (pos_ - base_);
        if (debut[n - 1] == ' ' || e_fin_de_ligne_dans(debut, n)) return nullptr;
        return debut;
    }
    // A line end (LF or CR LF) at the position, in the page before column
    // 80, taken as the line reader takes an empty line; false, nothing
    // moved, for anything else (the reader's own cases).
    bool e_prendre_fin_de_ligne_e00();
    void avancer(size_t n) { pos_ += static_cast<int64_t>(n); }
    // Walks, in place, the fields of n characters that follow one another on
    // E00 lines (nombre at most): see support/champs_e00.h, which defines it.
    template <class F, class G>
    int64_t parcourir_champs_e00(size_t n, size_t lisibles, int64_t nombre, F &&prendre, G &&prendre_deux);
    // The current page as it stands, for a reader that takes several pieces
    // of it at once: its bytes, where it starts in the file and how many it
    // holds (nullptr when there is none, or for E00 lines).
    const char *page_courante(int64_t &debut, int64_t &longueur) const {
        if (e00_ || buf_ == nullptr) return nullptr;
        debut = base_;
        longueur = long_;
        return buf_;
    }
    // Room at the position in the current page, for a writer that puts
    // several pieces there at once: where, and how many bytes (nullptr when
    // place(1) would give none); ecrits counts them.
    char *place_disponible(int64_t &octets) {
        char *ici = place(1);
        if (ici != nullptr) octets = fin_ecriture_ - pos_;
        return ici;
    }
    // The rest of the current E00 line in place, when the stream stands at
    // that column of it and the current page holds the line with its end (LF
    // or CR LF) at column 80 at the latest: answers the bytes before the end
    // (longueur of them, the blanks that end the line included), the bytes
    // of the end (fin) and the bytes of the page that may be read from the
    // pointer (lisibles, the line's and what follows it); nullptr otherwise.
    // Nothing moves: avancer(k) takes k of the characters,
    // prendre_ligne_e00 the line with its end, the stream then as the line
    // reader leaves it. zero: whether a NUL stands among the longueur bytes.
    struct t_vue_e00 {
        const char *octets;
        size_t longueur;
        size_t fin;
        size_t lisibles;
        bool zero;
        // The line's characters as the line reader gives them: its closing
        // blanks left out.
        size_t texte() const {
            size_t n = longueur;
            while (n > 0 && octets[n - 1] == ' ') --n;
            return n;
        }
    };
    bool voir_ligne_e00(size_t colonne, t_vue_e00 &vue) const;
    // The line after one seen so, as voir_ligne_e00(0) would see it once
    // that one is taken: whole in the same page, or false. Nothing moves;
    // prendre_lignes_e00(vue) takes every line up to the one seen, its end
    // included, as so many prendre_ligne_e00 would.
    bool voir_ligne_e00_suivante(const t_vue_e00 &vue, t_vue_e00 &suivante) const;
    void prendre_lignes_e00(const t_vue_e00 &derniere);
    void prendre_ligne_e00(size_t longueur, size_t fin) {
        pos_ += static_cast<int64_t>(longueur + fin);
        fin_de_ligne_e00(fin == 1, false);
    }
    // Room for n bytes at the position, in the current page (nullptr
    // otherwise: ecrire_octets then); the bytes put there are written once
    // ecrits(k) counts the first k of them.
    char *place(size_t n) {
        if (!ecriture_ || defaut_ || buf_ == nullptr || pos_ < base_ || pos_ > base_ + long_ ||
            pos_ + static_cast<int64_t>(n) > fin_ecriture_) {
            return nullptr;
        }
        return buf_ + (pos_ - base_);
    }
    void ecrits(size_t k) { compter_ecrits(pos_ - base_, static_cast<int64_t>(k)); }
    // Takes the line end when it is what lire_caractere would give next,
    // and nothing else: any other character stays to be read.
    void prendre_fin_de_ligne() {
        if (pos_ >= base_ && pos_ < base_ + long_ && pos_ < limite_) {
            char c = buf_[pos_ - base_];
            if (c != '\r' && c != '\n' && (c != ' ' || pos_ < blancs_)) return;
            // A blank that text follows at once: known so, nothing moved.
            if (c == ' ' && pos_ + 1 < base_ + long_ && pos_ + 1 < limite_) {
                char suivant = buf_[pos_ + 1 - base_];
                if (suivant != ' ' && suivant != '\r' && suivant != '\n') {
                    blancs_ = pos_ + 1;
                    return;
                }
            }
            if (c == '\n') {
                ++pos_;
                if (e00_) fin_de_ligne_e00(true, false);
                return;
            }
        }
        int64_t ici = position();
        if (lire_caractere() != '\n') revenir_dans_la_ligne(ici);
    }
    // Reads one line of at most n - 1 characters, keeping its "\n", and
    // terminates it. Answers false when nothing at all could be read.
    bool lire_ligne(char *tampon, int n);

    // The room the pieces of this stream take once they are used (MORCEAUX
    // unless said here).
    void fixer_place_des_morceaux(int64_t octets) { place_des_morceaux_ = octets; }
    // Whether the stream keeps pieces now (it is read all over).
    bool e_par_morceaux() const { return morceaux_ != nullptr; }
    // Lets the pieces go, and takes only octets of room for any it keeps
    // later (its reads go elsewhere now); nothing is written.
    void renoncer_aux_morceaux(int64_t octets) {
        place_des_morceaux_ = octets;
        laisser_les_morceaux();
    }
    // Keeps one page and no piece, the memory of the others given back, for
    // a stream that is read elsewhere now; false, nothing done, when what
    // the stream holds cannot be written out first.
    bool garder_une_page();
    // The system's descriptor, for a reader on another thread that reads
    // the bytes this stream has written out (never while it writes).
    int descripteur() const { return fd_; }
    // The next reads of this stream fall within [debut, fin) (the records of
    // an arc, an index entry): on a file read all over, where whole pages
    // would not be used again, only those bytes come from the disk (with a
    // few more after them where the piece goes on from one held), kept as a
    // piece among many.
    void prevoir(int64_t debut, int64_t fin) {
        prevu_debut_ = debut;
        prevu_fin_ = fin;
        if (courante_ >= 0 && debut >= base_ && fin <= base_ + long_) pages_[courante_].servi += fin - debut;
    }

    // The next n bytes in place, as they stand on disk, when the current
    // page holds them, or else when a page or a piece in memory holds the
    // position: that one then becomes the current page, as a read of those
    // bytes would make it (nothing is read from the disk). nullptr
    // otherwise, or when they do not all stand in it; nothing moves (the
    // reader goes on with aller_a). Not for E00 lines.
    const char *voir_octets(size_t n) {
        auto k = static_cast<int64_t>(n);
        if (e00_ || pos_ < 0 || k > taille_ - pos_) return nullptr;
        if (!(pos_ >= base_ && pos_ < base_ + long_) && (defaut_ || !e_deja_en_memoire(pos_, false))) return nullptr;
        return pos_ + k <= base_ + long_ ? buf_ + (pos_ - base_) : nullptr;
    }
    // Copies the next n bytes as they stand on disk (no line end translated)
    // and moves past them, for records of fixed length this program wrote;
    // not for E00 lines. Answers false, the position and the end mark
    // unchanged, when fewer than n bytes remain or they cannot be read.
    bool lire_octets(char *destination, size_t n) {
        if (!e00_ && pos_ >= base_ && pos_ + static_cast<int64_t>(n) <= base_ + long_) {
            copier_octets(destination, buf_ + (pos_ - base_), n);
            pos_ += static_cast<int64_t>(n);
            return true;
        }
        return lire_octets_lent(destination, n);
    }

    // From now on the lines are read as E00 lines (see above), their bytes
    // from the position on taken from source when one is given (it must
    // outlive the reading; the stream's pages are then left aside).
    void lignes_e00(t_source_e00 *source = nullptr);
    // The line whose end was read last (E00 lines): where it starts on disk,
    // whether it ended with a LF alone, whether it held text past column 80.
    int64_t debut_ligne_lue() const { return debut_ligne_lue_; }
    bool e_fin_lf_seul() const { return lf_seul_; }
    bool e_texte_apres_colonne_80() const { return apres_80_; }
    // Copies the bytes of the line that starts at the position, as they
    // stand on disk, up to its end or n - 1 bytes, and terminates them; the
    // reading position is left as it was. Answers the bytes copied.
    size_t copier_ligne_brute(int64_t debut, char *tampon, size_t n);

    // Writes the text, each "\n" as CR LF. Answers false on failure (errno).
    bool ecrire(const char *texte, size_t longueur);
    // Writes n bytes as they stand on disk, line ends already CR LF (records
    // and lines the writers put together whole). Answers false on failure
    // (errno), the position then where the write stopped.
    bool ecrire_octets(const char *octets, size_t n) {
        if (ecriture_ && !defaut_ && buf_ != nullptr && pos_ >= base_ && pos_ <= base_ + long_ &&
            pos_ + static_cast<int64_t>(n) <= fin_ecriture_) {
            copier_octets(buf_ + (pos_ - base_), octets, n);
            compter_ecrits(pos_ - base_, static_cast<int64_t>(n));
            return true;
        }
        return ecrire_octets_lent(octets, n);
    }
    // The same for one character (the MID rows are written so).
    bool ecrire_caractere(char c) {
        if (c != '\n' && ecriture_ && !defaut_ && pos_ >= base_ && pos_ <= base_ + long_ && pos_ < fin_ecriture_ &&
            buf_ != nullptr) {
            buf_[pos_ - base_] = c;
            compter_ecrits(pos_ - base_, 1);
            return true;
        }
        return ecrire(&c, 1);
    }

    int64_t position() const { return pos_; }
    bool aller_a(int64_t position);  // absolute seek; clears the end mark
    bool aller_a_la_fin() { return aller_a(taille()); }
    int64_t taille() const;

    bool e_fin() const { return fin_; }
    // Whether this opening created the file (it did not exist before).
    bool e_cree() const { return cree_; }
    bool tronquer();  // the file ends at the current position
    bool vider();   // writes what the window holds; false on failure
    bool fermer();  // vider, then closes; false on failure

    // What a stream keeps in memory, by what it serves. The outputs: pages
    // of PAGE bytes, CAPACITE in all. The input, read forwards with short
    // steps back: few large pages, so that it comes in large blocks. The
    // work files, written in a stream and then read by seeks all over
    // (polygons take their arcs from several rows of cells at once): many
    // pages.
    static constexpr int64_t CAPACITE = 512 * 1024;
    static constexpr int64_t PAGE = 128 * 1024;
    static constexpr int64_t PAGE_ENTREE = 1024 * 1024;
    static constexpr int NB_PAGES_ENTREE = 2;
    static constexpr int64_t PAGE_TRAVAIL = 128 * 1024;
    static constexpr int NB_PAGES_TRAVAIL = 16;
    // The pieces of a stream read all over (t_morceaux): made at the first
    // piece, in place of the pages but NB_PAGES_MORCEAUX, and given
    // MORCEAUX bytes unless said otherwise.
    static constexpr int64_t MORCEAUX = 2 * 1024 * 1024;
    static constexpr int NB_PAGES_MORCEAUX = 4;

private:
    struct t_page {
        int64_t debut = -1;  // file offset, a multiple of the page size; -1: free
        int64_t long_ = 0;   // valid bytes
        int64_t sale_debut = 0;  // part not yet written back
        int64_t sale_fin = 0;
        uint64_t usage = 0;  // when last made current
        bool prevue = false;  // loaded for foreseen reads: its use is judged
        int64_t servi = 0;    // bytes of the foreseen reads it served
    };

    t_flux(int descripteur, int64_t taille, bool ecriture, int64_t page, int nb_pages);
    int lire_caractere_lent();
    bool lire_octets_lent(char *destination, size_t n);
    int lire_caractere_texte();
    int lire_caractere_e00();
    int octet(int64_t position, int64_t ligne);
    int caractere_e00();
    bool charger_e00(int64_t &position, int64_t ligne);
    void passer_a_la_ligne_suivante();
    void laisser_la_fenetre();
    void trouver_debut_de_ligne();
    void quitter_la_ligne_e00(int64_t position, bool dans_la_ligne);
    void revenir_dans_la_ligne(int64_t position) {
        if (e00_) quitter_la_ligne_e00(position, true);
        pos_ = position;
        fin_ = false;
    }
    int fin_de_ligne_e00(bool lf_seul, bool apres_80);
    int passer_apres_la_colonne_80();
    bool lire_ligne_e00(char *tampon, int n);
    bool charger(int64_t position, bool pour_ecrire = false);
    bool e_deja_en_memoire(int64_t position, bool pour_ecrire);
    bool e_morceau_voulu(int64_t position, bool pour_ecrire);
    void juger_la_page(const t_page &page);
    bool charger_un_morceau(int64_t position);
    void rendre_morceau_courant(char *octets, int64_t debut, int64_t longueur);
    bool prendre_les_morceaux();
    void laisser_les_morceaux();
    void refaire_les_pages(int nb);
    bool ecrire_brut(const char *octets, size_t n);
    bool ecrire_octets_lent(const char *octets, size_t n);
    bool e_ecriture_permise() const;
    // Bytes debut to fin of the current page differ from the file.
    void marquer_sale(int64_t debut, int64_t fin) {
        if (sale_fin_ == sale_debut_) {
            sale_debut_ = debut;
            sale_fin_ = fin;
        } else {
            if (debut < sale_debut_) sale_debut_ = debut;
            if (fin > sale_fin_) sale_fin_ = fin;
        }
    }
    // The k bytes just put at index i of the current page: they differ from
    // the file, the page holds them, the position and the size pass them.
    void compter_ecrits(int64_t i, int64_t k) {
        marquer_sale(i, i + k);
        if (i + k > long_) long_ = i + k;
        pos_ += k;
        if (pos_ > taille_) taille_ = pos_;
    }
    bool ecrire_page(t_page &page, int indice);
    void ranger_courante();
    void rendre_courante(int indice);

    int fd_;
    bool ecriture_;
    bool fin_ = false;
    bool cree_ = false;
    bool defaut_ = false;  // a write-back failed: every later write fails
    int64_t page_;         // the page size of this stream
    int nb_pages_;
    int nb_pages_pleins_;  // nb_pages_ but while pieces are kept
    char *memoire_;        // nb_pages_ pages side by side
    t_page *pages_;
    int courante_ = -1;
    uint64_t horloge_ = 0;
    // The current page, as the inline reader sees it.
    char *buf_ = nullptr;
    int64_t base_ = 0;        // file offset of the current page
    int64_t long_ = 0;        // valid bytes in it
    int64_t pos_ = 0;         // current position
    int64_t taille_ = 0;      // file size as far as written or read
    int64_t sale_debut_ = 0;  // part of the current page not yet written back
    int64_t sale_fin_ = 0;
    int64_t fin_ecriture_ = 0;  // writes in place stop here (at its start while pieces are kept)

    // Reads foreseen (prevoir) and what the loads of this stream have shown:
    // confiance_ > 0, whole pages serve a good part of their bytes before
    // they leave; otherwise the bytes foreseen only are read, with a whole
    // page now and then to look again.
    int64_t prevu_debut_ = 0;
    int64_t prevu_fin_ = 0;
    int confiance_ = 2;
    // The pieces: read-only copies of the file's bytes, never of bytes a
    // page holds when they are read. The first write drops them all (writes
    // in place are not taken while there are any), so that none is ever
    // older than the file.
    t_morceaux *morceaux_ = nullptr;
    int64_t place_des_morceaux_ = MORCEAUX;
    int64_t debut_du_morceau_ = -1;  // where the last piece began and ended
    int64_t fin_du_morceau_ = -1;
    int morceaux_de_suite_ = 0;    // pieces that each began within the one before or at its end
    uint32_t nb_morceaux_ = 0;

    // E00 lines. The inline reader takes a character at once only before
    // limite_ (column 80 of the current line; everywhere for other streams)
    // and, for a blank, before blancs_ (blanks known to lie before text).
    static constexpr int64_t PARTOUT = INT64_MAX;
    bool e00_ = false;
    bool debut_connu_ = true;
    int64_t debut_ligne_ = 0;  // start of the current line
    int64_t limite_ = PARTOUT;
    int64_t blancs_ = PARTOUT;
    int64_t debut_ligne_lue_ = 0;
    bool lf_seul_ = false;
    bool apres_80_ = false;
    // E00 lines from a source: its current window is the current page. The
    // reader that reaches fin_fenetre_ (-1: nowhere), the end of a window
    // that ends its line, goes on at suivante_, where the next line starts.
    t_source_e00 *source_ = nullptr;
    int64_t fin_fenetre_ = -1;
    int64_t suivante_ = 0;
};
