// The ring rule of the polygon section, as every conversion reads it: the
// arc entries of a polygon fall into runs at each zero entry, and each run
// of non-zero arc numbers is one ring. Under the closed-arc conversion a
// ring is an object of its own (a Pline, or None when its arcs give no
// point) with its own MID row; in a region it is one part.
#pragma once

#include <cstdint>

struct t_suite_d_anneaux {
    bool e_dans_un_anneau = false;  // the last entry taken was a non-zero arc number

    // Takes the next arc entry; answers whether it opens a ring.
    bool e_ouvre(int64_t arc) {
        bool ouvre = arc != 0 && !e_dans_un_anneau;
        e_dans_un_anneau = arc != 0;
        return ouvre;
    }
};
