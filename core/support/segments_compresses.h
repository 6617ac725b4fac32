// The decoded text of a compressed E00 file read once to its end, whose
// marks of line starts are then all known: the segments between two marks,
// each decoded on its own, are decoded ahead by several threads (each with
// its own descriptor and decoder, fenetres_compressees.h), and the windows
// of whole lines are made from them as the decoding of the text in order
// makes them (a line that does not fit left for the next window, a line
// longer than the window given in pieces).
//
// Memory: the segments of about a window and a half past the start of the
// next window (those the last window was cut from go). The threads hold no
// user-stop signal, raise nothing, and are joined when the object goes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/fils_lecteurs.h"
#include "support/fenetres_compressees.h"

class t_segments_compresses {
public:
    using t_repere = t_fenetres_compressees::t_repere;

    // The file open as fd (taille bytes; each thread opens it again for
    // itself), its marks (the first the start of the text, the last before
    // fin), fin the end of its decoded text; fils threads at most. Starts
    // nothing: see e_demarrer.
    t_segments_compresses(int fd, int64_t taille, std::vector<t_repere> reperes, int64_t fin, int fils);
    ~t_segments_compresses();
    t_segments_compresses(const t_segments_compresses &) = delete;
    t_segments_compresses &operator=(const t_segments_compresses &) = delete;

    // Opens the file for each thread and starts them; false when not one
    // could be (nothing is then left running).
    bool e_demarrer();
    // The window at the position (of the text, before fin) into tampon
    // (capacite bytes, at least 256): its length in longueur. False when a
    // segment it needs is not what the marks say (the file changed): the
    // caller then reads the text otherwise.
    bool e_fenetre(int64_t position, char *tampon, int64_t capacite, int64_t &longueur);

    // The threads a machine of that many processors is given: all but one,
    // four at most, one at least.
    static int i_fils_pour(unsigned processeurs);

private:
    struct t_segment {
        std::vector<char> texte;
        bool bon = false;
    };
    size_t i_segment_de(int64_t position) const;
    int64_t l_debut(size_t j) const { return reperes_[j].position; }
    int64_t l_fin(size_t j) const { return j + 1 < reperes_.size() ? reperes_[j + 1].position : fin_; }
    bool e_a_prendre() const;
    void travailler(int fd) noexcept;
    void arreter() noexcept;
    void passer_les_pris();

    int fd_source_;
    int64_t taille_;
    const std::vector<t_repere> reperes_;
    const int64_t fin_;
    int nb_fils_;
    t_fils_lecteurs fils_;
    // Shared under verrou_: the first segment wanted, where the next window
    // starts and the room of the windows asked for (the threads decode from
    // there up to a window and a half ahead), the next segment to take, those
    // being decoded (by their numbers) and those decoded.
    std::mutex verrou_;
    std::condition_variable pour_les_fils_;
    std::condition_variable pour_le_lecteur_;
    bool arret_ = false;
    size_t premier_ = 0;
    int64_t depuis_ = 0;
    int64_t capacite_ = 0;
    size_t prochain_ = 0;
    std::vector<unsigned char> en_cours_;
    std::map<size_t, std::shared_ptr<t_segment>> faits_;
    // Segments read already, their memory kept for the next ones.
    std::vector<std::shared_ptr<t_segment>> libres_;
    void liberer(std::map<size_t, std::shared_ptr<t_segment>>::iterator de,
                 std::map<size_t, std::shared_ptr<t_segment>>::iterator a);
};
