// The buffered text stream of the core (see flux.h).
#include "flux.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#define SYS_LSEEK _lseeki64
#define SYS_READ(fd, b, n) _read(fd, b, static_cast<unsigned>(n))
#define SYS_WRITE(fd, b, n) _write(fd, b, static_cast<unsigned>(n))
#define SYS_CLOSE _close
#define SYS_FSTAT _fstati64
using t_stat = struct _stati64;
#ifndef O_BINARY
#define O_BINARY _O_BINARY
#endif
#else
#include <unistd.h>
#define SYS_LSEEK lseek
#define SYS_READ(fd, b, n) read(fd, b, static_cast<size_t>(n))
#define SYS_WRITE(fd, b, n) write(fd, b, static_cast<size_t>(n))
#define SYS_CLOSE close
#define SYS_FSTAT fstat
using t_stat = struct stat;
#ifndef O_BINARY
#define O_BINARY 0
#endif
#endif

namespace {

bool lire_a(int fd, int64_t position, char *tampon, int64_t n, int64_t &lus) {
    lus = 0;
    if (SYS_LSEEK(fd, position, SEEK_SET) < 0) return false;
    while (lus < n) {
        auto r = SYS_READ(fd, tampon + lus, n - lus);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        lus += r;
    }
    return true;
}

bool ecrire_a(int fd, int64_t position, const char *tampon, int64_t n) {
    if (SYS_LSEEK(fd, position, SEEK_SET) < 0) return false;
    int64_t faits = 0;
    while (faits < n) {
        auto r = SYS_WRITE(fd, tampon + faits, n - faits);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) {
            errno = ENOSPC;
            return false;
        }
        faits += r;
    }
    return true;
}

}  // namespace

t_flux *t_flux::ouvrir(const char *nom, t_mode mode) {
    int drapeaux = O_BINARY;
#ifndef _WIN32
    drapeaux |= O_NONBLOCK | O_CLOEXEC;  // a named pipe must not block the open
#endif
    drapeaux |= mode == LECTURE ? O_RDONLY : (O_RDWR | O_CREAT);
#ifdef _WIN32
    int fd = _open(nom, drapeaux, _S_IREAD | _S_IWRITE);
#else
    int fd = open(nom, drapeaux, 0666);
#endif
    if (fd < 0) return nullptr;
    t_stat st;
    if (SYS_FSTAT(fd, &st) != 0 || (st.st_mode & S_IFMT) != S_IFREG) {
        int e = (st.st_mode & S_IFMT) == S_IFDIR ? EISDIR : EINVAL;
        SYS_CLOSE(fd);
        errno = e;
        return nullptr;
    }
#ifndef _WIN32
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    int64_t taille = st.st_size;
    if (mode == ECRITURE_LECTURE) {
#ifdef _WIN32
        if (_chsize_s(fd, 0) != 0) {
#else
        if (ftruncate(fd, 0) != 0) {
#endif
            int e = errno;
            SYS_CLOSE(fd);
            errno = e;
            return nullptr;
        }
        taille = 0;
    }
    return new t_flux(fd, taille, mode == ECRITURE_LECTURE);
}

t_flux::t_flux(int descripteur, int64_t taille, bool ecriture)
    : fd_(descripteur), ecriture_(ecriture), buf_(new char[CAPACITE]), taille_(taille) {}

t_flux::~t_flux() {
    if (fd_ >= 0) SYS_CLOSE(fd_);
    delete[] buf_;
}

int64_t t_flux::taille() const { return taille_; }

bool t_flux::vider() {
    if (defaut_) return false;
    if (sale_fin_ > sale_debut_) {
        if (!ecrire_a(fd_, base_ + sale_debut_, buf_ + sale_debut_, sale_fin_ - sale_debut_)) {
            defaut_ = true;
            return false;
        }
    }
    sale_debut_ = sale_fin_ = 0;
    return true;
}

bool t_flux::tronquer() {
    if (!vider()) return false;
#ifdef _WIN32
    if (_chsize_s(fd_, pos_) != 0) return false;
#else
    if (ftruncate(fd_, static_cast<off_t>(pos_)) != 0) return false;
#endif
    taille_ = pos_;
    if (base_ + long_ > pos_) long_ = pos_ > base_ ? pos_ - base_ : 0;
    if (pos_ < base_) long_ = 0;
    return true;
}

bool t_flux::fermer() {
    bool bon = vider();
    int e = errno;
    if (SYS_CLOSE(fd_) != 0 && bon) {
        bon = false;
        e = errno;
    }
    fd_ = -1;
    errno = e;
    return bon;
}

// Moves the window so that it holds the given position. Moving backwards by
// a little (an arc read from its end) puts the position near the window's
// end, so that the next steps back stay inside it.
bool t_flux::charger(int64_t position) {
    if (!vider()) return false;
    int64_t nouvelle = position;
    if (position < base_ && position + CAPACITE / 2 > base_) {
        nouvelle = std::max<int64_t>(0, position + 64 - CAPACITE);
    }
    int64_t lus = 0;
    if (!lire_a(fd_, nouvelle, buf_, CAPACITE, lus)) {
        long_ = 0;
        return false;
    }
    base_ = nouvelle;
    long_ = lus;
    return true;
}

int t_flux::lire_caractere_lent() {
    for (;;) {
        if (pos_ >= taille_ && !(pos_ < base_ + long_)) {
            fin_ = true;
            return -1;
        }
        if (!(pos_ >= base_ && pos_ < base_ + long_)) {
            if (!charger(pos_) || !(pos_ < base_ + long_)) {
                fin_ = true;
                return -1;
            }
        }
        char c = buf_[pos_ - base_];
        ++pos_;
        if (c != '\r') return static_cast<unsigned char>(c);
        // CR: a line end when a LF follows it, else an ordinary character.
        int64_t suivant = pos_;
        if (!(suivant >= base_ && suivant < base_ + long_)) {
            if (suivant >= taille_ || !charger(suivant) || !(suivant < base_ + long_)) return '\r';
        }
        if (buf_[suivant - base_] == '\n') {
            ++pos_;
            return '\n';
        }
        return '\r';
    }
}

bool t_flux::lire_ligne(char *tampon, int n) {
    int i = 0;
    while (i < n - 1) {
        int c = lire_caractere();
        if (c < 0) break;
        tampon[i++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (i == 0) return false;
    tampon[i] = '\0';
    return true;
}

bool t_flux::aller_a(int64_t position) {
    if (position < 0) {
        errno = EINVAL;
        return false;
    }
    pos_ = position;
    fin_ = false;
    return true;
}

bool t_flux::ecrire_octet(char octet) {
    if (!(pos_ >= base_ && pos_ <= base_ + long_ && pos_ < base_ + CAPACITE)) {
        if (!charger(pos_)) return false;
        if (pos_ != base_ && !(pos_ <= base_ + long_)) {
            errno = EINVAL;
            return false;
        }
    }
    int64_t i = pos_ - base_;
    buf_[i] = octet;
    if (i >= long_) long_ = i + 1;
    if (sale_fin_ == sale_debut_) {
        sale_debut_ = i;
        sale_fin_ = i + 1;
    } else {
        sale_debut_ = std::min(sale_debut_, i);
        sale_fin_ = std::max(sale_fin_, i + 1);
    }
    ++pos_;
    if (pos_ > taille_) taille_ = pos_;
    return true;
}

bool t_flux::ecrire(const char *texte, size_t longueur) {
    if (!ecriture_) {
        errno = EBADF;
        return false;
    }
    if (defaut_) {
        errno = ENOSPC;
        return false;
    }
    for (size_t k = 0; k < longueur; ++k) {
        if (texte[k] == '\n' && !ecrire_octet('\r')) return false;
        if (!ecrire_octet(texte[k])) return false;
    }
    return true;
}
