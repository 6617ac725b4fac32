// The console form of what a conversion shows: texts written as they come,
// the running values put in place by cursor addressing on a terminal. When
// the output is no terminal (a pipe, a log file) no control sequence is
// written: the rows are kept until no running value can change them any more,
// so the log reads like the terminal's final screen.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "../core/support/pages_de_code.h"
#include "../core/support/sortie.h"
#include "terminal.h"

class t_sortie_console : public t_sortie {
public:
    t_sortie_console(t_terminal *terminal, t_page_de_code page);
    ~t_sortie_console() override;

    bool texte(const char *texte) override;
    bool message(t_genre genre, const char *cadre_rempli, const char *texte) override;
    bool legende(const char *console, const char *fenetre, int decalage) override;
    bool pourcentage(int valeur, bool toujours) override;
    bool compte(t_rang_de_compte rang, const char *legende, int64_t valeur) override;
    bool ligne_de_rapport(const char *texte) override;
    void fin_de_phase() override {}
    bool e_etat_affiche() const override { return true; }
    bool e_arret_possible() const override { return true; }
    bool question(const char *texte) override;
    bool e_anniversaire_permis() const override { return true; }
    void pause(int secondes) override;
    int i_colonnes(const char *texte) const override;
    void vider() override;
    // Whether a write to the screen failed.
    bool e_defaut() const { return defaut_; }
    // Ends the program's output on a line of its own.
    void terminer();

private:
    // Cursor addressing (1-based column and row).
    bool aller_a(int colonne, int ligne);
    bool e_compte_en_place(int ligne, const char *chiffres);
    bool envoyer(bool tout);
    void poser(char32_t c);
    void poser_ascii(const char *texte);
    void garder_peu_de_lignes();
    long l_derniere_ligne_ecrite() const;
    std::string rang_avant(bool garder);

    std::unique_ptr<t_terminal> terminal_;
    t_page_de_code page_;
    bool curseur_mobile_;
    int largeur_;
    // The screen as the user sees it (pipe form): rows from premiere_ on.
    std::deque<std::u32string> lignes_;
    long premiere_ = 1;
    size_t deja_ecrit_ = 0;  // cells of the first row already written out
    long ligne_ = 1;
    int colonne_ = 1;
    std::string en_attente_;  // terminal form: bytes not yet written
    std::chrono::steady_clock::time_point dernier_envoi_;
    bool defaut_ = false;
    // The running display of the open phase: where its value stands (its
    // caption's last row, the count rows below it), the value shown there,
    // and whether the legend of the open objects is written.
    int colonne_valeur_ = 42;
    long ligne_valeur_ = 1;
    int valeur_montree_ = -1;
    bool legende_ouverts_ecrite_ = false;
};
