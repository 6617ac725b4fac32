// The arcs of the polygons read ahead, on threads of their own, in the
// order the polygon writer takes them (2 to 4 of them, as the processors
// allow, sharing 2 MiB of pieces): each reader follows the polygon
// section of the input with a stream of its own, finds each arc of its share
// of the numbers in the index file (read once, checked record by record, held
// in a compact form) and copies the arc's records out of the coordinates
// file, through pieces of its own (support/morceaux: an arc's second polygon
// finds it there), into a bounded queue (support/file_d_avance). The writer
// takes an arc from a queue only when it is the very entry it reads (same
// rank, same signed number); else it takes the ranks from the index held
// here and reads the records itself, as it does without readers. What is
// handed over is the bytes of the work files, which nothing writes while the
// MIF is written: a read that fails or finds anything but whole records
// hands nothing over, and the writer meets the fault, if it lasts, in its
// own read. Nothing of these threads ever raises: their faults are their
// own, and the destructor stops and joins them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ecriture/lignes_points.h"
#include "support/etat.h"
#include "support/file_d_avance.h"

class t_arcs_en_avance {
public:
    // The bounds of the queues and the readers (the tests change them).
    struct t_reglages {
        int64_t capacite = 256 * 1024;   // bytes of records each queue holds at once
        int32_t nb_articles = 2048;      // arcs each queue holds at once
        // Readers, each with the arcs of its share of the numbers: 2 to 4,
        // one processor left to the writer where there are enough.
        int nb_lecteurs = i_lecteurs_par_defaut();
        // Room of each reader's pieces of the coordinates file: 2 MiB
        // shared among them.
        int64_t pieces = 2 * 1024 * 1024 / (nb_lecteurs > 0 ? nb_lecteurs : 1);
        int64_t marge = 2;               // entries left to the writer ahead of its own
        bool toujours = false;           // start at once, not when the reads go all over
        // For the tests: the readers put each arc this many ranks further
        // (handed over out of order); their reads of the coordinates file
        // fail after this many (-1: never).
        int64_t decalage = 0;
        int64_t lectures_permises = -1;
        // For the tests: the writer waits until its entry's reader has
        // dealt with it (with a marge that leaves it nothing, every entry
        // of the readers is then handed over).
        bool attendre = false;
    };
    static int i_lecteurs_par_defaut();
    t_arcs_en_avance();
    explicit t_arcs_en_avance(const t_reglages &reglages);
    ~t_arcs_en_avance();
    t_arcs_en_avance(const t_arcs_en_avance &) = delete;
    t_arcs_en_avance &operator=(const t_arcs_en_avance &) = delete;

    // The writer's next arc entry of the polygon section (the universe
    // polygon's aside, zeros included): its rank, from 0.
    int64_t l_entree_suivante() { return ++rang_; }
    // Where the next polygon's header starts in the input: the readers
    // start there, not at the section's start.
    void debut_de_polygone(int64_t position) {
        position_polygone_ = position;
        rang_polygone_ = rang_ + 1;
    }
    // Starts the readers once, when they may pay: the coordinates file is
    // read in pieces (arcs from all over it), single-precision records, an
    // uncompressed input, a platform where two threads may read one file.
    // Nothing happens when they cannot start.
    void lancer_si_utile(t_session &e, const t_couverture &cv);
    // The arc of that entry (rank and signed number as the writer read
    // them), when a reader handed it over: the index values and, unless
    // nullptr, the records; valid until the next call.
    bool e_donne(int64_t rang, int64_t arc, t_arc_donne &donne);
    // Stops the readers and waits for their end (idempotent).
    void arreter();

    // What the readers need of the run, copied at their start.
    struct t_lieux {
        std::string entree;        // the input's name
        int64_t debut_pal = 0;     // where the polygon section starts
        int64_t depart = -1;       // where the readers start: a polygon header (-1: the section's start)
        int64_t rang_depart = 0;   // the rank of that polygon's first entry
        bool polygones_en_double = false;
        int64_t nb_arcs = 0;
        int fd_arcs = -1;          // the work files, read at their offsets
        int fd_index = -1;
        int64_t tete_arcs = 0;     // their heads' bytes
        int64_t tete_index = 0;
        int64_t taille_index = 0;
    };
    // For the tests: starts the readers on these places, whatever the
    // pieces; false when they could not start.
    bool e_lancer(const t_lieux &lieux);
    // For the tests, once stopped: whether readers ran; the most bytes and
    // arcs one queue held at once; the arcs given to the writer; the
    // records the readers read from the file and copied from a queue.
    bool e_lance() const { return lance_; }
    int64_t l_octets_au_plus() const;
    int64_t l_articles_au_plus() const;
    int64_t l_donnes() const { return donnes_; }
    int64_t l_lus() const;
    int64_t l_copies() const;

    struct t_index;
    struct t_lecteur;

    // For the tests only, never called by the programs: the bounds every
    // writer's readers take from this call on (nullptr: the usual ones),
    // and what the last readers did, as their writer left them.
    struct t_bilan {
        bool lance = false;
        int64_t donnes = 0, lus = 0, copies = 0, octets_au_plus = 0, articles_au_plus = 0;
    };
    static void fixer_reglages_pour_essais(const t_reglages *reglages);
    static t_bilan bilan_pour_essais();

private:
    bool e_lire_l_index();

    t_reglages reglages_;
    t_lieux lieux_;
    int64_t rang_ = -1;
    int64_t position_polygone_ = -1;
    int64_t rang_polygone_ = 0;
    bool essaye_ = false;
    bool lance_ = false;
    int64_t donnes_ = 0;
    int nb_parts_ = 0;  // the readers the writer asks (0: none)
    std::unique_ptr<t_index> index_;  // read before the readers start, then only read
    std::vector<std::unique_ptr<t_lecteur>> lecteurs_;
};
