// kerdwin.exe: the Windows program. Its window opens maximized whatever the
// caller asked; the command line is not used.
#include <windows.h>

#include "fenetre_principale.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    TAppli appli("Kerdan", instance, SW_SHOWMAXIMIZED);
    return appli.Run();
}
