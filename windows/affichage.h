// The display surface of a conversion: its lines drawn one below the other
// on the main window's backing bitmap, shown at once. It knows the window
// only by its handle, and the bitmap by its handle and its width.
#pragma once

#include <windows.h>

#include <cstdint>

#include "erreur.h"

class TAffichage {
public:
    // fenetre: the window the bitmap is shown in; largeur_bitmap: the
    // bitmap's width in pixels.
    TAffichage(HWND fenetre, HBITMAP bitmap, LONG largeur_bitmap);
    ~TAffichage();
    TAffichage(const TAffichage &) = delete;
    TAffichage &operator=(const TAffichage &) = delete;

    // Whitens the bitmap under the client area, shows it, back to the top.
    void Effacer();
    int16_t Position_x(int16_t nouveau_x);
    int16_t Avancer(int16_t dy);
    // Draws the text (code page 1252) at (x, y) and shows it at once.
    int Ecrire(int16_t x_texte, int16_t y_texte, const char *texte);

private:
    HWND fenetre;        // not owned: the main window, which outlives the display
    HBITMAP bitmap;      // not owned: the main window's backing bitmap
    LONG largeur_bitmap;
    TErreur *erreur;     // owned
    TMemoire *memoire;   // owned
    int16_t x = 0;
    int16_t y = 0;
};
