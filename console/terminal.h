// What the console display needs of the terminal it writes to: bytes out,
// relative cursor moves, one key without echo, the code page of its texts.
// One implementation over POSIX terminals (ANSI sequences, termios), one over
// the Win32 console; the build takes the one of its target.
#pragma once

#include <string>

#include "../core/support/pages_de_code.h"

class t_terminal {
public:
    virtual ~t_terminal() = default;
    // True when the output is a terminal with a movable cursor.
    virtual bool e_curseur_mobile() const = 0;
    // Columns of the screen (0: unknown, no wrapping).
    virtual int i_largeur() const = 0;
    // Writes bytes as they are; false on failure.
    virtual bool ecrire(const std::string &octets) = 0;
    // Moves the cursor rows down (negative: up) and to the 1-based column.
    virtual bool deplacer(int lignes, int colonne) = 0;
    // The same move as bytes to be written with the text, when the terminal
    // moves by control sequences (so that a move costs no write of its own).
    virtual bool e_deplacement_en_texte(int, int, std::string &) const { return false; }
    // One key, without echo and without waiting for a line end: the byte, or
    // -1 at the end of the input, -2 when a stop signal interrupted the wait.
    virtual int lire_touche() = 0;
    // The code page in which the screen shows the bytes written.
    virtual t_page_de_code page_de_code() const = 0;
    // True when the keys come from a keyboard (a terminal, a console); false
    // for a pipe or a file, whose next byte is the whole answer.
    virtual bool e_clavier() const = 0;
};

// The terminal of the program's standard output and input.
t_terminal *creer_terminal_standard();
