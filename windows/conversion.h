// One conversion in the Windows program: the chosen file and the chosen
// options handed to the core as a console command line, whose running
// dialogue becomes lines on the window and whose messages become message
// boxes.
#pragma once

#include <windows.h>

#include <string>

#include "../core/support/sortie.h"
#include "affichage.h"
#include "choix.h"
#include "erreur.h"

class TMa_classe : public t_sortie {
public:
    // The lines go to the bitmap of that width shown in the window; erreur
    // (the window's own, not owned) reports a failed creation.
    TMa_classe(HWND fenetre, HBITMAP bitmap, LONG largeur_bitmap, TErreur &erreur);
    ~TMa_classe() override;
    TMa_classe(const TMa_classe &) = delete;
    TMa_classe &operator=(const TMa_classe &) = delete;

    // Converts the file (its name in UTF-8, as the core takes every name)
    // with those choices, or only analyses it; returns after a normal end.
    // The clean exit ends the program with status 1.
    void Convertir(const std::string &nom, const t_options &choix, bool e_analyse_seule);

    // What the core shows, in its Windows forms.
    bool texte(const char *texte) override;
    bool message(t_genre genre, const char *cadre_rempli, const char *texte) override;
    bool legende(const char *console, const char *fenetre, int decalage) override;
    // The window shows no running value and no count: its phases end with
    // their "100 %" line.
    bool pourcentage(int, bool) override { return true; }
    bool compte(t_rang_de_compte, const char *, int64_t) override { return true; }
    bool ligne_de_rapport(const char *texte) override;
    void fin_de_phase() override;
    bool e_etat_affiche() const override { return false; }
    bool e_arret_possible() const override { return false; }
    bool question(const char *texte) override;
    bool e_anniversaire_permis() const override { return false; }
    void pause(int secondes) override;
    int i_colonnes(const char *texte) const override;
    void vider() override {}

private:
    // A new line of the window: 16 pixels below the last, at x = 10.
    void nouvelle_ligne(const char *utf8);

    TAffichage *affichage;  // owned
};
