// The console program: KERDAN nomfich[.E00] [option].
#include <memory>

#include "../core/noyau.h"
#include "sortie_console.h"

int main(int argc, char **argv) {
    t_sortie_console sortie(creer_terminal_standard(), t_page_de_code::UTF8);
    t_etat etat;
    etat.sortie = &sortie;
    etat.jeu_remplacement = JEU_CP850;
    int statut = executer_conversion(etat, argc, argv);
    // The argument texts end where they end (the unknown-option complaint has
    // no line end); a conversion's display ends on a line of its own.
    if (etat.e_allocations_faites) {
        sortie.terminer();
    } else {
        sortie.vider();
    }
    return statut;
}
