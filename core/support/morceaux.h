// The pieces of a file read all over: a cache of many small read-only
// pieces, for a stream whose whole pages would not be used again (the work
// files read arc by arc when the arcs come from all over them). A piece is
// a run of blocks (a 8192nd of the room, 64 bytes at least) read at once, kept side by side in memory,
// so that the reader sees it as one page; the oldest pieces make room for
// the new ones. It knows nothing of the disk: the stream reads the bytes
// into the room given and says what it read.
//
// A piece that goes on from one still held reads ahead (see l_avance).
#pragma once

#include <cstddef>
#include <cstdint>

class t_morceaux {
public:
    // A cache of capacite bytes (a multiple of the block size).
    explicit t_morceaux(int64_t capacite);
    ~t_morceaux();
    t_morceaux(const t_morceaux &) = delete;
    t_morceaux &operator=(const t_morceaux &) = delete;

    // The piece that holds the byte at position: its bytes, side by side
    // from the block that holds depuis (or the first block after it that
    // stands just before the next one in memory) up to the end of the piece
    // read with position's block, where they start in the file and how
    // many; nullptr when no piece holds it.
    char *trouver(int64_t position, int64_t depuis, int64_t &debut, int64_t &longueur);
    // Room for a piece of n bytes (at most capacite() / 4), from a block
    // edge: the oldest pieces it takes the place of are forgotten.
    char *place(int64_t n);
    // The piece just read into the room place gave: lus bytes from debut
    // (a block edge).
    void tenir(int64_t debut, int64_t lus);
    int64_t capacite() const { return nb_ * bloc_; }
    int64_t bloc() const { return bloc_; }
    // The bytes to read past the bytes foreseen with a piece from debut: a
    // 2048th of the room when the block before it is held, else none.
    int64_t l_avance(int64_t debut);

private:
    int64_t cle(int64_t bloc) const;
    int64_t l_case(int64_t bloc) const;
    void inscrire(int64_t bloc, int32_t emplacement);
    void effacer(int32_t emplacement);

    int64_t bloc_;              // the block size, a power of two
    int32_t nb_;                // blocks of room
    char *octets_;              // nb_ blocks side by side
    int64_t *bloc_de_;          // the block of the file each room block holds; -1: none
    int64_t *fin_de_;           // where the piece it came with ends in the file
    int32_t *table_ = nullptr;  // block of the file -> room block; -1: empty
    int32_t masque_;            // table size - 1
    int32_t tete_ = 0;          // the next room block to fill
    int32_t tete_piece_ = 0;    // where the last room given starts
    int64_t tenus_ = 0;         // room blocks holding a block
};
