// The About box (see a_propos.h).
#include "a_propos.h"

#include <cstdio>
#include <new>

#include "erreur.h"

namespace {

// The rectangle of a child window in the client coordinates of its dialog.
RECT rectangle_dans(HWND dialogue, HWND controle) {
    RECT r;
    GetWindowRect(controle, &r);
    MapWindowPoints(nullptr, dialogue, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

// The size a static text needs, measured as the control draws it (word
// wrapping at the given width) with the dialog's font.
SIZE taille_du_texte(HDC contexte, const char *texte, int largeur) {
    RECT r = {0, 0, largeur, 0};
    DrawTextA(contexte, texte, -1, &r, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

void TBDNM_a_propos::textes_entiers() {
    HDC contexte = GetDC(HWindow);
    if (contexte == nullptr) return;
    HGDIOBJ ancienne = SelectObject(contexte, reinterpret_cast<HGDIOBJ>(SendMessageA(HWindow, WM_GETFONT, 0, 0)));
    RECT marge = {0, 0, 4, 4};
    MapDialogRect(HWindow, &marge);
    RECT client;
    GetClientRect(HWindow, &client);
    LONG droite = client.right, bas = client.bottom;
    for (HWND c = GetWindow(HWindow, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        char classe[16] = {};
        char texte[512] = {};
        GetClassNameA(c, classe, sizeof classe);
        if (lstrcmpiA(classe, "Static") != 0 || GetWindowTextA(c, texte, sizeof texte) <= 0) continue;
        RECT r = rectangle_dans(HWindow, c);
        LONG largeur = r.right - r.left, hauteur = r.bottom - r.top;
        SIZE sur_une_ligne = taille_du_texte(contexte, texte, 1 << 20);
        SIZE a_sa_largeur = taille_du_texte(contexte, texte, largeur);
        if (a_sa_largeur.cy <= hauteur && a_sa_largeur.cx <= largeur) continue;
        // A one-line control widens to its line; a wrapping block grows down
        // (and widens to a word longer than its width).
        if (hauteur < 2 * sur_une_ligne.cy) {
            largeur = sur_une_ligne.cx;
        } else {
            hauteur = a_sa_largeur.cy;
            if (a_sa_largeur.cx > largeur) largeur = a_sa_largeur.cx;
        }
        SetWindowPos(c, nullptr, 0, 0, largeur, hauteur, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (r.left + largeur + marge.right > droite) droite = r.left + largeur + marge.right;
        if (r.top + hauteur + marge.bottom > bas) bas = r.top + hauteur + marge.bottom;
    }
    SelectObject(contexte, ancienne);
    ReleaseDC(HWindow, contexte);
    if (droite == client.right && bas == client.bottom) return;
    RECT boite;
    GetWindowRect(HWindow, &boite);
    SetWindowPos(HWindow, nullptr, 0, 0, boite.right - boite.left + droite - client.right,
                 boite.bottom - boite.top + bas - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TBDNM_a_propos::WMInitDialog() {
    textes_entiers();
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
