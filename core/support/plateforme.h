// The few services of the operating system that the core needs beyond the
// standard library: the files under the stream layer, the user stop, free
// space of the work drive, the current drive, file existence, the clock,
// and the program's arguments. File names are UTF-8 on Windows (the wide
// names of the system, converted), bytes as they are on POSIX systems.
// One implementation for POSIX systems and one for Windows, the build takes
// the one of its target; nothing else in the core depends on the platform.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The program's arguments as the core reads them (argv[0] first): on POSIX
// systems argv as it is; on Windows the wide command line, each argument
// converted to UTF-8, so that a name outside the ANSI code page stays the
// name the user typed (never a best-fit look-alike).
std::vector<std::string> arguments_du_programme(int argc, char **argv);

// The system's files under the stream layer (flux.cpp), by descriptor
// number; every failure leaves the system's error number in errno.
//
// How a file is opened, always in binary mode: for reading; for reading and
// writing; the same, the file created when absent; created new, failing with
// EEXIST when the name is taken by anything, a link included.
enum class t_acces { LECTURE, LECTURE_ECRITURE, CREATION, CREATION_EXCLUSIVE };
// Opens a regular file: its descriptor, and its size in l_taille; -1 for
// anything else (EISDIR for a directory, EINVAL for the rest, closed again).
// A named pipe never blocks the opening; the descriptor is not inherited by
// programs started later (POSIX).
int i_ouvrir_fichier(const char *nom, t_acces acces, int64_t &l_taille);
// Reads n bytes from the offset, fewer at the end of the file (l_lus says how
// many); an interrupted read goes on. False on failure.
bool e_lire_a(int fd, int64_t l_position, char *tampon, int64_t n, int64_t &l_lus);
// Writes the n bytes at the offset; an interrupted write goes on, a write
// that takes nothing fails with ENOSPC. False on failure.
bool e_ecrire_a(int fd, int64_t l_position, const char *tampon, int64_t n);
// The file ends at l_taille bytes (cut, or lengthened with zeros).
bool e_fixer_taille_fichier(int fd, int64_t l_taille);
// Closes the descriptor; false when the system reports a failure (it is
// closed all the same).
bool e_fermer_fichier(int fd);

// Whether two threads may read one descriptor at once, each at its own
// offset (pread on POSIX systems; not on Windows, whose reads seek first).
bool e_lectures_a_plusieurs_fils();
// A descriptor of its own on the file that fd reads (so that two threads
// reading it share nothing but the file): the same file opened again for
// reading, checked to be it; -1 when there is none (fd itself then serves,
// where e_lectures_a_plusieurs_fils allows). Closed with e_fermer_fichier.
int i_rouvrir_en_lecture(int fd);
// Starts corps on a new thread that takes none of the program's signals
// (POSIX; on Windows a plain thread): the user stop stays with the
// conversion's thread. The thread object can fail as std::thread does.
std::thread fil_sans_signaux(std::function<void()> corps);
// The processors this process may run on (its affinity on POSIX systems,
// which taskset and container limits narrow), at least 1.
unsigned i_processeurs_disponibles();

// Set by the user-stop handler; the guarded operations look at it.
extern volatile std::sig_atomic_t g_arret_demande;

// Installs the handler of the user stop (Ctrl-C; also Ctrl-\, the end of
// the terminal session and a plain kill on POSIX systems, where a write past
// the file-size limit fails instead of killing the program).
void installer_arret_utilisateur();

// Free bytes for a file that would be created beside the named file, on the
// given drive (Windows; 0 = A) or on the file system that holds the file's
// directory (POSIX). Answers false when the system cannot tell.
bool e_place_libre(const char *nom_de_fichier, int disque, int64_t &octets);

// The current drive, counted from 0 (0 = A). POSIX systems have none: the
// file system of the input stands for it and is shown as C.
int i_disque_courant();

// Whether the separator set of the platform includes ':' and '\\' (drive
// letters and backslashes) or only '/'.
bool e_noms_avec_lecteur();

// True when a file or directory of that name exists.
bool e_fichier_existe(const char *nom);

// Removes the named file (the link itself for a link); false on failure,
// errno set.
bool e_effacer_fichier(const char *nom);

// Puts the complete file `source` in the place of the name `cible`, in one
// step of the file system (rename over it; MoveFileEx with replace on
// Windows), whatever the name held: a file, or a link, which is then
// replaced by the new file (the file it led to is not touched). The new
// file takes the permission bits of the file the name held or led to
// (POSIX; the default ones when there was none). Both names are in one
// folder. False on failure, errno set, source still in its place.
bool e_mettre_en_place(const char *source, const char *cible);

// True when both names exist and are one file (through a link of either
// kind, or the same name): device and inode on POSIX systems, volume and file
// index on Windows.
bool e_meme_fichier(const char *nom_a, const char *nom_b);

// The clock of the core: the current time in seconds since 1970-01-01 00:00
// UTC (the birthday greeting reads the date from it).
int64_t l_secondes_depuis_1970();

// For the tests only, never called by the programs: from this call on the
// clock answers l_secondes (the same value at every call); a negative value
// gives the system's clock back.
void fixer_horloge_pour_essais(int64_t l_secondes);
