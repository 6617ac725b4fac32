// The queue of articles read ahead (see file_d_avance.h). One reader and one
// taker: each counter is written by one side only and read by the other
// with acquire order, so that an article and its bytes are whole before the
// taker sees its count, and bytes let go are no longer read when the reader
// sees them free. The reader sleeps on a condition, woken by the taker when
// it lets articles go and by the stop; a wait also ends by itself after a
// millisecond.
#include "support/file_d_avance.h"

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

// Waits until permis() holds or the queue is stopped; answers permis().
template <class F> bool t_file_d_avance::attendre_que(F &&permis) {
    while (!permis()) {
        if (e_arretee()) return false;
        std::unique_lock<std::mutex> verrou(verrou_);
        en_attente_.store(true);
        // Seen again once waiting is known: a taker that lets go after this
        // finds en_attente_ set and wakes it.
        if (!permis() && !e_arretee()) reveil_.wait_for(verrou, std::chrono::milliseconds(1));
        en_attente_.store(false);
    }
    return true;
}

char *t_file_d_avance::place(int64_t n, int64_t &octets) {
    if (n < 0 || n > capacite_) return nullptr;
    int64_t debut = tete_;
    if (debut % capacite_ + n > capacite_) debut += capacite_ - debut % capacite_;  // side by side: from the start again
    if (!attendre_que([&] { return debut + n - libre_.load() <= capacite_; })) return nullptr;
    octets = debut;
    return anneau_ + debut % capacite_;
}

bool t_file_d_avance::deposer(const t_article &article) {
    int64_t d = deposes_.load(std::memory_order_relaxed);
    if (!attendre_que([&] { return d - pris_.load() <= masque_; })) return false;
    articles_[d & masque_] = article;
    if (article.octets >= 0) {
        tete_ = article.octets + article.longueur;
        if (tete_ - libre_.load() > octets_au_plus_) octets_au_plus_ = tete_ - libre_.load();
    }
    if (d + 1 - pris_.load() > articles_au_plus_) articles_au_plus_ = d + 1 - pris_.load();
    deposes_.store(d + 1, std::memory_order_release);
    return true;
}

const t_article *t_file_d_avance::prendre(int64_t rang, int64_t cle) {
    demande_.store(rang, std::memory_order_relaxed);
    const int64_t deposes = deposes_.load(std::memory_order_acquire);
    int64_t p = pris_.load(std::memory_order_relaxed);
    const int64_t avant = p;
    int64_t libre = -1;
    const t_article *trouve = nullptr;
    for (; p < deposes; ++p) {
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
        if (en_attente_.load()) {
            std::lock_guard<std::mutex> verrou(verrou_);
            reveil_.notify_one();
        }
    }
    return trouve;
}

void t_file_d_avance::arreter() {
    arret_.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> verrou(verrou_);
    reveil_.notify_one();
}
