// The seam under the E00 line reader: a source of the bytes of E00 lines
// other than the file's own pages, such as a decoder of another form of the
// same file. The reader asks it for windows of bytes, each within one line;
// everything above the reader (line ends, column 80, blanks, positions,
// seeks) stays the same whichever way the bytes come.
//
// Positions. A source gives each position of its bytes once: the start of
// a line is the position a seek goes back to, and a window either goes on
// at the position after its last byte (a source whose positions follow one
// another: a window may then hold many lines, read as a page of a plain
// file) or ends with its line's end and tells where the next line starts.
// Inside a window of one line, a position is the line's start plus the
// column: good for a step back within that line while the reader is in it;
// any other seek goes to a line start.
#pragma once

#include <cstdint>

// One window given by a source.
struct t_fenetre_e00 {
    int64_t longueur = 0;  // bytes put in the buffer
    // Where the bytes after the window are: the start of the next line when
    // the window ends with its line's end ("\n" or "\r\n"), else the
    // position after its last byte (the line goes on in the next window).
    int64_t suivante = 0;
};

class t_source_e00 {
public:
    virtual ~t_source_e00() = default;
    // Puts into tampon (capacite bytes, at least 256) the bytes of the line
    // that starts at `ligne` (a line start the reader was given: the first
    // position, a `suivante`, or one sought), from `position` (ligne plus a
    // column) on, up to the end of that line at most for a source of windows
    // of one line, and describes them in
    // fenetre. Answers false at the end of the bytes. A source that cannot
    // go on (bytes it cannot decode) throws; the reader keeps its position.
    virtual bool lire(int64_t ligne, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) = 0;
};
