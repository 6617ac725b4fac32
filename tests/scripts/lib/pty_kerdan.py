"""Runs the kerdan program on a pseudo-terminal, as a user at a real
terminal would: keys typed on the master side (Ctrl-C included, which the
terminal turns into the stop signal), the screen read back, and the
terminal's settings looked at while the program waits and after it ends."""
import fcntl
import os
import select
import subprocess
import termios
import time


class Terminal:
    def __init__(self, argv, cwd, env=None):
        self.maitre, self.esclave = os.openpty()
        self.reglages_avant = termios.tcgetattr(self.esclave)
        self.ecran = b""

        def controle():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.p = subprocess.Popen(argv, cwd=cwd, env=env, stdin=self.esclave, stdout=self.esclave,
                                  stderr=self.esclave, start_new_session=True, preexec_fn=controle)

    def lire(self, delai=0.02):
        while True:
            pret, _, _ = select.select([self.maitre], [], [], delai)
            if not pret:
                return
            try:
                morceau = os.read(self.maitre, 65536)
            except OSError:
                return
            if not morceau:
                return
            self.ecran += morceau

    def attendre(self, motif, limite=60.0):
        """Reads the screen until it shows the bytes motif."""
        fin = time.monotonic() + limite
        while motif not in self.ecran:
            if time.monotonic() > fin or self.p.poll() is not None:
                self.lire(0.2)
                if motif in self.ecran:
                    return
                raise AssertionError("not on the screen: %r\nscreen: %r" % (motif, self.ecran))
            self.lire()

    def brut(self):
        """True when the terminal reads single keys without echo."""
        lflag = termios.tcgetattr(self.esclave)[3]
        return not (lflag & termios.ECHO) and not (lflag & termios.ICANON)

    def attendre_brut(self, limite=60.0):
        fin = time.monotonic() + limite
        while not self.brut():
            if time.monotonic() > fin or self.p.poll() is not None:
                raise AssertionError("the terminal was never put in single-key mode")
            self.lire()

    def taper(self, octets):
        os.write(self.maitre, octets)

    def finir(self, limite=120.0):
        fin = time.monotonic() + limite
        while self.p.poll() is None:
            if time.monotonic() > fin:
                self.p.kill()
                raise AssertionError("the program did not end; screen: %r" % self.ecran)
            self.lire()
        self.lire(0.2)
        return self.p.returncode

    def restaure(self):
        """True when the terminal has the settings it had before the run."""
        return termios.tcgetattr(self.esclave) == self.reglages_avant

    def fermer(self):
        os.close(self.maitre)
        os.close(self.esclave)
