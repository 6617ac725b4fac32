// Runs one whole conversion in-process, as the console program would, and
// gives back its status and what it wrote on its standard output (pipe form).
#pragma once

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
// The directory of the shared real E00 files.
std::string repertoire_corpus();
