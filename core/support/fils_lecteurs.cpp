// Helper threads reading one file, each through its own descriptor (see
// fils_lecteurs.h).
#include "support/fils_lecteurs.h"

#include <system_error>

#include "support/plateforme.h"

bool t_fils_lecteurs::e_demarrer(int fd_source, int n, const std::function<void(int)> &corps) {
    // Room is taken before a thread starts, so neither push_back below reallocates and a running
    // thread's descriptor gets recorded; a negative n adds nothing.
    fils_.reserve(fils_.size() + static_cast<size_t>(n > 0 ? n : 0));
    fds_.reserve(fils_.capacity());
    for (int k = 0; k < n; ++k) {
        int fd = i_rouvrir_en_lecture(fd_source);
        if (fd < 0) break;
        try {
            fils_.push_back(fil_sans_signaux([corps, fd] { corps(fd); }));
            fds_.push_back(fd);
        } catch (const std::system_error &) {
            // Not yet in fds_, so joindre would not close it.
            e_fermer_fichier(fd);
            break;
        }
    }
    return !fils_.empty();
}

void t_fils_lecteurs::joindre() noexcept {
    for (std::thread &fil : fils_) fil.join();
    fils_.clear();
    // After the joins: a number freed earlier could name another file while a thread still reads
    // through it.
    for (int fd : fds_) e_fermer_fichier(fd);
    fds_.clear();
}
