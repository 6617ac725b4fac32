// The file layer: one buffered stream over the system's own read, write and
// seek, for every file the core touches (the E00 input, the MIF and MID
// outputs, the two work files).
//
// Files are handled as text the way the core needs it: a "\n" written is
// stored as CR LF, a CR LF read comes back as one "\n" (a lone LF too), and
// every position is a byte offset on disk. The file is kept in memory as a
// few pages aligned on their size (CAPACITE bytes in all); reads, writes and
// seeks inside them touch no system call, so the many short moves of the
// writers (count fields filled in afterwards, values shifted in the MID
// file, arcs read backwards, polygons that take their arcs from several
// places of the work files at once) stay cheap. A page that must make room
// for another is written back if it was changed; the least recently used
// page goes first.
//
// A stream may also read its lines as E00 lines (lignes_e00): each line is
// then seen as its first 80 characters, without the blanks that end it.
// Whatever lies past column 80 is passed over as it streams by (nothing of
// it is kept), and the stream remembers whether it held anything but
// blanks. Positions stay byte offsets on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class t_flux {
public:
    enum t_mode { LECTURE, ECRITURE_LECTURE, CREATION_EXCLUSIVE, ECRITURE_SANS_VIDER };

    // Opens a regular file; nullptr on failure (the system's error number is
    // then in errno). ECRITURE_LECTURE creates or empties the file.
    // CREATION_EXCLUSIVE creates a new file and fails (EEXIST) when the name
    // is taken by anything, a link included. ECRITURE_SANS_VIDER opens the
    // file for writing as it is, or creates it when absent (e_cree).
    static t_flux *ouvrir(const char *nom, t_mode mode);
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
        }
        return lire_caractere_lent();
    }
    // Reads one line of at most n - 1 characters, keeping its "\n", and
    // terminates it. Answers false when nothing at all could be read.
    bool lire_ligne(char *tampon, int n);

    // Copies the next n bytes as they stand on disk (no line end translated)
    // and moves past them, for records of fixed length this program wrote;
    // not for E00 lines. Answers false, the position and the end mark
    // unchanged, when fewer than n bytes remain or they cannot be read.
    bool lire_octets(char *destination, size_t n) {
        if (!e00_ && pos_ >= base_ && pos_ + static_cast<int64_t>(n) <= base_ + long_) {
            std::memcpy(destination, buf_ + (pos_ - base_), n);
            pos_ += static_cast<int64_t>(n);
            return true;
        }
        return lire_octets_lent(destination, n);
    }

    // From now on the lines are read as E00 lines (see above).
    void lignes_e00();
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
    // The same for one character (the MID rows are written so).
    bool ecrire_caractere(char c) {
        if (c != '\n' && ecriture_ && !defaut_ && pos_ >= base_ && pos_ <= base_ + long_ && pos_ < base_ + PAGE &&
            buf_ != nullptr) {
            int64_t i = pos_ - base_;
            buf_[i] = c;
            marquer_sale(i, i + 1);
            if (i + 1 > long_) long_ = i + 1;
            if (++pos_ > taille_) taille_ = pos_;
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

    static constexpr int64_t CAPACITE = 256 * 1024;  // bytes kept in memory
    static constexpr int64_t PAGE = 16 * 1024;
    static constexpr int NB_PAGES = static_cast<int>(CAPACITE / PAGE);

private:
    struct t_page {
        int64_t debut = -1;  // file offset, a multiple of PAGE; -1: free
        int64_t long_ = 0;   // valid bytes
        int64_t sale_debut = 0;  // part not yet written back
        int64_t sale_fin = 0;
        uint64_t usage = 0;  // when last made current
    };

    t_flux(int descripteur, int64_t taille, bool ecriture);
    int lire_caractere_lent();
    bool lire_octets_lent(char *destination, size_t n);
    int lire_caractere_texte();
    int lire_caractere_e00();
    int octet(int64_t position);
    void trouver_debut_de_ligne();
    int fin_de_ligne_e00(bool lf_seul, bool apres_80);
    int passer_apres_la_colonne_80();
    bool lire_ligne_e00(char *tampon, int n);
    bool charger(int64_t position);
    bool ecrire_brut(const char *octets, size_t n);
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
    bool ecrire_page(t_page &page, int indice);
    void ranger_courante();
    void rendre_courante(int indice);

    int fd_;
    bool ecriture_;
    bool fin_ = false;
    bool cree_ = false;
    bool defaut_ = false;  // a write-back failed: every later write fails
    char *memoire_;        // NB_PAGES pages side by side
    t_page pages_[NB_PAGES];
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
};
