// POSIX services of the core: signals for the user stop, statvfs for the
// free space of the input's file system, file existence and identity,
// the clock.
#ifndef _WIN32
#include "plateforme.h"

#include <ctime>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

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
#endif
