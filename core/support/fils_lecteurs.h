// Helper threads that each read one file through a descriptor of their own
// (so that none moves another's offset): started together, each taking no
// user-stop signal, and joined together, their descriptors closed after.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A buffer of a helpers' pool: one whose memory an earlier use left, else a
// new one. Under the lock that keeps the pool.
template <class T>
std::shared_ptr<T> prendre_dans_les_libres(std::vector<std::shared_ptr<T>> &libres) {
    if (libres.empty()) return std::make_shared<T>();
    std::shared_ptr<T> pris = std::move(libres.back());
    libres.pop_back();
    return pris;
}

class t_fils_lecteurs {
public:
    t_fils_lecteurs() = default;
    ~t_fils_lecteurs() { joindre(); }
    t_fils_lecteurs(const t_fils_lecteurs &) = delete;
    t_fils_lecteurs &operator=(const t_fils_lecteurs &) = delete;

    // Starts up to n threads, each running corps on a new descriptor of the
    // file that fd_source reads; stops at the first that cannot be had
    // (descriptor or thread). Answers whether one at least runs.
    bool e_demarrer(int fd_source, int n, const std::function<void(int)> &corps);
    // Waits for the end of every thread, then closes their descriptors; the
    // threads must have been told to end. Idempotent.
    void joindre() noexcept;

private:
    std::vector<std::thread> fils_;
    std::vector<int> fds_;
};
