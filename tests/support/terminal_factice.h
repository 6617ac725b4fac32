// A terminal for in-process tests: keeps what the program writes, answers
// keys from a prepared list (then the end of the input), and can pose as a
// real terminal to record the cursor moves as readable marks.
#pragma once

#include <deque>
#include <string>

#include "../../console/terminal.h"

class t_terminal_factice : public t_terminal {
public:
    explicit t_terminal_factice(bool curseur_mobile = false, std::string touches = "")
        : curseur_mobile_(curseur_mobile), touches_(touches.begin(), touches.end()) {}

    bool e_curseur_mobile() const override { return curseur_mobile_; }
    int i_largeur() const override { return curseur_mobile_ ? 80 : 0; }
    bool ecrire(const std::string &octets) override {
        if (echouer_) return false;
        *ecrit_ += octets;
        return true;
    }
    bool deplacer(int lignes, int colonne) override {
        *ecrit_ += "<" + std::to_string(lignes) + "," + std::to_string(colonne) + ">";
        return true;
    }
    int lire_touche() override {
        if (touches_.empty()) return -1;
        int c = static_cast<unsigned char>(touches_.front());
        touches_.pop_front();
        return c;
    }

    t_page_de_code page_de_code() const override { return t_page_de_code::UTF8; }

    // Keys typed on a keyboard unless told they come from a pipe.
    bool e_clavier() const override { return clavier_; }
    void venir_d_un_tube() { clavier_ = false; }

    // Where the written bytes go (owned by the test, which outlives the
    // console output that owns this terminal).
    void rediriger(std::string *cible) { ecrit_ = cible; }
    void faire_echouer() { echouer_ = true; }

private:
    bool curseur_mobile_;
    std::deque<char> touches_;
    std::string interne_;
    std::string *ecrit_ = &interne_;
    bool echouer_ = false;
    bool clavier_ = true;
};
