// kerdwin.exe: the Windows program. Its window opens maximized whatever the
// caller asked. Its command line takes the console's arguments: the files it
// names are converted once the window is shown, with the options it names
// (or, when it names none, the choices saved by the Options menu).
#include <windows.h>

#include <string>
#include <vector>

#include "../core/support/plateforme.h"
#include "choix.h"
#include "erreur.h"
#include "fenetre_principale.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The arguments as the user gave them, in UTF-8 (the wide command line),
    // as the console program takes them.
    std::vector<std::string> arguments = arguments_du_programme(__argc, __argv);
    std::vector<char *> pointeurs;
    for (std::string &argument : arguments) pointeurs.push_back(&argument[0]);
    pointeurs.push_back(nullptr);
    t_depart depart =
        lire_ligne_de_commande(static_cast<int>(arguments.size()), pointeurs.data(), choix_enregistres());
    if (!depart.erreur.empty()) {
        TErreur erreur;
        erreur.Erreur_traitement(depart.erreur.c_str());
        return 1;
    }
    TAppli appli("Kerdan", instance, SW_SHOWMAXIMIZED, depart);
    return appli.Run();
}
