// A bounded queue from one thread that reads ahead to the one thread that
// takes what it read, in order: articles (a rank, a key, two values and,
// for some, bytes) whose bytes stand side by side in a ring of fixed size.
// The reading thread waits while the ring or the table of articles is full;
// the taking thread never waits: an article that is not there yet is simply
// not given. Nothing here knows what the articles are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct t_article {
    int64_t rang = 0;      // where it stands in the order of the takes; increasing
    int64_t cle = 0;       // what the taker checks it asked for
    int64_t valeur_a = 0;  // two values of the reader's
    int64_t valeur_b = 0;
    int64_t octets = -1;   // where its bytes start in the ring, counted from the first byte ever put; -1: none
    int64_t longueur = 0;  // its bytes
};

class t_file_d_avance {
public:
    // A queue of at most nb_articles articles (a power of two) and
    // capacite bytes; nullptr when the memory is not there.
    static t_file_d_avance *creer(int64_t capacite, int32_t nb_articles);
    ~t_file_d_avance();
    t_file_d_avance(const t_file_d_avance &) = delete;
    t_file_d_avance &operator=(const t_file_d_avance &) = delete;

    // ---- The reading thread.
    // Room for n bytes (at most capacite()) that no article still to be
    // taken holds, waiting for the taker to let some go: where they start
    // (counted as t_article::octets) and the pointer; nullptr once the queue
    // is stopped.
    char *place(int64_t n, int64_t &octets);
    // Hands over the article (its bytes, if any, put at the place given
    // last), waiting while the table is full; false once stopped.
    bool deposer(const t_article &article);
    // The rank the taker asked for last (-1 before any).
    int64_t rang_demande() const { return demande_.load(std::memory_order_relaxed); }
    // Every rank up to this one is dealt with (handed over or not);
    // INT64_MAX once the reader is done.
    void passer(int64_t rang) { vu_.store(rang, std::memory_order_release); }
    int64_t l_vu() const { return vu_.load(std::memory_order_acquire); }
    bool e_arretee() const { return arret_.load(std::memory_order_acquire); }

    // ---- The taking thread.
    // The article of that rank and key when it is there: the articles of
    // lower ranks are let go; it stays valid, bytes included, until the
    // next call. nullptr when it is not there (not yet, or never).
    const t_article *prendre(int64_t rang, int64_t cle);
    const char *octets_de(const t_article &article) const { return anneau_ + article.octets % capacite_; }
    // The reader stops at its next step and every wait ends.
    void arreter();

    int64_t capacite() const { return capacite_; }
    // For the tests: the most bytes and articles ever held at once.
    int64_t l_octets_au_plus() const { return octets_au_plus_; }
    int64_t l_articles_au_plus() const { return articles_au_plus_; }
    // For the tests: the times the taker woke a waiting reader.
    int64_t l_reveils() const { return reveils_; }

private:
    t_file_d_avance(char *anneau, t_article *articles, int64_t capacite, int32_t nb_articles);
    bool attendre(int64_t pris, int64_t libre, int64_t assez_pris, int64_t assez_libre);

    char *anneau_;
    t_article *articles_;
    const int64_t capacite_;
    const int32_t masque_;  // nb_articles - 1
    // Written by the reader only (each side's counters on cache lines of
    // their own, so that neither side's writes slow the other's reads).
    alignas(64) std::atomic<int64_t> deposes_{0};  // articles handed over
    std::atomic<int64_t> vu_{-1};
    int64_t tete_ = 0;                 // the next byte to put, counted from the first
    int64_t pris_vu_ = 0;              // pris_ and libre_ as last seen
    int64_t libre_vu_ = 0;
    int64_t octets_au_plus_ = 0;
    int64_t articles_au_plus_ = 0;
    // Written by the taker only.
    alignas(64) std::atomic<int64_t> pris_{0};     // articles let go
    std::atomic<int64_t> libre_{0};    // every byte before it is let go
    int64_t deposes_vus_ = 0;          // deposes_ as last seen
    int64_t reveils_ = 0;
    alignas(64) std::atomic<int64_t> demande_{-1};
    // The waits of the reader.
    alignas(64) std::atomic<bool> arret_{false};
    std::atomic<bool> en_attente_{false};
    std::atomic<int64_t> but_pris_{0};   // what a waiting reader waits for
    std::atomic<int64_t> but_libre_{0};
    std::atomic<int64_t> but_dernier_{0};
    std::mutex verrou_;
    std::condition_variable reveil_;
};
