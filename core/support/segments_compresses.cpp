// The segments of a compressed E00 file decoded by several threads (see
// segments_compresses.h).
#include "support/segments_compresses.h"

#include <algorithm>
#include <cstring>


t_segments_compresses::t_segments_compresses(int fd, int64_t taille, std::vector<t_repere> reperes, int64_t fin,
                                             int fils)
    : fd_source_(fd), taille_(taille), reperes_(std::move(reperes)), fin_(fin), nb_fils_(std::max(fils, 1)),
      en_cours_(reperes_.size(), 0) {}

t_segments_compresses::~t_segments_compresses() { arreter(); }

int t_segments_compresses::i_fils_pour(unsigned processeurs) {
    return static_cast<int>(std::clamp(processeurs > 1 ? processeurs - 1 : 1u, 1u, 4u));
}

bool t_segments_compresses::e_demarrer() {
    if (reperes_.empty() || fin_ <= reperes_.front().position) return false;
    return fils_.e_demarrer(fd_source_, nb_fils_, [this](int fd) { travailler(fd); });
}

void t_segments_compresses::arreter() noexcept {
    {
        std::lock_guard<std::mutex> garde(verrou_);
        arret_ = true;
    }
    pour_les_fils_.notify_all();
    fils_.joindre();
}

// The segment that holds the position: the last whose start lies at or
// before it.
size_t t_segments_compresses::i_segment_de(int64_t position) const {
    auto apres = std::upper_bound(reperes_.begin(), reperes_.end(), position,
                                  [](int64_t p, const t_repere &r) { return p < r.position; });
    return apres == reperes_.begin() ? 0 : static_cast<size_t>(apres - reperes_.begin()) - 1;
}

// Under verrou_: whether a thread has a segment to take, one that starts
// within a window and a half of where the next window starts.
bool t_segments_compresses::e_a_prendre() const {
    if (prochain_ >= reperes_.size() || capacite_ <= 0) return false;
    return l_debut(prochain_) < depuis_ + capacite_ + capacite_ / 2;
}

// A thread: takes the next segment, decodes it through its own descriptor,
// keeps it when it is still wanted.
void t_segments_compresses::travailler(int fd) noexcept {
    t_fenetres_compressees fenetres(fd, taille_, reperes_.front().position, 0, 64 * 1024);
    fenetres.prendre_les_reperes({reperes_.back()});  // it makes no mark
    std::unique_lock<std::mutex> verrou(verrou_);
    for (;;) {
        pour_les_fils_.wait(verrou, [&] { return arret_ || e_a_prendre(); });
        if (arret_) return;
        size_t j = prochain_;
        en_cours_[j] = 1;
        passer_les_pris();
        std::shared_ptr<t_segment> segment = prendre_dans_les_libres(libres_);
        verrou.unlock();
        segment->texte.resize(static_cast<size_t>(l_fin(j) - l_debut(j)));
        int64_t fin_disque = j + 1 < reperes_.size() ? reperes_[j + 1].disque : taille_;
        segment->bon = fenetres.e_segment(reperes_[j], fin_disque, l_fin(j) - l_debut(j), segment->texte.data());
        verrou.lock();
        en_cours_[j] = 0;
        if (j >= premier_ && faits_.count(j) == 0) {
            faits_.emplace(j, std::move(segment));
            pour_le_lecteur_.notify_one();
        } else {
            libres_.push_back(std::move(segment));
        }
    }
}

// Under verrou_: prochain_ past the segments decoded or being decoded.
void t_segments_compresses::passer_les_pris() {
    while (prochain_ < reperes_.size() && (en_cours_[prochain_] != 0 || faits_.count(prochain_) != 0)) ++prochain_;
}

// Under verrou_: the segments go, their memory kept (a segment the reader
// still copies from is not among them: it copies only those it wants).
void t_segments_compresses::liberer(std::map<size_t, std::shared_ptr<t_segment>>::iterator de,
                                    std::map<size_t, std::shared_ptr<t_segment>>::iterator a) {
    for (auto i = de; i != a; ++i) libres_.push_back(std::move(i->second));
    faits_.erase(de, a);
}

bool t_segments_compresses::e_fenetre(int64_t position, char *tampon, int64_t capacite, int64_t &longueur) {
    longueur = 0;
    if (position < l_debut(0) || position >= fin_) return position >= fin_;
    const int64_t fin = std::min(position + capacite, fin_);
    const size_t j0 = i_segment_de(position);
    const size_t j1 = i_segment_de(fin - 1);
    std::unique_lock<std::mutex> verrou(verrou_);
    // The segments before the window go; the threads take from its first on.
    liberer(faits_.begin(), faits_.lower_bound(j0));
    // The threads may take further now: woken whatever else changes.
    const bool plus_loin = position > depuis_;
    depuis_ = position;
    if (plus_loin) pour_les_fils_.notify_all();
    if (j0 != premier_ || capacite != capacite_) {
        // A seek back past decoded segments far ahead: those go too.
        if (j0 < premier_) liberer(faits_.begin(), faits_.end());
        premier_ = j0;
        capacite_ = capacite;
        prochain_ = j0;
        passer_les_pris();
        pour_les_fils_.notify_all();
    }
    for (size_t j = j0; j <= j1; ++j) {
        pour_le_lecteur_.wait(verrou, [&] { return faits_.count(j) != 0; });
        std::shared_ptr<t_segment> segment = faits_[j];
        if (!segment->bon) return false;
        verrou.unlock();
        int64_t de = std::max(position, l_debut(j));
        int64_t a = std::min(fin, l_fin(j));
        std::memcpy(tampon + (de - position), segment->texte.data() + (de - l_debut(j)), static_cast<size_t>(a - de));
        verrou.lock();
    }
    // Whole lines: the window ends at the end of the text, or with a line
    // end; else before the line that does not fit, unless that line starts
    // the window (then given in pieces).
    int64_t n = fin - position;
    longueur = n;
    if (fin != fin_ && tampon[n - 1] != '\n') {
        for (int64_t i = n - 2; i >= 0; --i) {
            if (tampon[i] == '\n') {
                longueur = i + 1;
                break;
            }
        }
    }
    // The next window starts where this one ends: the segments wholly
    // before it go, and the threads decode from there on, so that the next
    // window is ready when it is asked for.
    const int64_t suivante = position + longueur;
    premier_ = std::max(premier_, i_segment_de(suivante));
    liberer(faits_.begin(), faits_.lower_bound(premier_));
    depuis_ = suivante;
    verrou.unlock();
    pour_les_fils_.notify_all();
    return true;
}
