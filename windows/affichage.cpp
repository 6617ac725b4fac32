// TAffichage (see affichage.h).
#include "affichage.h"

#include <cstring>
#include <new>


TAffichage::TAffichage(HWND fenetre_principale, HBITMAP bitmap_principal, LONG largeur)
    : fenetre(fenetre_principale), bitmap(bitmap_principal), largeur_bitmap(largeur),
      erreur(new (std::nothrow) TErreur), memoire(nullptr) {
    if (erreur == nullptr) creation_erreur_impossible("new ( TErreur ), dans TAffichage::TAffichage().");
    memoire = new (std::nothrow) TMemoire;
    erreur->Verifier_creation(memoire, "TMemoire", "TAffichage::TAffichage().");
    Effacer();
}

TAffichage::~TAffichage() {
    delete memoire;
    delete erreur;
}

void TAffichage::Effacer() {
    RECT client;
    GetClientRect(fenetre, &client);
    HDC contexte = memoire->Contexte_compatible();
    HGDIOBJ ancien_bitmap = SelectObject(contexte, bitmap);
    HGDIOBJ ancienne_brosse = SelectObject(contexte, GetStockObject(WHITE_BRUSH));
    FillRect(contexte, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(contexte, ancienne_brosse);
    InvalidateRect(fenetre, nullptr, FALSE);
    SelectObject(contexte, ancien_bitmap);
    DeleteDC(contexte);
    UpdateWindow(fenetre);
    y = -6;
}

int16_t TAffichage::Position_x(int16_t nouveau_x) {
    x = nouveau_x;
    return x;
}

int16_t TAffichage::Avancer(int16_t dy) {
    y = static_cast<int16_t>(y + dy);
    return y;
}

int TAffichage::Ecrire(int16_t x_texte, int16_t y_texte, const char *texte) {
    HDC contexte = memoire->Contexte_compatible();
    HGDIOBJ ancien_bitmap = SelectObject(contexte, bitmap);
    int longueur = static_cast<int>(std::strlen(texte));
    TextOutA(contexte, x_texte, y_texte, texte, longueur);
    SIZE taille = {0, 0};
    GetTextExtentPoint32A(contexte, texte, longueur, &taille);
    // The changed rectangle: the text's measured extent, taken to the right
    // edge of the bitmap. Under some font substitutions the glyphs drawn are
    // wider than the measure (accented letters from a linked font), and the
    // part beyond it would stay unseen until the next full repaint.
    RECT change = {x_texte, y_texte, x_texte + taille.cx, y_texte + taille.cy};
    if (largeur_bitmap > change.right) change.right = largeur_bitmap;
    InvalidateRect(fenetre, &change, FALSE);
    SelectObject(contexte, ancien_bitmap);
    DeleteDC(contexte);
    UpdateWindow(fenetre);
    return 0;
}
