// Runs one whole conversion in-process, as the console program would, and
// gives back its status and what it wrote on its standard output (pipe form).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct t_resultat {
    int statut;
    std::string ecran;
};

class t_sortie_console;
// Runs a conversion through the given console output (the caller builds it
// over a fake terminal) and answers its status.
int executer_dans(t_sortie_console &sortie, const std::vector<std::string> &args);

// The date every in-process run reads unless a test sets another one with
// fixer_horloge_pour_essais (core/support/plateforme.h): 2026-06-15 12:00:00 UTC,
// not 25 February, so that the expected screens hold no greeting whatever
// the day the suite runs. Fixed when the test program starts.
constexpr int64_t L_DATE_DES_ESSAIS = 1781524800;

// args: the arguments after the program name. touches: keys typed.
t_resultat convertir(const std::vector<std::string> &args, const std::string &touches = "",
                     bool terminal = false);

// The text with each "\n" as the CR LF that the files hold on disk.
std::string en_crlf(const std::string &lf);
// Reads a whole file as bytes ("" when it does not exist).
std::string lire_fichier(const std::string &nom);
bool fichier_existe(const std::string &nom);
void ecrire_fichier(const std::string &nom, const std::string &octets);
// A fresh empty directory for one test.
std::string repertoire_temporaire(const std::string &nom);
// The directory of the real E00 files (tests/corpus, or $KERDAN_CORPUS).
std::string repertoire_corpus();
