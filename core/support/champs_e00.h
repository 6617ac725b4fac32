// The walk in place of the fields of n characters that follow one another
// on E00 lines (a member of t_flux, defined here for the reader that takes
// fields by the million: the arc points of the work files), and its step
// that takes a line of two fields at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "support/flux.h"

// The line end right after the two fields of n characters at champs (both
// bytes after them may be read): its bytes (1 for a LF, 2 for CR LF), 0 for
// anything else. Blanks that start the second field are text then: it
// holds no line end and does not end with a blank.
inline size_t i_fin_apres_deux_champs(const char *champs, size_t n) {
    char c = champs[2 * n];
    if (c == '\n') return 1;
    return c == '\r' && champs[2 * n + 1] == '\n' ? 2 : 0;
}

// Each field that voir_champ_e00(n, lisibles) would give goes to prendre,
// which answers whether it takes it; a field taken is passed, then its line
// end as prendre_fin_de_ligne takes it. Where the next 2 n characters
// are all that is left of their line before its end (LF or CR LF), in the
// page and before column 80, they go at once to prendre_deux (n + lisibles
// bytes may be read from the pointer), which must refuse them unless both
// halves are fields voir_champ_e00 would give (no CR or LF in either, no
// blank at the end of either): taking them, it answers true and does what
// prendre would have done with each; refusing them, it changes nothing,
// and the first goes to prendre. Two fields taken at once and their line
// end are passed as they would have been one by one. The walk
// keeps the stream's figures in hand and stops at the first field not given
// or not taken, or at a line end of another form. Answers the fields taken.
template <class F, class G>
int64_t t_flux::parcourir_champs_e00(size_t n, size_t lisibles, int64_t nombre, F &&prendre, G &&prendre_deux) {
    auto k = static_cast<int64_t>(n);
    if (!e00_ || fin_ || n == 0 || buf_ == nullptr || pos_ < base_) return 0;
    const int64_t fin_page = base_ + long_;
    const int64_t fin_lisible = base_ + page_ - static_cast<int64_t>(lisibles);
    int64_t pos = pos_, limite = limite_, blancs = blancs_, debut_ligne = debut_ligne_;
    int64_t pris = 0;
    bool autre_fin = false, une_fin = false, dernier_lf_seul = false;
    int64_t debut_ligne_lue = debut_ligne_lue_;
    auto ligne_finie = [&](bool lf_seul) {
        debut_ligne_lue = debut_ligne;
        debut_ligne = pos;
        limite = pos + 80;
        blancs = pos;
        une_fin = true;
        dernier_lf_seul = lf_seul;
    };
    // Lines of two fields go at once while both, and the two bytes after
    // them, stand in the page, the first before fin_lisible.
    const int64_t borne_des_paires = std::min(fin_page - 2 * k - 2, fin_lisible - k);
    for (;;) {
        while (nombre - pris >= 2 && pos <= borne_des_paires && pos + 2 * k < limite) {
            const char *champs = buf_ + (pos - base_);
            size_t fin = i_fin_apres_deux_champs(champs, n);
            if (fin == 0 || !prendre_deux(champs)) break;
            pos += 2 * k + static_cast<int64_t>(fin);
            pris += 2;
            ligne_finie(fin == 1);
        }
        if (!(pris < nombre && pos + k <= fin_page && pos + k <= limite && pos <= fin_lisible)) break;
        const char *champ = buf_ + (pos - base_);
        if (champ[n - 1] == ' ' || e_fin_de_ligne_dans(champ, n) || !prendre(champ)) break;
        pos += k;
        ++pris;
        // The line end after it, or a blank before text, or neither.
        char c = pos < fin_page && pos < limite ? buf_[pos - base_] : '\n';
        if (pos >= fin_page || pos >= limite) {
            autre_fin = true;
        } else if (c == '\n') {
            ++pos;
            ligne_finie(true);
        } else if (c == '\r' && pos + 1 < fin_page && buf_[pos + 1 - base_] == '\n') {
            pos += 2;
            ligne_finie(false);
        } else if (c == ' ' && pos >= blancs) {
            char suivant = pos + 1 < fin_page && pos + 1 < limite ? buf_[pos + 1 - base_] : ' ';
            if (suivant == ' ' || suivant == '\r' || suivant == '\n') {
                autre_fin = true;
            } else {
                blancs = pos + 1;
            }
        } else if (c == '\r') {
            autre_fin = true;
        }
        if (autre_fin) break;
    }
    pos_ = pos;
    limite_ = limite;
    blancs_ = blancs;
    debut_ligne_ = debut_ligne;
    debut_ligne_lue_ = debut_ligne_lue;
    if (une_fin) {
        lf_seul_ = dernier_lf_seul;
        apres_80_ = false;
        if (pos_ == fin_fenetre_) passer_a_la_ligne_suivante();
    }
    if (autre_fin) prendre_fin_de_ligne();  // the steps of the line reader
    return pris;
}
