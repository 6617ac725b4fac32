// TMa_classe (see conversion.h).
#include "conversion.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "../core/conduite/phases.h"
#include "../core/support/pages_de_code.h"

TMa_classe::TMa_classe(HWND fenetre, HBITMAP bitmap, LONG largeur_bitmap, TErreur &erreur)
    : affichage(new (std::nothrow) TAffichage(fenetre, bitmap, largeur_bitmap)) {
    erreur.Verifier_creation(affichage, "TAffichage", "TMa_classe::TMa_classe().");
}

TMa_classe::~TMa_classe() { delete affichage; }

void TMa_classe::Convertir(const std::string &nom, const t_options &choix, bool e_analyse_seule) {
    // Every run starts from a fresh state, whatever an earlier run left.
    t_etat etat;
    etat.sortie = this;
    etat.jeu_remplacement = JEU_CP1252;
    // The command line the console would be given: the name itself, then
    // the options (the core may rewrite their letters in place).
    char programme[] = "Nom du programme";
    std::string nom_utf8 = nom;
    std::vector<std::string> options = arguments_du_choix(choix, e_analyse_seule);
    std::vector<char *> arguments = {programme, &nom_utf8[0]};
    for (std::string &option : options) arguments.push_back(&option[0]);
    arguments.push_back(nullptr);
    int statut = executer_conversion(etat, static_cast<int>(arguments.size() - 1), arguments.data()).statut;
    // The clean exit has closed and removed what the run had opened: the
    // program ends there.
    if (statut != 0) std::exit(statut);
}

void TMa_classe::nouvelle_ligne(const char *utf8) {
    int16_t y = affichage->Avancer(16);
    int16_t x = affichage->Position_x(10);
    affichage->Ecrire(x, y, ansi(utf8).c_str());
}

bool TMa_classe::texte(const char *) { return true; }

bool TMa_classe::message(t_genre genre, const char *, const char *texte_nu) {
    char cadre[TAILLE_MESSAGE];
    const char *titre = nullptr;
    const char *montre = texte_nu;
    switch (genre) {
    case t_genre::REMARQUE:
        std::snprintf(cadre, sizeof cadre, "\r\n Remarque : %s\r\n", texte_nu);
        titre = "Remarque";
        montre = cadre;
        break;
    case t_genre::AVERTISSEMENT:
        std::snprintf(cadre, sizeof cadre, "\r\n Attention : %s\r\n", texte_nu);
        titre = "Avertissement";
        montre = cadre;
        break;
    case t_genre::ERREUR_SYSTEME: titre = "Erreur système"; break;
    case t_genre::ERREUR_TRAITEMENT: titre = "Erreur de traitement"; break;
    }
    // No owner, OK only, no icon, not task-modal.
    MessageBoxA(nullptr, ansi(montre).c_str(), ansi(titre).c_str(), MB_OK);
    return true;
}

bool TMa_classe::legende(const char *, const char *texte_fenetre, int) {
    nouvelle_ligne(texte_fenetre);
    return true;
}

bool TMa_classe::ligne_de_rapport(const char *texte_ligne) {
    nouvelle_ligne(texte_ligne);
    return true;
}

void TMa_classe::fin_de_phase() { nouvelle_ligne("         100 %"); }

bool TMa_classe::question(const char *) { return true; }

void TMa_classe::pause(int) {}

// Names reach the core in UTF-8: a character is one column.
int TMa_classe::i_colonnes(const char *texte_nom) const {
    return i_nb_caracteres_utf8(texte_nom, std::strlen(texte_nom));
}
