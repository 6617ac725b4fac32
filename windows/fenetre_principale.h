// The application object and the main window: the menu, the white backing
// bitmap on which the conversions draw their lines, the file dialog, the
// files dropped from Explorer and those named on the command line, the
// conversion choices of the Options menu.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "choix.h"
#include "erreur.h"
#include "fenetrage.h"
#include "identifiants.h"

class TFenPrinc;

class TAppli : public t_application {
public:
    // depart: what the command line asked for (files converted once the
    // window is shown, the choices the menu starts with).
    TAppli(const char *nom, HINSTANCE instance, int montrer, const t_depart &depart);

protected:
    void InitMainWindow() override;
    void Demarrer() override;

private:
    t_depart depart_;
    TFenPrinc *principale_ = nullptr;  // not owned: the main window
};

class TFenPrinc : public t_fenetre_cadre {
public:
    // choix: what the Options menu starts with.
    TFenPrinc(const char *titre, const t_options &choix);
    ~TFenPrinc() override;

    void Creer_bitmap();
    void Menu_Ouvrir();
    void Menu_Analyser();
    void Menu_Quitter();
    void Menu_Info();
    // The files named on the command line, each converted (or analysed) in
    // turn as dropped files are.
    void Fichiers_au_depart(const std::vector<std::string> &fichiers, bool e_analyse_seule);

    TErreur *erreur = nullptr;    // owned
    TMemoire *memoire = nullptr;  // owned
    char nom_fichier[82] = {};
    HBITMAP bitmap = nullptr;  // owned: the backing bitmap, deleted with the window
    BITMAP infos_bitmap = {};

protected:
    void creee() override { montrer_les_choix(); }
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
    // The file dialog on "*.E00"; whether a file was chosen (in nom_fichier).
    bool choisir_un_fichier(const char *lieu);
    // Converts (or analyses) the file named in nom, in UTF-8 (lieu: the
    // place named by a failed creation).
    void convertir(const std::string &nom, bool e_analyse_seule, const char *lieu);
    // The Options menu's marks, from choix_.
    void montrer_les_choix();
    // An item of the Options menu chosen: the choice changed, shown, saved.
    void changer_de_choix(int identifiant);
    bool conversion_en_cours_ = false;
    t_options choix_;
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
