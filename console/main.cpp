// The console program: KERDAN nomfich[.E00] [option].
#include <memory>
#include <string>
#include <vector>

#include "../core/conduite/phases.h"
#include "../core/support/plateforme.h"
#include "sortie_console.h"

int main(int argc, char **argv) {
    t_terminal *terminal = creer_terminal_standard();  // owned by the output below
    t_sortie_console sortie(terminal, terminal->page_de_code());
    t_etat etat;
    etat.sortie = &sortie;
    etat.jeu_remplacement = JEU_CP850;
    // The arguments as the user typed them (on Windows the wide command
    // line, in UTF-8 like every text of the core).
    std::vector<std::string> arguments = arguments_du_programme(argc, argv);
    std::vector<char *> pointeurs;
    for (std::string &argument : arguments) pointeurs.push_back(&argument[0]);
    pointeurs.push_back(nullptr);
    t_bilan bilan = executer_conversion(etat, static_cast<int>(arguments.size()), pointeurs.data());
    int statut = bilan.statut;
    // The argument texts end where they end (the unknown-option complaint has
    // no line end); a conversion's display ends on a line of its own.
    if (bilan.e_conversion_commencee) {
        sortie.terminer();
    } else {
        sortie.vider();
    }
    // A screen that could not be written (a full disk under a redirection)
    // is a failure, never a success.
    if (sortie.e_defaut() && statut == 0) statut = 1;
    return statut;
}
