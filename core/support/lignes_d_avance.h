// Lines of a compressed E00 text decoded ahead by helper threads, for the
// decoding in order (fenetres_compressees.h) to take instead of decoding
// them itself. Each helper decodes a stretch of the file from a place where
// a line may start (right after a "}" that an odd run of "~" opens), and
// keeps every whole line it decodes with the offset where it starts (its
// decoder noting the line ends of each call). The decoding in order takes
// them as runs of lines, and waits for the stretch where it stands while a
// helper decodes it or is to take it next. A line so kept is the decoding
// of the text from that offset by a decoder that holds no state there: it
// is given only where the decoding in order stands at that offset with no
// state, and is then the same bytes, whether the place guessed was a true
// line start or not. A stretch that meets a fault
// keeps the lines before it; the decoding in order finds the fault itself.
//
// Memory: about 768 KiB of the compressed file ahead of the decoding in
// order, decoded. The helpers hold no user-stop signal, raise nothing, and
// are joined when the object goes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/fils_lecteurs.h"

class t_lignes_d_avance {
public:
    // The file open as fd (taille bytes; each helper opens it again for
    // itself), its compressed text from debut_du_texte, fils helpers.
    // Starts nothing: see e_demarrer.
    t_lignes_d_avance(int fd, int64_t taille, int64_t debut_du_texte, int fils);
    ~t_lignes_d_avance();
    t_lignes_d_avance(const t_lignes_d_avance &) = delete;
    t_lignes_d_avance &operator=(const t_lignes_d_avance &) = delete;

    // Opens the file for each helper and starts them; false when not one
    // could be (nothing is then left running).
    bool e_demarrer();
    // The decoding in order stands at offset disque with no state, at a line
    // start: the lines decoded ahead that start there and follow one
    // another, as many as fit in place bytes (one stretch's at most), each
    // with its CR LF end; false when none starts there or the first does not
    // fit. Their text stays where the stretch holds it, valid until the next
    // call. From one thread only (the decoding in order's).
    struct t_suite {
        const char *texte = nullptr;  // the lines, each with its CR LF end
        size_t n = 0;                 // how many
        const int64_t *disques = nullptr;    // n + 1: each line's start on disk, then where the last ends
        const uint32_t *decales = nullptr;   // n + 1: each line's start in the stretch, then where the last ends
    };
    bool e_prendre_la_suite(int64_t disque, int64_t place, t_suite &suite);

    // Compressed bytes a helper takes at once.
    static constexpr int64_t MORCEAU = 64 * 1024;
    // How far ahead of the decoding in order the helpers go.
    static constexpr int64_t AVANCE = 12 * MORCEAU;

private:
    struct t_morceau {
        int64_t debut = 0;              // where its first line starts (-1: no line)
        std::vector<int64_t> disques;   // each line's start, then where the last ends
        std::vector<uint32_t> decales;  // each line's start in texte, then its size
        std::vector<char> texte;
        int64_t l_fin() const { return disques.empty() ? debut : disques.back(); }
    };
    void travailler(int fd) noexcept;
    void decoder_le_morceau(t_morceau &morceau, int fd, int64_t debut, bool connu, std::vector<char> &brut) const;
    bool e_trouver(int64_t disque);
    bool e_chercher(int64_t disque);

    int fd_source_;
    int64_t taille_;
    int64_t debut_du_texte_;
    int nb_fils_;
    t_fils_lecteurs fils_;
    // The decoding in order's own: the stretch it takes lines from, the next
    // line there.
    std::shared_ptr<t_morceau> courant_;
    size_t prochaine_ = 0;
    // What it saw at its last search under the lock: the stretches added by
    // then, where the plan started and went, where it stood.
    uint64_t vus_ = 0;
    int64_t base_vue_ = -1;
    int64_t plan_vu_ = -1;
    int64_t ici_vu_ = -1;
    // Shared under verrou_: where the stretches of this generation start
    // (base_) and the next to take (plan_), where the decoding in order
    // stands, the stretches decoded (by their starts).
    std::mutex verrou_;
    std::condition_variable pour_les_fils_;
    std::condition_variable pour_l_ordre_;  // a stretch was decoded
    bool arret_ = false;
    uint64_t generation_ = 0;
    int64_t base_ = -1;
    int64_t plan_ = -1;
    int64_t ici_ = -1;
    std::vector<int64_t> en_cours_;      // the starts of the stretches being decoded
    std::atomic<uint64_t> nb_faits_{0};  // stretches added, ever
    std::deque<std::shared_ptr<t_morceau>> faits_;
    // Stretches read already, their memory kept for the next ones.
    std::vector<std::shared_ptr<t_morceau>> libres_;
};
