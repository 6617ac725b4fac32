// The About box (see a_propos.h).
#include "a_propos.h"

#include <cstdio>
#include <new>

#include "erreur.h"

void TBDNM_a_propos::WMInitDialog() {
    RECT rectangle;
    GetWindowRect(HWindow, &rectangle);
    int largeur = rectangle.right - rectangle.left;
    int hauteur = rectangle.bottom - rectangle.top;
    // Halved by a shift: an odd difference drops its half pixel, a box
    // larger than the screen keeps a negative position.
    int gauche = (GetSystemMetrics(SM_CXSCREEN) - largeur) >> 1;
    int haut = (GetSystemMetrics(SM_CYSCREEN) - hauteur) >> 1;
    if (!MoveWindow(HWindow, gauche, haut, largeur, hauteur, FALSE)) {
        auto *erreur = new (std::nothrow) TErreur;
        if (erreur == nullptr) creation_erreur_impossible("new ( TErreur ), dans TBDNM_a_propos::WMInitDialog().");
        std::snprintf(erreur->texte, sizeof erreur->texte, "%s",
                      "MoveWindow() pour la fenêtre \"A Propos\" impossible.");
        erreur->Erreur_systeme(erreur->texte);
    }
}
