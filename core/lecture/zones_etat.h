// The table of the state plane zones (core/lecture/zones_etat.cpp, written
// by scripts/zones_etat.py from the EPSG definitions): what a PRJ section's
// "Projection STATEPLANE" and "Fipszone" name, on NAD27 or NAD83.
#pragma once

#include <cstddef>

// The projection of a zone as the CoordSys clause says it; the zones whose
// projection it cannot say (the oblique ones) are kept, so that the remark
// names them.
enum t_genre_zone { ZONE_TRANSVERSE, ZONE_LAMBERT, ZONE_SANS_FORME };

struct t_zone_etat {
    int fips;      // the FIPS zone code (0101 is 101)
    int datum;     // 27: NAD27, 83: NAD83
    t_genre_zone genre;
    // In the clause's order: Transverse Mercator: central meridian, origin
    // latitude, scale factor; Lambert: central meridian, origin latitude,
    // the two standard parallels. Degrees.
    double parametres[4];
    double abscisse, ordonnee;  // false easting and northing
    bool e_pieds;  // they are in US survey feet (else metres)
};

extern const t_zone_etat ZONES_ETAT[];
extern const size_t NB_ZONES_ETAT;
