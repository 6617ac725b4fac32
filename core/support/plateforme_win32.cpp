// Windows services of the core: the C runtime's descriptors for the stream
// layer, the console control handler for the user stop, the free space, the
// current drive, file existence and identity, the clock, the wide command
// line. The core's names are UTF-8: each call here takes the wide name.
#include "support/plateforme.h"

#include <cerrno>
#include <ctime>
#include <string>
#include <utility>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <shellapi.h>

namespace {
// No flag here truncates: an existing file opened with CREATION keeps its bytes until they are
// overwritten or the size is set. CREATION_EXCLUSIVE fails when the name is already taken.
int drapeaux_systeme(t_acces acces) {
    switch (acces) {
    case t_acces::LECTURE: return _O_RDONLY;
    case t_acces::LECTURE_ECRITURE: return _O_RDWR;
    case t_acces::CREATION: return _O_RDWR | _O_CREAT;
    case t_acces::CREATION_EXCLUSIVE: return _O_RDWR | _O_CREAT | _O_EXCL;
    }
    return _O_RDONLY;
}

// The wide form of a UTF-8 name; false (errno EINVAL) for bytes that are no
// UTF-8, which name no file.
bool e_nom_large(const char *nom, std::wstring &large) {
    // The length -1 makes the count include the terminating null: "abc" gives n = 4, and the last
    // resize brings the string back to 3 characters.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, nom, -1, nullptr, 0);
    if (n <= 0) {
        errno = EINVAL;
        return false;
    }
    large.assign(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, nom, -1, &large[0], n);
    large.resize(static_cast<size_t>(n - 1));
    return true;
}

// The way back from e_nom_large, but lenient: without the error flag, ill-formed wide text is
// converted with replacement characters. A failed conversion gives an empty string.
std::string en_utf8(const wchar_t *large) {
    int n = WideCharToMultiByte(CP_UTF8, 0, large, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string texte(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, large, -1, &texte[0], n, nullptr, nullptr);
    texte.resize(static_cast<size_t>(n - 1));
    return texte;
}

// The runtime's calls move the file's own position: it is set first.
bool e_placer(int fd, int64_t l_position) { return _lseeki64(fd, l_position, SEEK_SET) >= 0; }
}  // namespace

int i_ouvrir_fichier(const char *nom, t_acces acces, int64_t &l_taille) {
    std::wstring large;
    if (!e_nom_large(nom, large)) return -1;
    // Binary mode keeps offsets and byte counts equal to those on disk; text mode would translate
    // line ends and stop at a Ctrl-Z.
    int fd = _wopen(large.c_str(), drapeaux_systeme(acces) | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return -1;
    struct _stati64 st;
    // The error is kept in e because _close may change errno before the caller reads it.
    int e = 0;
    if (_fstati64(fd, &st) != 0) {
        e = errno;
    } else if ((st.st_mode & S_IFMT) != S_IFREG) {
        e = (st.st_mode & S_IFMT) == S_IFDIR ? EISDIR : EINVAL;
    }
    if (e != 0) {
        _close(fd);
        errno = e;
        return -1;
    }
    // Set on success only; after a -1 the caller's value is untouched.
    l_taille = st.st_size;
    return fd;
}

// Reads seek the descriptor first: one thread at a time.
bool e_lectures_a_plusieurs_fils() { return false; }

// With no second descriptor and e_lectures_a_plusieurs_fils false, t_source_compressee makes its
// windows on the reader's own thread.
int i_rouvrir_en_lecture(int) { return -1; }

// There is no signal mask to set: Windows runs the console control handler on a thread of its own.
std::thread fil_sans_signaux(std::function<void()> corps) { return std::thread(std::move(corps)); }

unsigned i_processeurs_disponibles() {
    // The library may answer 0 when it cannot tell; callers get at least 1.
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

// One seek is enough, since each _read advances the position by what it returned. The end of the
// file is no failure: asking for 100 bytes when 30 remain gives true with l_lus = 30, so callers
// must test the count.
bool e_lire_a(int fd, int64_t l_position, char *tampon, int64_t n, int64_t &l_lus) {
    l_lus = 0;
    if (!e_placer(fd, l_position)) return false;
    while (l_lus < n) {
        int r = _read(fd, tampon + l_lus, static_cast<unsigned>(n - l_lus));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        l_lus += r;
    }
    return true;
}

bool e_ecrire_a(int fd, int64_t l_position, const char *tampon, int64_t n) {
    if (!e_placer(fd, l_position)) return false;
    int64_t faits = 0;
    while (faits < n) {
        int r = _write(fd, tampon + faits, static_cast<unsigned>(n - faits));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of nothing would loop forever; it is reported as a full disk.
        if (r == 0) {
            errno = ENOSPC;
            return false;
        }
        faits += r;
    }
    return true;
}

bool e_fixer_taille_fichier(int fd, int64_t l_taille) { return _chsize_s(fd, l_taille) == 0; }

bool e_fermer_fichier(int fd) { return _close(fd) == 0; }

volatile std::sig_atomic_t g_arret_demande = 0;

namespace {
// TRUE keeps the default handler from ending the process on Ctrl-C or Ctrl-Break, so the run can
// notice the flag and stop by itself. Other events go on to the next handler.
BOOL WINAPI noter_arret(DWORD evenement) {
    if (evenement == CTRL_C_EVENT || evenement == CTRL_BREAK_EVENT || evenement == CTRL_CLOSE_EVENT) {
        g_arret_demande = 1;
        return TRUE;
    }
    return FALSE;
}
}  // namespace

void installer_arret_utilisateur() { SetConsoleCtrlHandler(noter_arret, TRUE); }

// The drive counts from 0 for A, as i_disque_courant gives it: 2 makes "C:\". The name is not
// used, and the figure is what the calling user may still write.
bool e_place_libre(const char *, int disque, int64_t &octets) {
    char racine[4] = {static_cast<char>('A' + disque), ':', '\\', '\0'};
    ULARGE_INTEGER libres;
    if (!GetDiskFreeSpaceExA(racine, &libres, nullptr, nullptr)) return false;
    octets = static_cast<int64_t>(libres.QuadPart);
    return true;
}

// _getdrive counts from 1 for A, so drive C, its 3, becomes 2.
int i_disque_courant() { return _getdrive() - 1; }

bool e_noms_avec_lecteur() { return true; }

// True for a directory too; a name that is not UTF-8 counts as absent.
bool e_fichier_existe(const char *nom) {
    std::wstring large;
    return e_nom_large(nom, large) && GetFileAttributesW(large.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool e_effacer_fichier(const char *nom) {
    std::wstring large;
    return e_nom_large(nom, large) && _wremove(large.c_str()) == 0;
}

bool e_mettre_en_place(const char *source, const char *cible) {
    std::wstring de;
    std::wstring vers;
    if (!e_nom_large(source, de) || !e_nom_large(cible, vers)) return false;
    // Without the replace flag the move fails when the target exists. No copy is allowed, so both
    // names must be on the same volume.
    if (MoveFileExW(de.c_str(), vers.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    // The Windows call does not set errno, which the other functions here report through.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

std::vector<std::string> arguments_du_programme(int argc, char **argv) {
    int n = 0;
    // The wide command line is read because argv holds text in the process's code page; argv
    // serves only if the split fails.
    LPWSTR *larges = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> arguments;
    if (larges == nullptr) {
        for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 0; i < n; ++i) arguments.push_back(en_utf8(larges[i]));
    // One block holds the array and its strings, freed once the UTF-8 copies are made.
    LocalFree(larges);
    return arguments;
}

namespace {
// The identity of the named file: its volume and its index on the volume.
bool identite(const char *nom, BY_HANDLE_FILE_INFORMATION &infos) {
    std::wstring large;
    if (!e_nom_large(nom, large)) return false;
    // No access right is asked for and all sharing is allowed, so a file already open elsewhere
    // can still be identified. The backup flag lets a directory be opened too.
    HANDLE h = CreateFileW(large.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool bon = GetFileInformationByHandle(h, &infos) != 0;
    CloseHandle(h);
    return bon;
}
}  // namespace

// False also when either name cannot be opened, so it does not prove that the files differ.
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

// Zero is a valid fixed time; a negative value brings the system clock back.
void fixer_horloge_pour_essais(int64_t l_secondes) { l_horloge_fixee = l_secondes; }
