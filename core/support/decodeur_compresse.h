// The decoder of compressed E00 text: the bytes that follow the header line
// of a compressed export, turned back into the lines they stand for, as a
// stream that may be cut anywhere on either side.
//
// In the compressed text the physical line ends mean nothing (every CR and
// LF is dropped) and "~" is the only escape: "~}" ends a line, "~ c" is a run
// of (c - 32) blanks, "~~" a "~", "~-" a "-", and "~" followed by a character
// from "!" to "z" opens a packed number (its digits two by two, one
// character a pair). A "~" right after a packed number closes it, and the
// character after it stands for itself (a blank or "}" after it still making
// a blank run or the line end). The decoder keeps no state right after a
// line end, so a position there is a plain offset into the compressed file.
//
// It knows nothing of files: the caller gives the bytes and takes the text.
// A fault stops it for good (until repartir), with what was decoded before
// the faulty byte given out and the faulty byte left unconsumed.
#pragma once

#include <cstddef>
#include <cstdint>

class t_decodeur_compresse {
public:
    enum t_faute : int {
        AUCUNE = 0,
        CODE_INCONNU,        // "~" then a character that opens no code
        BLANCS_ILLISIBLES,   // a blank run whose count is not "!" (1) to "p" (80)
        NOMBRE_ILLISIBLE,    // a character that is no digit pair, or digits that do not fit their format
        NOMBRE_TROP_LONG,    // a packed number of more digits than a line holds
        COUPE_DANS_UN_CODE,  // the text ends inside a code or a pair of digits
        OCTET_NUL,           // a NUL byte
        CTRL_Z,              // a DOS end-of-file character (Ctrl-Z)
    };

    // Most digits a packed number may hold: no field of a line is longer.
    static constexpr int CHIFFRES_MAX = 80;

    // Decodes the n bytes at entree into sortie (place bytes at most) and
    // answers the bytes written; consommes receives the bytes of entree
    // taken. It stops when entree is used up, sortie is full, at a fault,
    // and, with par_ligne, right after a line end (its "~}" taken). Text
    // that did not fit in sortie stays inside and comes first next time.
    size_t decoder(const char *entree, size_t n, size_t &consommes, char *sortie, size_t place, bool par_ligne);
    // Where the line ends fall in one call of decoder: for the k-th line end
    // of the call, the bytes of entree taken up to its "}" (the decoder then
    // holds no state) and the bytes of sortie written up to its "\n". The
    // caller gives room for one entry a byte of sortie (a line end is one
    // byte at least) and sets n to 0 before the call.
    struct t_fins {
        uint32_t *entrees = nullptr;
        uint32_t *sorties = nullptr;
        size_t n = 0;
    };
    // From now on (null: no more), every line end is noted in *fins.
    void noter_les_fins(t_fins *fins) { fins_ = fins; }
    // The text of one call (n bytes at clair, its line ends noted in fins)
    // put at sortie + k as lines ending in CR LF, k moved past it (n +
    // fins.n bytes); false, k where the copy stopped, when it would pass
    // longueur.
    static bool e_copier_en_lignes(const char *clair, size_t n, const t_fins &fins, char *sortie, int64_t &k,
                                   int64_t longueur);

    // The compressed text has ended: a packed number left open is written
    // out (the last line may stay open, without line end); a code or a pair
    // left open is the fault COUPE_DANS_UN_CODE. Answers the bytes written;
    // call it again while e_en_attente() when sortie was too small.
    size_t finir(char *sortie, size_t place);
    // Back to the state of a line start, the fault and the counts cleared.
    void repartir();

    // Whether the decoder holds nothing: no code or number open, no text
    // waiting (right after a line end a position is then a plain offset
    // into the file).
    bool e_sans_etat() const { return etat_ == TEXTE && attente_n_ == attente_i_; }
    bool e_en_attente() const { return attente_n_ > attente_i_; }
    t_faute faute() const { return faute_; }
    // The LF bytes taken since repartir: the physical lines passed, for
    // naming the line of a fault (the faulty byte is not taken).
    int64_t fins_physiques() const { return fins_physiques_; }
    // The bytes of text given out since repartir, line ends counted one each.
    int64_t octets_decodes() const { return octets_decodes_; }
    // The words of a fault, for a message (empty for AUCUNE).
    static const char *texte_de_la_faute(t_faute faute);

private:
    enum t_etat_code : unsigned char { TEXTE, TILDE, BLANCS, NOMBRE, NOMBRE_HAUT, TILDE_APRES_NOMBRE };

    size_t texte_d_un_trait(const unsigned char *octets, size_t i, size_t fin, char *sortie, size_t &ecrits,
                            size_t limite, bool par_ligne, bool &fin_de_ligne);
    size_t code_d_un_trait(const unsigned char *octets, size_t i, size_t n, char *sortie, size_t &ecrits,
                           bool &fin_de_ligne);
    void noter_la_fin(size_t i, size_t ecrits) {
        if (fins_ == nullptr) return;
        fins_->entrees[fins_->n] = static_cast<uint32_t>(i);
        fins_->sorties[fins_->n++] = static_cast<uint32_t>(ecrits);
    }
    void ouvrir_nombre(unsigned char format);
    bool fermer_nombre(char *sortie, size_t place, size_t &ecrits);
    size_t vider_attente(char *sortie, size_t place);
    bool donner(const char *texte, size_t n, char *sortie, size_t place, size_t &ecrits);

    t_etat_code etat_ = TEXTE;
    t_faute faute_ = AUCUNE;
    t_fins *fins_ = nullptr;
    int64_t fins_physiques_ = 0;
    int64_t octets_decodes_ = 0;
    // The packed number being read: its format, its digits.
    int chiffres_avant_point_ = 0;
    int exposant_ = 0;  // 0 none, 1 "E+", 2 "E-"
    bool impair_ = false;
    int nb_chiffres_ = 0;
    char chiffres_[CHIFFRES_MAX + 2] = {};
    // Decoded text that did not fit in the caller's room.
    static constexpr int ATTENTE = CHIFFRES_MAX + 8;
    // What texte_d_un_trait needs on either side: the input bytes after the
    // start of a code (the widest packed number, its close and what follows
    // it; sixteen for a run of text) and the room for its text.
    static constexpr size_t MARGE = 128;
    char attente_[ATTENTE] = {};
    int attente_n_ = 0;
    int attente_i_ = 0;
};
