// The queue of articles read ahead (see file_d_avance.h). One reader and one
// taker: each counter is written by one side only and read by the other
// with acquire order, so that an article and its bytes are whole before the
// taker sees its count, and bytes let go are no longer read when the reader
// sees them free. A reader that finds the ring or the table full sleeps on a
// condition until half of it is free again (or its article fits, when it
// is larger): the taker wakes it once that much is let go, not at every
// article, and the stop wakes it too. A wait also ends by itself after a
// millisecond, and the reader then goes on with what room there is.
#include "support/file_d_avance.h"

#include <algorithm>
#include <chrono>
#include <new>

t_file_d_avance *t_file_d_avance::creer(int64_t capacite, int32_t nb_articles) {
    if (capacite <= 0 || nb_articles <= 0 || (nb_articles & (nb_articles - 1)) != 0) return nullptr;
    char *anneau = new (std::nothrow) char[static_cast<size_t>(capacite)];
    t_article *articles = new (std::nothrow) t_article[static_cast<size_t>(nb_articles)];
    t_file_d_avance *file = nullptr;
    if (anneau != nullptr && articles != nullptr) file = new (std::nothrow) t_file_d_avance(anneau, articles, capacite, nb_articles);
    if (file == nullptr) {
        delete[] anneau;
        delete[] articles;
    }
    return file;
}

t_file_d_avance::t_file_d_avance(char *anneau, t_article *articles, int64_t capacite, int32_t nb_articles)
    : anneau_(anneau), articles_(articles), capacite_(capacite), masque_(nb_articles - 1) {}

t_file_d_avance::~t_file_d_avance() {
    delete[] anneau_;
    delete[] articles_;
}

// Returns at once when the taker has let go articles up to pris and bytes
// up to libre; else waits until that holds and, besides, the taker has let
// go up to assez_pris and assez_libre, or every article but the last one
// handed over (a taker that waits for the next one may hold that one), or
// a millisecond went by without a wake-up; or until the queue is stopped.
// Answers whether the first holds.
bool t_file_d_avance::attendre(int64_t pris, int64_t libre, int64_t assez_pris, int64_t assez_libre) {
    // What the taker let go, as last seen: looked at again only when that
    // is not enough, so that the taker's counters stay in its own cache.
    auto permis = [&] { return pris_vu_ >= pris && libre_vu_ >= libre; };
    if (permis()) return true;
    const int64_t dernier = deposes_.load(std::memory_order_relaxed) - 1;
    auto fait = [&](bool assez) {
        pris_vu_ = pris_.load();
        libre_vu_ = libre_.load();
        return permis() && (!assez || (pris_vu_ >= assez_pris && libre_vu_ >= assez_libre) || pris_vu_ >= dernier);
    };
    if (fait(false)) return true;
    but_pris_.store(assez_pris);
    but_libre_.store(assez_libre);
    but_dernier_.store(dernier);
    while (!fait(true)) {
        if (e_arretee()) return false;
        std::unique_lock<std::mutex> verrou(verrou_);
        en_attente_.store(true);
        // Seen again once waiting is known: a taker that lets go after this
        // finds en_attente_ set and wakes it once the aim is reached.
        bool reveille = true;
        if (!fait(true) && !e_arretee()) {
            reveille = reveil_.wait_for(verrou, std::chrono::milliseconds(1)) == std::cv_status::no_timeout;
        }
        en_attente_.store(false);
        // A millisecond gone by without the aim: what is needed is enough
        // (a taker may let go no more until it has what comes next).
        if (!reveille && fait(false)) return true;
    }
    return true;
}

char *t_file_d_avance::place(int64_t n, int64_t &octets) {
    if (n < 0 || n > capacite_) return nullptr;
    int64_t debut = tete_;
    if (debut % capacite_ + n > capacite_) debut += capacite_ - debut % capacite_;  // side by side: from the start again
    // Once everything is let go, debut + n - libre is under 2 n: the aim
    // of half the ring is reached, or that of the whole ring for a larger n.
    int64_t assez = std::min(capacite_, std::max(capacite_ / 2, 2 * n));
    if (!attendre(0, debut + n - capacite_, 0, debut + n - assez)) return nullptr;
    octets = debut;
    return anneau_ + debut % capacite_;
}

bool t_file_d_avance::deposer(const t_article &article) {
    int64_t d = deposes_.load(std::memory_order_relaxed);
    if (!attendre(d - masque_, 0, d - masque_ / 2, 0)) return false;
    articles_[d & masque_] = article;
    if (article.octets >= 0) {
        tete_ = article.octets + article.longueur;
        octets_au_plus_ = std::max(octets_au_plus_, tete_ - libre_vu_);
    }
    articles_au_plus_ = std::max(articles_au_plus_, d + 1 - pris_vu_);
    deposes_.store(d + 1, std::memory_order_release);
    return true;
}

const t_article *t_file_d_avance::prendre(int64_t rang, int64_t cle) {
    demande_.store(rang, std::memory_order_relaxed);
    int64_t p = pris_.load(std::memory_order_relaxed);
    const int64_t avant = p;
    int64_t libre = -1;
    const t_article *trouve = nullptr;
    // The reader's count is read again only once the articles known to be
    // there are all passed: one look at its counter a run of articles.
    for (;; ++p) {
        if (p == deposes_vus_) {
            deposes_vus_ = deposes_.load(std::memory_order_acquire);
            if (p == deposes_vus_) break;
        }
        const t_article &a = articles_[p & masque_];
        if (a.rang >= rang) {
            if (a.rang == rang && a.cle == cle) trouve = &a;
            break;
        }
        if (a.octets >= 0) libre = a.octets + a.longueur;
    }
    if (p != avant) {
        if (libre >= 0) libre_.store(libre);
        pris_.store(p);
        // Once a wait: the reader clears en_attente_ anyway when it wakes.
        if (en_attente_.load() && ((p >= but_pris_.load() && libre_.load() >= but_libre_.load()) || p >= but_dernier_.load()) &&
            en_attente_.exchange(false)) {
            std::lock_guard<std::mutex> verrou(verrou_);
            reveil_.notify_one();
            ++reveils_;
        }
    }
    return trouve;
}

void t_file_d_avance::arreter() {
    arret_.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> verrou(verrou_);
    reveil_.notify_one();
}
