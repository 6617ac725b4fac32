// The lines of a compressed E00 file for the line reader: a source of bytes
// (source_e00.h) whose windows of many whole decoded lines are made ahead
// on a thread of their own (fenetres_compressees.h) while the reader works
// on the window before.
//
// Positions are those of the decoded text: the header line as it stands on
// disk, then every decoded line with a CR LF end, one after the other, so
// that the reader steps back to a line's own start and its in-place paths
// work across the lines of a window as in a page of a plain file. A last
// line left open by the end of the file is ended so, as e00conv ends it.
//
// Once the text was read to its end and its decoded size measured, every
// mark is known: the windows are then made from the segments between two
// marks, decoded ahead by several threads (segments_compresses.h), and
// l_sur_disque answers from the marks alone. Until then, a decoding thread
// makes the windows that follow the last one asked for, at most two ahead
// (taking the lines its helpers decoded ahead, lignes_d_avance.h); a read elsewhere (a seek) sets it to make the
// windows from there, from the mark before the position. Whatever it makes
// ahead, the reader is given what a decoding on its own thread would give:
// the same windows, the same marks and offsets on disk as it takes them.
// A fault of the compressed text stops the run with a processing error that
// names the physical line where it stands, on the reader's thread, once the
// reader asks for the line that holds it (the lines before it are given
// first). The thread holds no user-stop signal, raises nothing, and is
// joined when the source goes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/etat.h"
#include "support/fenetres_compressees.h"
#include "support/lignes_d_avance.h"
#include "support/segments_compresses.h"
#include "support/source_e00.h"

// Switches flux (a reader of the input, e.t_fichier_arc_info) to E00
// lines: under --compresse, when the content is compressed, through a new
// source kept in *source (deleted by oublier_source) and e_lu_compresse set.
void lire_en_lignes_e00(t_session &e, t_flux *flux, t_source_compressee *&source);
// Deletes the source (its thread joined), once its reader is closed.
void oublier_source(t_source_compressee *&source) noexcept;

class t_source_compressee : public t_source_e00 {
public:
    // Whether the file's content is compressed: the line after the header
    // holds "~}". False when the file cannot be read.
    static bool e_contenu_compresse(const char *nom);
    // Reads the file nom (opened here, closed by the destructor); faults are
    // reported through e. A file that cannot be opened is a system error.
    // With sur_un_fil false (or when no thread can be started) the windows
    // are made on the reader's thread, when asked for.
    t_source_compressee(t_contexte &e, const char *nom, bool sur_un_fil = true);
    // Stops the decoding thread (it ends the window it is making) and joins it.
    ~t_source_compressee() override;
    t_source_compressee(const t_source_compressee &) = delete;
    t_source_compressee &operator=(const t_source_compressee &) = delete;

    // Windows of whole lines (a line longer than the window is given in
    // pieces); `ligne` is not needed: every position of the decoded text
    // may be asked for.
    bool lire(int64_t ligne, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) override;

    // Decodes what was not read yet, up to the end of the file (each fault
    // is refused there), and answers the size of the decoded file: the
    // header line and every line with a one-byte line end. The windows then
    // come from the segments.
    int64_t l_taille_decodee();
    // Takes the marks of another source of the same file (its seeks then
    // start from them); before the first read of the text, else nothing.
    void prendre_les_reperes(const t_source_compressee &autre);
    // About where a position of the decoded text stands in the compressed
    // file, for showing how far a reading has gone.
    int64_t l_sur_disque(int64_t position) const;

    // Decoded bytes between two marks of line starts.
    static constexpr int64_t PAS = t_fenetres_compressees::PAS;
    // Windows made ahead at most (each as large as the reader's buffer).
    static constexpr int CASES = 2;

private:
    using t_repere = t_fenetres_compressees::t_repere;
    using t_produit = t_fenetres_compressees::t_produit;
    // A window made by the thread: LIBRE, then FAITE by the thread while it
    // makes it, PRETE in the queue, PRISE while the reader copies it.
    struct t_case {
        enum t_etat : unsigned char { LIBRE, FAITE, PRETE, PRISE };
        t_etat etat = LIBRE;
        uint64_t generation = 0;
        std::vector<char> octets;
        t_produit produit;
        std::vector<t_repere> nouveaux;  // the marks made with it
    };

    bool lire_en_tete(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre);
    void demarrer();
    void arreter() noexcept;
    void decoder_en_avance() noexcept;
    int i_case_libre() const;
    void demander(int64_t position, int64_t capacite);
    bool e_lire_des_segments(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre);
    bool lire_sur_ce_fil(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre);
    bool lire_du_fil(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre);
    bool e_donner(const t_produit &produit, const t_repere *nouveaux, size_t n, t_fenetre_e00 &fenetre);
    [[noreturn]] void refuser(const t_produit &produit);

    t_contexte &e_;
    int fd_ = -1;         // the reader's: the header
    int fd_fil_ = -1;     // the thread's: the compressed text
    int64_t taille_ = 0;
    int64_t debut_du_texte_ = 0;  // where the compressed text starts: after the header's line end
    // The thread's own, once it runs.
    std::unique_ptr<t_fenetres_compressees> fenetres_;
    bool sur_un_fil_;
    std::thread fil_;
    // The helpers of the thread, while it runs (none where the process may
    // run on two processors or less).
    std::unique_ptr<t_lignes_d_avance> avance_;
    // What the reader was given: the marks, the last window (where it
    // starts and ends, decoded and on disk), the decoded size of the lines
    // read in order from the start and the position where the next starts.
    std::vector<t_repere> reperes_;
    t_repere fenetre_debut_{0, 0};
    t_repere fenetre_fin_{0, 0};
    int64_t prefixe_ = 0;
    int64_t taille_prefixe_ = 0;
    // The end of the decoded text once a window reached it (-1 before), and
    // the segments from then on (once tried; null when they could not be).
    int64_t fin_connue_ = -1;
    bool mesuree_ = false;  // l_taille_decodee has answered
    bool segments_essayes_ = false;
    std::unique_ptr<t_segments_compresses> segments_;
    // Shared under verrou_: the windows to make (generation_, from suite_
    // on, -1 none; with capacite_; the thread first keeps nb_reperes_ marks
    // and starts again from a mark), the cases, the queue of those made.
    std::mutex verrou_;
    std::condition_variable pour_le_fil_;
    std::condition_variable pour_le_lecteur_;
    bool arret_ = false;
    uint64_t generation_ = 0;
    int64_t suite_ = -1;
    int64_t capacite_ = 0;
    size_t nb_reperes_ = 1;
    t_case cases_[CASES];
    std::deque<int> pretes_;
    // The generation being made, read by the thread between two lines of a
    // window: a newer one drops the window.
    std::atomic<uint64_t> generation_voulue_{0};
};
