// kerdwin.exe: the Windows program. Its window opens maximized whatever the
// caller asked; the command line is not used.
#include <windows.h>

#include "fenetre_principale.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE precedente, LPSTR ligne_de_commande, int) {
    TAppli appli("Kerdan", instance, precedente, ligne_de_commande, SW_SHOWMAXIMIZED);
    return appli.Run();
}
