// The console program: KERDAN nomfich[.E00] [option].
#include <memory>

#include "../core/conduite/phases.h"
#include "sortie_console.h"

int main(int argc, char **argv) {
    t_terminal *terminal = creer_terminal_standard();  // owned by the output below
    t_sortie_console sortie(terminal, terminal->page_de_code());
    t_etat etat;
    etat.sortie = &sortie;
    etat.jeu_remplacement = JEU_CP850;
    t_issue issue = executer_conversion(etat, argc, argv);
    int statut = issue.statut;
    // The argument texts end where they end (the unknown-option complaint has
    // no line end); a conversion's display ends on a line of its own.
    if (issue.e_conversion_commencee) {
        sortie.terminer();
    } else {
        sortie.vider();
    }
    // A screen that could not be written (a full disk under a redirection)
    // is a failure, never a success.
    if (sortie.e_defaut() && statut == 0) statut = 1;
    return statut;
}
