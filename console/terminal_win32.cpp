// Win32 console: cursor moves through the console screen buffer, one key
// without echo from the console input (a pipe or a file gives its bytes one
// by one). An output that is no console is handled like a pipe. Texts in
// the console's own code page.
#include <windows.h>

#include "../core/support/plateforme.h"
#include "terminal.h"

namespace {

// Carries the display's bytes, cursor moves and keys over two Win32 handles taken once at
// construction. GetConsoleMode succeeds only on a console handle, so it decides for each side
// separately: the output may be a pipe while the keys still come from a keyboard. A cursor move
// acts on the screen buffer at once instead of travelling in the text, so pending text must be
// written before deplacer is called. Keys come from console events or from single bytes of a
// stream; both ways answer -2 after a stop request and -1 when the input ends or fails.
class t_terminal_win32 : public t_terminal {
public:
    t_terminal_win32()
        : sortie_(GetStdHandle(STD_OUTPUT_HANDLE)), entree_(GetStdHandle(STD_INPUT_HANDLE)) {
        DWORD mode = 0;
        console_ = sortie_ != INVALID_HANDLE_VALUE && sortie_ != nullptr && GetConsoleMode(sortie_, &mode) != 0;
        clavier_ = entree_ != INVALID_HANDLE_VALUE && entree_ != nullptr && GetConsoleMode(entree_, &mode) != 0;
    }

    bool e_curseur_mobile() const override { return console_; }

    int i_largeur() const override {
        if (!console_) return 0;
        CONSOLE_SCREEN_BUFFER_INFO infos;
        // The width of the buffer, not of the visible window, since text wraps at the buffer's
        // edge.
        if (GetConsoleScreenBufferInfo(sortie_, &infos) && infos.dwSize.X > 0) return infos.dwSize.X;
        return 80;
    }

    bool ecrire(const std::string &octets) override {
        size_t fait = 0;
        while (fait < octets.size()) {
            DWORD n = 0;
            DWORD a_ecrire = static_cast<DWORD>(octets.size() - fait);
            // A write may take fewer bytes than offered, so the loop goes on from fait. A success
            // that wrote nothing counts as a failure, or the loop would never end.
            if (!WriteFile(sortie_, octets.data() + fait, a_ecrire, &n, nullptr) || n == 0) return false;
            fait += n;
        }
        return true;
    }

    bool deplacer(int lignes, int colonne) override {
        CONSOLE_SCREEN_BUFFER_INFO infos;
        if (!GetConsoleScreenBufferInfo(sortie_, &infos)) return false;
        // The row is relative, the column absolute. From row 10, lignes = -3 and colonne = 42 give
        // Y = 7 and X = 41, as console coordinates start at 0. Both are then held inside the
        // buffer, because SetConsoleCursorPosition refuses a position outside it.
        int y = infos.dwCursorPosition.Y + lignes;
        int x = colonne - 1;
        if (y < 0) y = 0;
        if (y >= infos.dwSize.Y) y = infos.dwSize.Y - 1;
        if (x < 0) x = 0;
        if (x >= infos.dwSize.X) x = infos.dwSize.X - 1;
        COORD position;
        position.X = static_cast<SHORT>(x);
        position.Y = static_cast<SHORT>(y);
        return SetConsoleCursorPosition(sortie_, position) != 0;
    }

    int lire_touche() override { return clavier_ ? touche_console() : octet_du_flux(); }

    bool e_clavier() const override { return clavier_; }

    // 850 unless the console says 1252 or UTF-8.
    t_page_de_code page_de_code() const override {
        switch (GetConsoleOutputCP()) {
        case 1252: return t_page_de_code::CP1252;
        case 65001: return t_page_de_code::UTF8;
        default: return t_page_de_code::CP850;
        }
    }

private:
    int touche_console() {
        for (;;) {
            if (g_arret_demande) return -2;
            // A bounded wait, so that a stop arriving meanwhile is seen.
            DWORD attente = WaitForSingleObject(entree_, 100);
            if (attente == WAIT_TIMEOUT) continue;
            if (attente != WAIT_OBJECT_0) return -1;
            INPUT_RECORD evenement;
            DWORD lus = 0;
            if (!ReadConsoleInputA(entree_, &evenement, 1, &lus)) return -1;
            // Mouse, focus and resize records wake the wait too; they are consumed and the wait
            // starts again.
            if (lus == 0 || evenement.EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD &touche = evenement.Event.KeyEvent;
            // A key gives one record when pressed and another when released: only the press
            // counts. Shift or an arrow carries no character and is passed over.
            if (!touche.bKeyDown || touche.uChar.AsciiChar == 0) continue;
            // Without the cast, a character from 0x80 up could turn negative and be taken for -1
            // or -2.
            return static_cast<unsigned char>(touche.uChar.AsciiChar);
        }
    }

    int octet_du_flux() {
        if (g_arret_demande) return -2;
        unsigned char c = 0;
        DWORD lus = 0;
        // The flag is read again because a stop may be what ended the read; it must not pass for
        // the end of the input.
        if (!ReadFile(entree_, &c, 1, &lus, nullptr) || lus == 0) return g_arret_demande ? -2 : -1;
        return c;
    }

    HANDLE sortie_;
    HANDLE entree_;
    bool console_ = false;
    bool clavier_ = false;
};

}  // namespace

t_terminal *creer_terminal_standard() { return new t_terminal_win32(); }
