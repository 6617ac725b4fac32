// The application object and the main window: the menu, the white backing
// bitmap on which the conversions draw their lines, the file dialog, the
// files dropped from Explorer.
#pragma once

#include <windows.h>

#include "erreur.h"
#include "fenetrage.h"

// Menu identifiers (kerdwin.rc).
constexpr int CM_OUVRIR = 101;
constexpr int CM_QUITTER = 102;
constexpr int CM_A_PROPOS = 201;

class TAppli : public t_application {
public:
    using t_application::t_application;

protected:
    void InitMainWindow() override;
};

class TFenPrinc : public t_fenetre_cadre {
public:
    explicit TFenPrinc(const char *titre);
    ~TFenPrinc() override;

    void Creer_bitmap();
    void Menu_Ouvrir();
    void Menu_Quitter();
    void Menu_Info();

    TErreur *erreur = nullptr;    // owned
    TMemoire *memoire = nullptr;  // owned
    char nom_fichier[82] = {};
    HBITMAP bitmap = nullptr;  // owned: the backing bitmap, deleted with the window
    BITMAP infos_bitmap = {};

protected:
    void commande(int identifiant) override;
    void Paint(HDC contexte, PAINTSTRUCT &infos) override;
    bool e_peut_fermer() override { return !conversion_en_cours_; }
    // Each dropped file converted as if chosen in the file dialog, one after
    // the other; refused during a run and while a dialog of the window is up.
    void fichiers_deposes(HDROP depot) override;

private:
    // One conversion at a time: while one runs, the commands are greyed and
    // refused, and the window does not close.
    void pendant_la_conversion(bool en_cours);
    // Converts the file named in nom_fichier (lieu: the place named by a
    // failed creation).
    void convertir_nom_fichier(const char *lieu);
    bool conversion_en_cours_ = false;
};

// Destroys a window, reporting a refusal as a system error.
class TFenetre {
public:
    TFenetre();
    ~TFenetre();
    TFenetre(const TFenetre &) = delete;
    TFenetre &operator=(const TFenetre &) = delete;
    void Detruire(HWND fenetre, const char *nom);

private:
    TErreur *erreur;  // owned
};
