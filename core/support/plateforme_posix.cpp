// POSIX services of the core: descriptors with pread and pwrite for the
// stream layer, signals for the user stop, statvfs for the free space of the
// input's file system, file existence and identity, the clock, the
// arguments as they are.
#include "support/plateforme.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <csignal>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
int drapeaux_systeme(t_acces acces) {
    switch (acces) {
    case t_acces::LECTURE: return O_RDONLY;
    case t_acces::LECTURE_ECRITURE: return O_RDWR;
    case t_acces::CREATION: return O_RDWR | O_CREAT;
    case t_acces::CREATION_EXCLUSIVE: return O_RDWR | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}
}  // namespace

int i_ouvrir_fichier(const char *nom, t_acces acces, int64_t &l_taille) {
    // Non-blocking for the opening only: a named pipe must not block it.
    int fd = open(nom, drapeaux_systeme(acces) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st;
    int e = 0;
    if (fstat(fd, &st) != 0) {
        e = errno;
    } else if ((st.st_mode & S_IFMT) != S_IFREG) {
        e = (st.st_mode & S_IFMT) == S_IFDIR ? EISDIR : EINVAL;
    }
    if (e != 0) {
        close(fd);
        errno = e;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    l_taille = st.st_size;
    return fd;
}

bool e_lire_a(int fd, int64_t l_position, char *tampon, int64_t n, int64_t &l_lus) {
    l_lus = 0;
    while (l_lus < n) {
        ssize_t r = pread(fd, tampon + l_lus, static_cast<size_t>(n - l_lus), static_cast<off_t>(l_position + l_lus));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        l_lus += r;
    }
    return true;
}

bool e_lectures_a_plusieurs_fils() { return true; }

// Through the process's own link to the descriptor, where there is one:
// never the name, which something else may have taken meanwhile.
int i_rouvrir_en_lecture(int fd) {
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
    int autre = open(lien, O_RDONLY | O_CLOEXEC);
    if (autre < 0) return -1;
    struct stat a;
    struct stat b;
    if (fstat(fd, &a) != 0 || fstat(autre, &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
        close(autre);
        return -1;
    }
    return autre;
}

// The new thread is born with the mask of the one that starts it: every
// signal masked for the time of its birth only.
std::thread fil_sans_signaux(std::function<void()> corps) {
    sigset_t tous;
    sigset_t avant;
    sigfillset(&tous);
    pthread_sigmask(SIG_SETMASK, &tous, &avant);
    struct t_remettre {
        sigset_t *masque;
        ~t_remettre() { pthread_sigmask(SIG_SETMASK, masque, nullptr); }
    } remettre{&avant};
    return std::thread(std::move(corps));
}

unsigned i_processeurs_disponibles() {
    cpu_set_t jeu;
    CPU_ZERO(&jeu);
    if (sched_getaffinity(0, sizeof jeu, &jeu) == 0 && CPU_COUNT(&jeu) > 0) return static_cast<unsigned>(CPU_COUNT(&jeu));
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

bool e_ecrire_a(int fd, int64_t l_position, const char *tampon, int64_t n) {
    int64_t faits = 0;
    while (faits < n) {
        ssize_t r = pwrite(fd, tampon + faits, static_cast<size_t>(n - faits), static_cast<off_t>(l_position + faits));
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

bool e_fixer_taille_fichier(int fd, int64_t l_taille) { return ftruncate(fd, static_cast<off_t>(l_taille)) == 0; }

bool e_fermer_fichier(int fd) { return close(fd) == 0; }

volatile std::sig_atomic_t g_arret_demande = 0;

namespace {
extern "C" void noter_arret(int) { g_arret_demande = 1; }
}  // namespace

void installer_arret_utilisateur() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = noter_arret;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a key wait returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // A write past `ulimit -f` then fails (EFBIG) and takes the full-disk path.
    signal(SIGXFSZ, SIG_IGN);
}

bool e_place_libre(const char *nom_de_fichier, int, int64_t &octets) {
    std::string repertoire(nom_de_fichier);
    auto barre = repertoire.rfind('/');
    if (barre == std::string::npos) {
        repertoire = ".";
    } else {
        repertoire.resize(barre == 0 ? 1 : barre);
    }
    struct statvfs vfs;
    if (statvfs(repertoire.c_str(), &vfs) != 0) return false;
    octets = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
    return true;
}

int i_disque_courant() { return 2; }

bool e_noms_avec_lecteur() { return false; }

bool e_fichier_existe(const char *nom) {
    struct stat st;
    return lstat(nom, &st) == 0;
}

bool e_effacer_fichier(const char *nom) { return unlink(nom) == 0; }

bool e_mettre_en_place(const char *source, const char *cible) {
    struct stat st;
    if (stat(cible, &st) == 0 && S_ISREG(st.st_mode) && chmod(source, st.st_mode & 07777) != 0) return false;
    return rename(source, cible) == 0;
}

std::vector<std::string> arguments_du_programme(int argc, char **argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

bool e_meme_fichier(const char *nom_a, const char *nom_b) {
    struct stat a;
    struct stat b;
    if (stat(nom_a, &a) != 0 || stat(nom_b, &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {
int64_t l_horloge_fixee = -1;  // set by the tests only
}  // namespace

int64_t l_secondes_depuis_1970() {
    return l_horloge_fixee >= 0 ? l_horloge_fixee : static_cast<int64_t>(std::time(nullptr));
}

void fixer_horloge_pour_essais(int64_t l_secondes) { l_horloge_fixee = l_secondes; }
