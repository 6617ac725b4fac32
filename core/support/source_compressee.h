// The lines of a compressed E00 file for the line reader: a source of bytes
// (source_e00.h) that reads the file by large blocks and decodes its text
// (decodeur_compresse.h) a line at a time.
//
// The header line stays plain and is given as it stands on disk. Every
// other line starts right after the "~}" that ends the one before it: that
// offset in the file is the line's position, since the decoder holds no
// state there. A line is given with a CR LF end, so that the reader steps
// back to a line's own start; a last line left open by the end of the file
// is ended so, as e00conv ends it. A fault of the compressed text stops the run
// with a processing error that names the physical line where it stands.
#pragma once

#include <cstdint>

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

    bool lire(int64_t ligne, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) override;

    // Decodes what was not read yet, up to the end of the file (each fault
    // is refused there), and answers the size of the decoded file: the
    // header line and every line with a one-byte line end.
    int64_t l_taille_decodee();

private:
    bool lire_en_tete(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre);
    void aller_a_la_ligne(int64_t ligne);
    bool terminer_la_ligne(int64_t ligne, int64_t colonne, char *tampon, int64_t k, t_fenetre_e00 &fenetre);
    bool remplir();
    [[noreturn]] void refuser();
    int64_t l_numero_de_ligne(int64_t position);

    t_contexte &e_;
    int fd_ = -1;
    int64_t taille_ = 0;
    int64_t debut_du_texte_ = 0;  // where the compressed text starts: after the header's line end
    t_decodeur_compresse decodeur_;
    // The line being decoded: its start, the decoded bytes given of it, the
    // file offset the decoder has taken bytes up to, whether it ended.
    int64_t ligne_ = -1;
    int64_t colonne_ = 0;
    int64_t lu_ = 0;
    bool finie_ = false;
    bool fin_du_texte_ = false;  // the decoder was told the end of the file
    // The file's bytes from brut_debut_, brut_n_ of them.
    static constexpr int64_t BLOC = 256 * 1024;
    char *brut_ = nullptr;
    int64_t brut_debut_ = 0;
    int64_t brut_n_ = 0;
    // The decoded size of the lines read in order from the start, and where
    // the next of them starts.
    int64_t prefixe_ = 0;
    int64_t taille_prefixe_ = 0;
};
