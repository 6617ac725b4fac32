// The few services of the operating system that the core needs beyond the
// standard library: the user stop, free space of the work drive, the
// current drive, file existence, the clock. One implementation for POSIX systems and
// one for Windows; nothing else in the core depends on the platform.
#pragma once

#include <csignal>
#include <cstdint>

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
