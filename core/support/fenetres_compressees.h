// The windows of decoded lines of a compressed E00 file, made one after
// the other by one owner (the decoding thread of t_source_compressee): the
// decoder (decodeur_compresse.h) fed from large blocks of the file, the
// marks of line starts, the decoded size of the lines read in order from
// the start. It raises nothing: a fault of the compressed text is answered
// as a result that names the physical line where it stands, for the owner's
// caller to refuse.
//
// Positions are those of the decoded text (see source_compressee.h). Every
// PAS bytes of decoded text a mark keeps a line start and its offset in the
// compressed file (the decoder holds no state just after a "~}"): a seek
// decodes again from the mark before it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "support/decodeur_compresse.h"

class t_lignes_d_avance;

class t_fenetres_compressees {
public:
    struct t_repere {
        int64_t position;  // a line start in the decoded text
        int64_t disque;    // where its compressed text starts
    };

    // What one call of produire made.
    struct t_produit {
        enum t_sorte : unsigned char {
            FENETRE,      // longueur bytes of whole lines (or a piece of a longer one)
            FIN,          // the end of the text: no window (fenetres set, their positions equal)
            FIN_AVANT,    // the position lies past the end (fenetres unchanged)
            FAUTE,        // a fault of the compressed text at or before the position
            ABANDON,      // dropped: the generation watched changed (the decoder left anywhere)
        };
        t_sorte sorte = FIN;
        int64_t position = 0;  // the position asked for
        int64_t capacite = 0;  // the room it was asked with
        int64_t longueur = 0;
        // FENETRE, FIN: where the window starts and ends, decoded and on disk.
        t_repere debut{0, 0};
        t_repere fin{0, 0};
        // The marks count after the call, and the decoded size of the lines
        // read in order from the start (each with a one-byte end), with the
        // position where the next of them starts.
        size_t nb_reperes = 0;
        int64_t prefixe = 0;
        int64_t taille_prefixe = 0;
        // FAUTE: the physical line (from 1) and the fault.
        int64_t ligne = 0;
        t_decodeur_compresse::t_faute faute = t_decodeur_compresse::AUCUNE;
    };

    // The compressed text of the file open as fd (taille bytes; not closed
    // here) starts at debut_du_texte; the decoded size of the header line is
    // taille_en_tete. The file is read by blocks of `bloc` bytes.
    t_fenetres_compressees(int fd, int64_t taille, int64_t debut_du_texte, int64_t taille_en_tete,
                           int64_t bloc = BLOC);
    ~t_fenetres_compressees();
    t_fenetres_compressees(const t_fenetres_compressees &) = delete;
    t_fenetres_compressees &operator=(const t_fenetres_compressees &) = delete;

    // The window of whole lines at the position into tampon (capacite bytes,
    // at least 256; a line longer than that is given in pieces). From where
    // the decoder stands when it stands at the position; with repartir (or
    // when it stands elsewhere, or at a fault) from the mark before the
    // position, the text in between decoded into tampon and dropped. A fault
    // in a line that starts inside the window ends the window before it: the
    // next call, at that line, answers the fault.
    t_produit produire(int64_t position, char *tampon, int64_t capacite, bool repartir);
    // The decoded text from the line start debut up to that of the
    // compressed offset fin_disque (a line start too, longueur bytes of text
    // after debut) into tampon (longueur bytes): false when the text there is
    // not that (a fault, or the file changed). fin_disque is the file's size
    // for the last segment of the text. Reads no byte past fin_disque;
    // makes no mark. The decoder is then left anywhere.
    bool e_segment(t_repere debut, int64_t fin_disque, int64_t longueur, char *tampon);
    // From now on (null: no more), the lines that start where the decoder
    // stands with no state are taken from avance when it holds them
    // (lignes_d_avance.h), from the thread that calls produire.
    void prendre_l_avance(t_lignes_d_avance *avance) { avance_ = avance; }
    // From now on, produire drops its work (ABANDON) as soon as *voulue, read
    // between two lines, is no longer generation (the call after it must then
    // ask repartir).
    void surveiller(const std::atomic<uint64_t> *voulue, uint64_t generation) {
        voulue_ = voulue;
        generation_ = generation;
    }
    // Whether a call at the position goes on from where the decoder stands.
    bool e_en_place(int64_t position) const { return position == v_ && !faute_; }

    // The marks, in the order of their positions; the first is the start of
    // the text. oublier_reperes_apres keeps the first n of them.
    const std::vector<t_repere> &reperes() const { return reperes_; }
    void prendre_les_reperes(const std::vector<t_repere> &reperes) { reperes_ = reperes; }
    void oublier_reperes_apres(size_t n);
    // The last mark at or before the position (the text's start for any
    // position before it).
    static const t_repere &repere_avant(const std::vector<t_repere> &reperes, int64_t position);

    // Decoded bytes between two marks of line starts.
    static constexpr int64_t PAS = 64 * 1024;
    // The file's bytes read at once, by default.
    static constexpr int64_t BLOC = 256 * 1024;

private:
    struct t_faute_trouvee {};
    struct t_abandon {};
    void verifier_l_abandon() const {
        if (voulue_ != nullptr && voulue_->load(std::memory_order_relaxed) != generation_) throw t_abandon{};
    }
    void produire_dans(t_produit &produit, char *tampon, int64_t capacite, bool repartir);
    void repartir_de(t_repere repere);
    void aller_a(int64_t position, char *tampon, int64_t capacite, bool repartir);
    int64_t l_remplir(char *tampon, int64_t capacite);
    int64_t l_decoder(char *sortie, int64_t place);
    int64_t l_prendre_d_avance(char *sortie, int64_t place);
    void commencer_la_ligne();
    void finir_la_ligne();
    bool remplir_le_bloc();
    [[noreturn]] void refuser();
    int64_t l_numero_de_ligne(int64_t position);

    int fd_;
    int64_t taille_;
    int64_t limite_;  // the reads stop there: the file's size, or a segment's end
    t_lignes_d_avance *avance_ = nullptr;
    const std::atomic<uint64_t> *voulue_ = nullptr;
    uint64_t generation_ = 0;
    t_decodeur_compresse decodeur_;
    // Where the decoder stands: the next decoded byte's position, the file
    // offset it has taken bytes up to; the line it is in (its start and
    // that start's offset on disk) when it is inside one.
    int64_t v_ = 0;
    int64_t lu_ = 0;
    bool en_ligne_ = false;
    bool lf_en_attente_ = false;  // the line's CR given, its LF not yet
    int64_t ligne_v_ = 0;
    int64_t ligne_disque_ = 0;
    bool fin_du_texte_ = false;  // the decoder was told the end of the file
    int64_t v_fin_ = -1;         // the end of the decoded text, once reached
    bool faute_ = false;         // the decoder stopped at a fault, in the line at v_
    std::vector<t_repere> reperes_;
    // The window being made: where it starts and ends.
    t_repere fenetre_debut_{0, 0};
    t_repere fenetre_fin_{0, 0};
    // The fault found: its physical line.
    int64_t ligne_de_la_faute_ = 0;
    // The file's bytes from brut_debut_, brut_n_ of them (bloc_ at most).
    int64_t bloc_;
    char *brut_ = nullptr;
    int64_t brut_debut_ = 0;
    int64_t brut_n_ = 0;
    int64_t prefixe_ = 0;
    int64_t taille_prefixe_ = 0;
    // e_segment's: the text of a call of the decoder, its line ends.
    std::vector<char> clair_;
    std::vector<uint32_t> fins_;
};
