// The values of the MID rows: what a value of each item type becomes (blanks
// trimmed, a date yyyymmdd rewritten day/month/year, a text holding a comma
// or a double quote enclosed in double quotes, each double quote doubled),
// put into the window of the rows as the file once got it: the usual
// rewritings (a date of eight digits, a text put between double quotes) at
// once as the writing of their characters and their rewriting left them,
// the others through the character-at-a-time steps (t_valeur).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ecriture/ombre_mid.h"

constexpr unsigned char TYPE_DATE = 1;
constexpr unsigned char TYPE_CARACTERES = 2;

// One value of a MID row as it was once written into the file, for the
// values that are rewritten (dates, values enclosed in quotes, values with
// a NUL) and for a value cut by a fault: what stands from the value's start
// (texte: taille bytes, ici the writing position) and, in order, the bytes
// that first reached each place past the start. Both are one until a move
// back rewrites the value (retoucher); the bytes first written are then
// kept apart.
struct t_valeur {
    std::vector<char> texte;
    std::vector<char> premiers;
    size_t taille = 0;
    size_t ici = 0;
    bool retouche = false;

    // A value of at most `largeur` characters read (each may be doubled)
    // finds room without growing.
    void commencer(int largeur) {
        size_t place = 2 * static_cast<size_t>(largeur > 0 ? largeur : 0) + 32;
        if (texte.size() < place) texte.resize(place);
        taille = ici = 0;
        retouche = false;
    }
    void ecrire(char c) {
        if (c == '\0') return;  // an empty text: nothing is written
        if (ici == taille) {
            if (taille == texte.size()) grandir();
            if (retouche) premiers[taille] = c;
            ++taille;
        }
        texte[ici++] = c;
    }
    void ecrire(const char *t) {
        for (; *t != '\0'; ++t) ecrire(*t);
    }
    void grandir() {
        texte.resize(2 * texte.size() + 32);
        if (retouche) premiers.resize(texte.size());
    }
    // Before a move back: the bytes written so far are kept as first written.
    void retoucher() {
        if (retouche) return;
        if (premiers.size() < texte.size()) premiers.resize(texte.size());
        std::memcpy(premiers.data(), texte.data(), taille);
        retouche = true;
    }
    const char *octets_premiers() const { return retouche ? premiers.data() : texte.data(); }
    // The n characters of an item as they were written one by one: from the
    // first that is not a blank, a double quote doubled, a NUL as nothing.
    // Answers where the value ends without its closing blanks; special is
    // set by a comma or a double quote.
    size_t remplir(const char *brut, int n, bool &special) {
        size_t fin = 0;
        bool non_blanc = false;
        for (int k = 0; k < n; ++k) {
            char c = brut[k];
            if (c != ' ') {
                non_blanc = true;
                if (c == ',' || c == '"') special = true;
            }
            if (non_blanc) {
                ecrire(c);
                if (c == '"') ecrire('"');
            }
            if (c != ' ') fin = ici;
        }
        return fin;
    }
};

// A value of an item of the type, its largeur characters at brut (from
// which lisibles bytes may be read), into the window o as it was written,
// and where it stood once trimmed or rewritten (v is reused from value to
// value). A value enclosed in double quotes adds one to guillemets.
void poser_la_valeur(t_ombre &o, t_valeur &v, int64_t &guillemets, const char *brut, size_t lisibles,
                     unsigned char type, int largeur);
