// The reader of records laid out in lines of 80 columns (the INFO part of
// an E00 file): a record is read a piece of line at a time, the wrap at
// column 80 undone, the columns that a short line lacks given as blanks. A
// piece that lies whole in the input's page, with its line end, is given in
// place; any other is read by the line reader. What a record holds is the
// reader's caller's: it takes the pieces through a receiver.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "support/etat.h"
#include "support/flux.h"

constexpr int LARGEUR_LIGNE_E00 = 80;

// At most n characters of the line into morceau (n up to its column 80,
// morceau of n + 3 bytes at least), fewer when the line ends first (its end
// read: fin_de_ligne) or the file does. Answers the characters read; a NUL
// among them is one of them.
int i_lire_un_morceau(t_flux *flux, char *morceau, int n, bool &fin_de_ligne);
// The number of characters before the blanks that end the n at ligne.
inline size_t l_sans_blancs_finals(const char *ligne, size_t n) {
    while (n > 0 && ligne[n - 1] == ' ') --n;
    return n;
}
// Refuses the line just read from flux, which held text past column 80, as
// it stands on disk (cut as every message is).
[[noreturn]] void refuser_texte_apres_la_colonne_80(t_contexte &e, t_flux *flux);

// Where the reading of a record stands: the column of the layout the next
// character belongs to, and whether the line is still to be read (false
// once it ended early: blanks stand for the rest of its columns).
//
// The receiver R gives:
//   void donner(const char *c, int n, size_t lisibles): n characters of the
//       record, from c (lisibles bytes may be read from it), or n blanks
//       when c is nullptr;
//   void ligne_finie(): the line ended before the piece did, before its
//       blanks are given;
//   [[noreturn]] void faute(bool fin_de_fichier): the file ended inside
//       the record, or (false) a line end came after text past column 80.
struct t_lecteur_de_colonnes {
    t_flux *flux = nullptr;
    int colonne = 0;
    bool lire = true;
    char morceau[LARGEUR_LIGNE_E00 + 4] = {};

    // The record's `reste` characters from the position, through r.
    template <class R> void lire_colonnes(int64_t reste, R &r);

private:
    template <class R> bool e_lire_en_place(int n, R &r);
    template <class R> void lire_apres_la_colonne_80(R &r);
};

// The piece of n columns from the line in place, when the input's page holds
// it with its end (no fault can then arise in it): what the line reader
// would give, the line end taken as soon as only blanks stand before it.
// Answers false, nothing read, otherwise.
template <class R> bool t_lecteur_de_colonnes::e_lire_en_place(int n, R &r) {
    t_flux::t_vue_e00 vue{};
    if (!flux->voir_ligne_e00(static_cast<size_t>(colonne), vue)) return false;
    size_t texte = l_sans_blancs_finals(vue.octets, vue.longueur);
    auto lus = static_cast<int>(std::min(texte, static_cast<size_t>(n)));
    r.donner(vue.octets, lus, vue.lisibles);
    if (texte > static_cast<size_t>(n)) {
        flux->avancer(static_cast<size_t>(n));  // the record goes on in the line
    } else {
        r.ligne_finie();
        flux->prendre_ligne_e00(vue.longueur, vue.fin);
        r.donner(nullptr, n - lus, 0);
        lire = false;
    }
    colonne += n;
    if (colonne == LARGEUR_LIGNE_E00) {
        lire = true;
        colonne = 0;
    }
    return true;
}

// The character after column 80 of a line read to its end: its line end
// (anything else is passed over), where the line's length is tested.
template <class R> void t_lecteur_de_colonnes::lire_apres_la_colonne_80(R &r) {
    int c = flux->lire_caractere();
    if (c < 0) r.faute(true);
    if (c == '\n' && flux->e_texte_apres_colonne_80()) r.faute(false);
}

template <class R> void t_lecteur_de_colonnes::lire_colonnes(int64_t reste, R &r) {
    while (reste > 0) {
        int n = static_cast<int>(std::min<int64_t>(reste, LARGEUR_LIGNE_E00 - colonne));
        if (lire && e_lire_en_place(n, r)) {
            reste -= n;
            continue;
        }
        int lus = 0;
        if (lire) {
            bool fin_de_ligne = false;
            lus = i_lire_un_morceau(flux, morceau, n, fin_de_ligne);
            r.donner(morceau, lus, sizeof morceau);
            if (fin_de_ligne || lus < n) r.ligne_finie();
            if (lus < n && !fin_de_ligne) r.faute(true);
            if (fin_de_ligne && flux->e_texte_apres_colonne_80()) r.faute(false);
            lire = !fin_de_ligne;
        }
        r.donner(nullptr, n - lus, 0);
        colonne += n;
        reste -= n;
        if (colonne == LARGEUR_LIGNE_E00) {
            if (lire) lire_apres_la_colonne_80(r);
            lire = true;
            colonne = 0;
        }
    }
}

// Reads nombre values of largeur characters each from the record that
// starts at the stream's position (the start of a line); each value goes
// with its zero into textes, largeur + 1 bytes apart. The end of the file
// is refused ("fin de fichier atteinte"), and so is text past column 80.
void lire_valeurs_d_enregistrement(t_contexte &e, t_flux *flux, int largeur, int nombre, char *textes);
