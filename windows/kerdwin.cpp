// kerdwin.exe: the Windows program. Its window opens maximized whatever the
// caller asked. Its command line takes the console's arguments: the files it
// names are converted once the window is shown, with the options it names
// (or, when it names none, the choices saved by the Options menu).
#include <windows.h>

#include <cstdlib>

#include "choix.h"
#include "erreur.h"
#include "fenetre_principale.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    t_depart depart = lire_ligne_de_commande(__argc, __argv, choix_enregistres());
    if (!depart.erreur.empty()) {
        TErreur erreur;
        erreur.Erreur_traitement(depart.erreur.c_str());
        return 1;
    }
    TAppli appli("Kerdan", instance, SW_SHOWMAXIMIZED, depart);
    return appli.Run();
}
