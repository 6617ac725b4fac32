// The lines of a compressed E00 file for the line reader: a source of bytes
// (source_e00.h) that reads the file by large blocks and decodes its text
// (decodeur_compresse.h) into windows of many whole lines.
//
// Positions are those of the decoded text: the header line as it stands on
// disk, then every decoded line with a CR LF end, one after the other, so
// that the reader steps back to a line's own start and its in-place paths
// work across the lines of a window as in a page of a plain file. A last
// line left open by the end of the file is ended so, as e00conv ends it.
// The source keeps, every PAS bytes of decoded text, a line start with its
// offset in the compressed file (the decoder holds no state just after a
// "~}"): a seek decodes again from the mark before it. A fault of the
// compressed text stops the run with a processing error that names the
// physical line where it stands, once the reader asks for the line that
// holds it (the lines before it are given first).
#pragma once

#include <cstdint>
#include <vector>

#include "support/decodeur_compresse.h"
#include "support/etat.h"
#include "support/source_e00.h"

// Switches flux (a reader of the input, e.t_fichier_arc_info) to E00
// lines: under --compresse, when the content is compressed, through a new
// source kept in *source (deleted by oublier_source) and e_lu_compresse set.
void lire_en_lignes_e00(t_session &e, t_flux *flux, t_source_compressee *&source);
// Deletes the source, once its reader is closed.
void oublier_source(t_source_compressee *&source) noexcept;

class t_source_compressee : public t_source_e00 {
public:
    // Whether the file's content is compressed: the line after the header
    // holds "~}". False when the file cannot be read.
    static bool e_contenu_compresse(const char *nom);
    // Reads the file nom (opened here, closed by the destructor); faults are
    // reported through e. A file that cannot be opened is a system error.
    t_source_compressee(t_contexte &e, const char *nom);
    ~t_source_compressee() override;
    t_source_compressee(const t_source_compressee &) = delete;
    t_source_compressee &operator=(const t_source_compressee &) = delete;

    // Windows of whole lines (a line longer than the window is given in
    // pieces); `ligne` is not needed: every position of the decoded text
    // may be asked for.
    bool lire(int64_t ligne, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) override;

    // Decodes what was not read yet, up to the end of the file (each fault
    // is refused there), and answers the size of the decoded file: the
    // header line and every line with a one-byte line end.
    int64_t l_taille_decodee();
    // Takes the marks of another source of the same file (its seeks then
    // start from them).
    void prendre_les_reperes(const t_source_compressee &autre);
    // About where a position of the decoded text stands in the compressed
    // file, for showing how far a reading has gone.
    int64_t l_sur_disque(int64_t position) const;

    // Decoded bytes between two marks of line starts.
    static constexpr int64_t PAS = 64 * 1024;

private:
    struct t_repere {
        int64_t position;  // a line start in the decoded text
        int64_t disque;    // where its compressed text starts
    };
    bool lire_en_tete(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre);
    const t_repere &repere_avant(int64_t position) const;
    void repartir_de(t_repere repere);
    void aller_a(int64_t position, char *tampon, int64_t capacite);
    int64_t l_remplir(char *tampon, int64_t capacite);
    int64_t l_decoder(char *sortie, int64_t place);
    void commencer_la_ligne();
    void finir_la_ligne();
    bool remplir_le_bloc();
    [[noreturn]] void refuser();
    int64_t l_numero_de_ligne(int64_t position);

    t_contexte &e_;
    int fd_ = -1;
    int64_t taille_ = 0;
    int64_t debut_du_texte_ = 0;  // where the compressed text starts: after the header's line end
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
    // The last window given: where it starts and ends, decoded and on disk.
    t_repere fenetre_debut_{0, 0};
    t_repere fenetre_fin_{0, 0};
    // The file's bytes from brut_debut_, brut_n_ of them.
    static constexpr int64_t BLOC = 256 * 1024;
    char *brut_ = nullptr;
    int64_t brut_debut_ = 0;
    int64_t brut_n_ = 0;
    // The decoded size of the lines read in order from the start (each with
    // a one-byte end), and the position where the next of them starts.
    int64_t prefixe_ = 0;
    int64_t taille_prefixe_ = 0;
};
