// Windows services of the core: the console control handler for the user
// stop, the free space, the current drive, file existence and identity,
// the clock.
#ifdef _WIN32
#include "plateforme.h"

#include <ctime>
#include <direct.h>
#include <windows.h>

volatile std::sig_atomic_t g_arret_demande = 0;

namespace {
BOOL WINAPI noter_arret(DWORD evenement) {
    if (evenement == CTRL_C_EVENT || evenement == CTRL_BREAK_EVENT || evenement == CTRL_CLOSE_EVENT) {
        g_arret_demande = 1;
        return TRUE;
    }
    return FALSE;
}
}  // namespace

void installer_arret_utilisateur() { SetConsoleCtrlHandler(noter_arret, TRUE); }

bool e_place_libre(const char *, int disque, int64_t &octets) {
    char racine[4] = {static_cast<char>('A' + disque), ':', '\\', '\0'};
    ULARGE_INTEGER libres;
    if (!GetDiskFreeSpaceExA(racine, &libres, nullptr, nullptr)) return false;
    octets = static_cast<int64_t>(libres.QuadPart);
    return true;
}

int i_disque_courant() { return _getdrive() - 1; }

bool e_noms_avec_lecteur() { return true; }

bool e_fichier_existe(const char *nom) { return GetFileAttributesA(nom) != INVALID_FILE_ATTRIBUTES; }

namespace {
// The identity of the named file: its volume and its index on the volume.
bool identite(const char *nom, BY_HANDLE_FILE_INFORMATION &infos) {
    HANDLE h = CreateFileA(nom, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool bon = GetFileInformationByHandle(h, &infos) != 0;
    CloseHandle(h);
    return bon;
}
}  // namespace

bool e_meme_fichier(const char *nom_a, const char *nom_b) {
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    if (!identite(nom_a, a) || !identite(nom_b, b)) return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

namespace {
int64_t l_horloge_fixee = -1;  // set by the tests only
}  // namespace

int64_t l_secondes_depuis_1970() {
    return l_horloge_fixee >= 0 ? l_horloge_fixee : static_cast<int64_t>(std::time(nullptr));
}

void fixer_horloge_pour_essais(int64_t l_secondes) { l_horloge_fixee = l_secondes; }
#endif
