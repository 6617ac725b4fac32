// The console program: KERDAN nomfich[.E00] [option].
#include <memory>

#include "../core/conduite/phases.h"
#include "sortie_console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The code page of the texts on the screen: UTF-8 on POSIX terminals; on
// Windows the console's own (850 unless the console says 1252 or UTF-8).
t_page_de_code page_de_la_console() {
#ifdef _WIN32
    switch (GetConsoleOutputCP()) {
    case 1252: return t_page_de_code::CP1252;
    case 65001: return t_page_de_code::UTF8;
    default: return t_page_de_code::CP850;
    }
#else
    return t_page_de_code::UTF8;
#endif
}

}  // namespace

int main(int argc, char **argv) {
    t_sortie_console sortie(creer_terminal_standard(), page_de_la_console());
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
    // A screen that could not be written (a full disk under a redirection)
    // is a failure, never a success.
    if (sortie.e_defaut() && statut == 0) statut = 1;
    return statut;
}
