// The window of the MID rows: the bytes of the rows made since the last
// writing, and what longer values first put past them, kept in place of the
// file's own bytes, as a value was once written as its characters came and
// then moved back over where it was trimmed or rewritten. A value may so
// leave bytes past the end of its row (until a later row covers them or the
// last row cuts the file). The window is written a row at a time, and at
// once wherever a write reaches a new page of the file, so that a full disk
// is found at the same value and named by the same byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/etat.h"
#include "support/flux.h"

constexpr int64_t FENETRE_MID = 64 * 1024;  // bytes of rows held before they are written

// n bytes that do not overlap, the short ones of the values by fixed copies.
inline void copier_court(char *destination, const char *source, size_t n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(destination, source, 8);
        std::memcpy(destination + n - 8, source + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(destination, source, 4);
        std::memcpy(destination + n - 4, source + n - 4, 4);
    } else if (n < 4) {
        for (size_t k = 0; k < n; ++k) destination[k] = source[k];
    } else if (n <= 32) {
        std::memcpy(destination, source, 16);
        std::memcpy(destination + n - 16, source + n - 16, 16);
    } else {
        copier_octets(destination, source, n);
    }
}

// The MID file from the start of the row being made (debut, where the file
// stands) to the furthest byte the run wrote (haut): the rows made since the
// last writing, then what longer values first put past them. Values go in at
// ici; change ends what differs from the file. The first byte of the run to
// reach a page edge of the file is noted (where the write that brought it
// started, and whether it was a line end), for the file to get it first.
// The window is written to the file by envoyer.
struct t_ombre {
    t_flux *flux = nullptr;  // the MID file
    std::vector<char> octets;
    int64_t debut = 0;
    int64_t ici = 0;
    int64_t haut = 0;
    int64_t change = 0;
    bool passage = false;
    int64_t bord = 0;
    char octet_bord = 0;
    bool ligne_bord = false;
    int64_t sans_bord = 0;  // up to here the window has room and no page edge is reached

    char *a(int64_t position) { return octets.data() + (position - debut); }
    static int64_t bord_de_page(int64_t position) { return (position + t_flux::PAGE - 1) / t_flux::PAGE * t_flux::PAGE; }
    void recadrer() { sans_bord = std::min(bord_de_page(haut), debut + static_cast<int64_t>(octets.size())); }
    // n bytes at ici, which does not move: where the window has room and
    // no page edge is reached, by one short copy; otherwise by poser_au_bord.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    void poser(const char *source, size_t n, bool fin_de_ligne) {
        int64_t fin = ici + static_cast<int64_t>(n);
        if (fin > sans_bord) {
            poser_au_bord(source, n, fin_de_ligne);
            return;
        }
        copier_court(a(ici), source, n);
        if (fin > haut) haut = fin;
        if (fin > change) change = fin;
    }
    // poser where the window must grow or a page edge may be reached: the
    // first byte of the run to reach one is noted.
    void poser_au_bord(const char *source, size_t n, bool fin_de_ligne);
};

// What the window changed goes into the file (the byte that reached a page
// edge first, by the write that once brought it, so that a failure is found
// and named there); the file is left at ici, the window starts there.
void envoyer(t_contexte &e, t_ombre &o);
// After a value or a separator: the window is written when a page edge was
// reached, or when it holds many rows' worth.
inline void envoyer_s_il_faut(t_contexte &e, t_ombre &o) {
    if (o.passage || o.change - o.debut > FENETRE_MID) envoyer(e, o);
}
// The comma between two values, then envoyer_s_il_faut.
inline void poser_un_separateur(t_contexte &e, t_ombre &o) {
    o.poser(",", 1, false);
    o.ici += 1;
    envoyer_s_il_faut(e, o);
}
