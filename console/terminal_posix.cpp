// POSIX terminal: ANSI cursor sequences on a tty, termios for one key without
// echo (the terminal's settings come back on every way out of the wait, and
// the single-key settings after a stop and a resume during it); texts in
// UTF-8.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "../core/support/plateforme.h"
#include "terminal.h"

namespace {

class t_terminal_posix : public t_terminal {
public:
    t_terminal_posix() : tty_(isatty(STDOUT_FILENO) == 1) {}

    bool e_curseur_mobile() const override { return tty_; }

    int i_largeur() const override {
        if (!tty_) return 0;
        struct winsize w;
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
        return 80;
    }

    bool ecrire(const std::string &octets) override {
        size_t fait = 0;
        while (fait < octets.size()) {
            ssize_t n = write(STDOUT_FILENO, octets.data() + fait, octets.size() - fait);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            fait += static_cast<size_t>(n);
        }
        return true;
    }

    bool e_deplacement_en_texte(int lignes, int colonne, std::string &texte) const override {
        char sequence[48];
        texte.clear();
        if (lignes < 0) {
            std::snprintf(sequence, sizeof sequence, "\x1b[%dA", -lignes);
            texte += sequence;
        }
        if (lignes > 0) {
            std::snprintf(sequence, sizeof sequence, "\x1b[%dB", lignes);
            texte += sequence;
        }
        std::snprintf(sequence, sizeof sequence, "\x1b[%dG", colonne);
        texte += sequence;
        return true;
    }

    bool deplacer(int lignes, int colonne) override {
        std::string texte;
        e_deplacement_en_texte(lignes, colonne, texte);
        return ecrire(texte);
    }

    int lire_touche() override {
        struct termios ancien;
        struct termios nouveau;
        bool brut = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &ancien) == 0;
        if (brut) {
            nouveau = ancien;
            nouveau.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            nouveau.c_cc[VMIN] = 1;
            nouveau.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &nouveau);
        }
        int resultat;
        for (;;) {
            if (g_arret_demande) {
                resultat = -2;
                break;
            }
            // A bounded wait, so that a stop arriving just before it is seen.
            struct pollfd attente = {STDIN_FILENO, POLLIN, 0};
            int pret = poll(&attente, 1, 100);
            if (pret == 0 || (pret < 0 && errno == EINTR)) {
                if (brut) garder_touche_unique(nouveau);
                continue;
            }
            unsigned char c;
            ssize_t n = read(STDIN_FILENO, &c, 1);
            if (n == 1) {
                resultat = c;
                break;
            }
            if (n < 0 && errno == EINTR) continue;
            resultat = -1;
            break;
        }
        if (brut) tcsetattr(STDIN_FILENO, TCSANOW, &ancien);
        return resultat;
    }

    bool e_clavier() const override { return isatty(STDIN_FILENO) == 1; }

    t_page_de_code page_de_code() const override { return t_page_de_code::UTF8; }

private:
    // A run stopped at the question (Ctrl-Z) and brought back (fg) finds the
    // terminal as the shell left it, in line mode with echo: the single-key
    // settings are put back.
    static void garder_touche_unique(const struct termios &voulu) {
        struct termios actuel;
        if (tcgetattr(STDIN_FILENO, &actuel) != 0) return;
        if ((actuel.c_lflag & (ICANON | ECHO)) != 0) tcsetattr(STDIN_FILENO, TCSANOW, &voulu);
    }

    bool tty_;
};

}  // namespace

// A standard stream that the program was started without gets /dev/null
// opened read-only in its place, before any file is opened: otherwise the
// first file opened would take its number, the keys of the overwrite
// question would be read from the E00 input and the console texts written
// into an output. Keys then meet the end of input; writes fail and are
// reported as such.
t_terminal *creer_terminal_standard() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            int nouveau = open("/dev/null", O_RDONLY);
            if (nouveau >= 0 && nouveau != fd) {
                dup2(nouveau, fd);
                close(nouveau);
            }
        }
    }
    return new t_terminal_posix();
}
