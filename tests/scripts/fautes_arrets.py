#!/usr/bin/env python3
"""Random stops: SIGINT, SIGTERM, SIGHUP and SIGQUIT sent at random moments of
conversions of a large generated file, and during the overwrite question.

fautes_arrets.py KERDAN GENERER NB [PARALLELE] [TAILLE] [compresse]

With "compresse", the file is compressed (e00conv, FULL) and every run is
given --compresse: the stops then meet the decoding threads at work.

Every run must end with status 1 and the stop text, leave no work file,
leave the input as it was, touch nothing outside the input's directory and
leave an existing output alone unless the answer was yes; on a terminal
(pty) the settings (stty -g) must be the same before and after. A stop that
comes before the program could take it (default action of the signal:
killed before the handler was installed, when nothing exists yet) or after
the run ended (status 0, complete outputs) is counted apart. Prints a
summary line; exit status 0 when every run passed.
"""
import hashlib, os, random, re, select, shutil, signal, subprocess, sys, tempfile, threading, time
from concurrent.futures import ThreadPoolExecutor

ARRET = "Arrêt du programme par l'utilisateur".encode()
# The options every run is given (--compresse for a compressed file).
COMMUNES = []
SIGNAUX = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
PHASES = [(b"Analyse du fichier", "analyse"), (b"Cr\xc3\xa9ation des fichiers de travail", "fichiers de travail"),
          (b".MIF", "MIF"), (b".MID", "MID")]


def somme(chemin):
    with open(chemin, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def instantane(racine, sauf):
    etat = []
    for rep, dossiers, fichiers in os.walk(racine):
        if os.path.abspath(rep) == os.path.abspath(sauf):
            dossiers[:] = []
            continue
        for nom in sorted(dossiers + fichiers):
            p = os.path.join(rep, nom)
            if os.path.abspath(p) == os.path.abspath(sauf):
                continue  # its own times change with every output written
            st = os.lstat(p)
            etat.append((p, st.st_size, st.st_mode, st.st_mtime_ns, somme(p) if os.path.isfile(p) else ""))
    return sorted(etat)


# The runs stopped here, and stty, go without the faked clock of the suite:
# a signal that comes before the handler can kill a run in the middle of the
# clock library's start, with its semaphore, shared by every process of the
# test, held for ever; every later process would then wait on it. Nothing
# here depends on the date.
ENV_REEL = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "FAKETIME", "FAKETIME_SHARED")}


def stty(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, text=True, env=ENV_REEL).stdout.strip()


class Bac:
    """One sandbox per worker: its own copy of the input."""

    def __init__(self, source, reference):
        self.racine = tempfile.mkdtemp(prefix="kerdan-arrets-")
        self.entree = os.path.join(self.racine, "entree")
        self.courant = os.path.join(self.racine, "courant")
        os.makedirs(self.entree)
        os.makedirs(self.courant)
        os.makedirs(os.path.join(self.racine, "voisin"))
        with open(os.path.join(self.racine, "voisin", "temoin.txt"), "w") as f:
            f.write("ne pas toucher\n")
        self.e00 = os.path.join(self.entree, "grand.e00")
        shutil.copy(source, self.e00)
        self.somme = somme(self.e00)
        self.reference = reference
        self.avant = instantane(self.racine, self.entree)

    def sorties(self):
        return [os.path.join(self.entree, "grand." + x) for x in ("MIF", "MID")]


def lancer(kerdan, bac, option, pty, question, signal_, delai):
    """Runs one conversion and sends the signal after delai seconds."""
    args = [kerdan, bac.e00] + ([option] if option else []) + COMMUNES
    maitre = esclave = None
    avant_tty = None
    if pty:
        maitre, esclave = os.openpty()
        avant_tty = stty(esclave)
        p = subprocess.Popen(args, stdin=esclave, stdout=esclave, stderr=esclave, cwd=bac.courant,
                             start_new_session=True, env=ENV_REEL)
        sortie = bytearray()

        def drainer():
            while True:
                try:
                    r, _, _ = select.select([maitre], [], [], 0.2)
                    if r:
                        d = os.read(maitre, 65536)
                        if not d:
                            break
                        sortie.extend(d)
                    elif p.poll() is not None:
                        # what is left once the program has gone
                        r, _, _ = select.select([maitre], [], [], 0)
                        if not r:
                            break
                except OSError:
                    break

        t = threading.Thread(target=drainer)
        t.start()
    else:
        # stdin: a pipe that never gives a key (the question waits).
        p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             cwd=bac.courant, env=ENV_REEL)
        morceaux = []
        t = threading.Thread(target=lambda: morceaux.append(p.stdout.read()))
        t.start()
    if question:
        # Wait until the question is on the screen before the stop.
        fin_attente = time.time() + 20
        while time.time() < fin_attente and p.poll() is None:
            ecran = bytes(sortie) if pty else b""
            if (pty and b"(o/n)" in ecran) or (not pty and time.time() > fin_attente - 19.5):
                break
            time.sleep(0.01)
    time.sleep(delai)
    envoye = p.poll() is None
    if envoye:
        try:
            os.kill(p.pid, signal_)
        except ProcessLookupError:
            envoye = False
    try:
        statut = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        statut = p.wait()
        envoye = "bloqué"
    apres_tty = None
    if pty:
        t.join(timeout=10)
        apres_tty = stty(esclave)
        os.close(esclave)
        os.close(maitre)
        ecran = bytes(sortie)
    else:
        if not question:
            pass
        p.stdin.close()
        t.join(timeout=10)
        ecran = morceaux[0] if morceaux else b""
    return statut, ecran, envoye, avant_tty, apres_tty


def phase_de(ecran):
    avant = ecran.split(ARRET)[0]
    derniere, nom = -1, "avant l'analyse"
    for mot, n in PHASES:
        i = avant.rfind(mot)
        if i > derniere:
            derniere, nom = i, n
    return nom


def un_essai(kerdan, bac, n, duree, rng):
    # Shifted every four runs, so that each signal meets every option and both forms.
    signal_ = SIGNAUX[(n + n // 4) % len(SIGNAUX)]
    pty = n % 4 == 1
    question = n % 10 == 7
    option = ["", "a", "r", ""][n % 4] if not question else ""
    for s in bac.sorties():
        if os.path.exists(s):
            os.remove(s)
    existante = None
    if question:
        with open(bac.sorties()[0], "wb") as f:
            f.write(b"ancienne sortie\r\n")
        existante = somme(bac.sorties()[0])
        delai = rng.uniform(0, 0.3)
    else:
        delai = rng.uniform(0, duree * 0.9)
    statut, ecran, envoye, avant_tty, apres_tty = lancer(kerdan, bac, option, pty, question, signal_, delai)
    defauts = []
    issue = None
    if envoye == "bloqué":
        defauts.append("ne s'est pas arrêté en 60 s")
    if statut == 0:
        issue = "fini avant l'arrêt"
        if question:
            defauts.append("statut 0 à la question sans réponse")
        elif option == "" and [somme(s) for s in bac.sorties()] != bac.reference:
            defauts.append("fin normale, sorties différentes de la référence")
    elif statut < 0:
        issue = "tué avant le gestionnaire"
        if ecran.strip():
            defauts.append("tué par %s après avoir écrit: %r" % (signal.Signals(-statut).name, ecran[-200:]))
    elif statut == 1:
        if ARRET not in ecran:
            defauts.append("statut 1 sans le texte d'arrêt: %r" % ecran[-300:])
        issue = "question" if question else phase_de(ecran)
    else:
        defauts.append("statut %d" % statut)
    restants = [f for d in (bac.entree, bac.courant) for f in os.listdir(d) if re.match(r"TMP\d+\.\$\$\$$", f)]
    if restants:
        defauts.append("fichiers de travail laissés: %s" % restants)
    if somme(bac.e00) != bac.somme:
        defauts.append("entrée modifiée")
    if instantane(bac.racine, bac.entree) != bac.avant:
        defauts.append("fichier touché hors du répertoire de l'entrée")
    if existante is not None and somme(bac.sorties()[0]) != existante:
        defauts.append("sortie existante changée sans un oui")
    if pty and avant_tty != apres_tty:
        defauts.append("terminal non rétabli: %s -> %s" % (avant_tty, apres_tty))
    quoi = "essai %d (%s, %s, option %r, %s%s, délai %.3f s)" % (
        n, signal.Signals(signal_).name, "pty" if pty else "tube", option, "question, " if question else "",
        issue, delai)
    return issue, defauts, quoi, pty


def main():
    kerdan, generer, nb = sys.argv[1], sys.argv[2], int(sys.argv[3])
    parallele = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    taille = sys.argv[5] if len(sys.argv) > 5 else "25x25"
    n, k = taille.split("x")
    travail = tempfile.mkdtemp(prefix="kerdan-arrets-source-")
    try:
        source = os.path.join(travail, "grand.e00")
        subprocess.run([generer, "grille", "mixte", n, k, source], check=True)
        if len(sys.argv) > 6 and sys.argv[6] == "compresse":
            clair = source + ".clair"
            os.rename(source, clair)
            subprocess.run(["e00conv", clair, source, "FULL"], check=True, stdout=subprocess.DEVNULL)
            COMMUNES.append("--compresse")
        ref = Bac(source, None)
        durees = []
        for _ in range(3):
            t0 = time.time()
            for s in ref.sorties():
                if os.path.exists(s):
                    os.remove(s)
            r = subprocess.run([kerdan, ref.e00] + COMMUNES, stdin=subprocess.DEVNULL, capture_output=True, cwd=ref.courant,
                               env=ENV_REEL)
            durees.append(time.time() - t0)
            if r.returncode != 0:
                print("conversion de référence en échec: %r" % r.stdout[-300:])
                return 1
        duree = sorted(durees)[1]
        reference = [somme(s) for s in ref.sorties()]
        shutil.rmtree(ref.racine)
        bacs = [Bac(source, reference) for _ in range(parallele)]
        issues, echecs, ptys = {}, [], 0
        verrou = threading.Lock()

        def travailleur(w):
            nonlocal ptys
            rng = random.Random(1000 + w)
            for i in range(w, nb, parallele):
                issue, defauts, quoi, pty = un_essai(kerdan, bacs[w], i, duree, rng)
                with verrou:
                    issues[issue] = issues.get(issue, 0) + 1
                    ptys += pty
                    for d in defauts:
                        echecs.append("%s: %s" % (quoi, d))

        with ThreadPoolExecutor(parallele) as ex:
            list(ex.map(travailleur, range(parallele)))
        for b in bacs:
            shutil.rmtree(b.racine, ignore_errors=True)
        for e in echecs[:30]:
            print("ÉCHEC:", e)
        print("arrêts: %d exécutions (%d sous pty), fichier de %d octets converti en %.2f s; issues: %s; %d échecs" % (
            nb, ptys, os.path.getsize(source), duree,
            ", ".join("%s %d" % (k, v) for k, v in sorted(issues.items(), key=lambda x: str(x[0]))), len(echecs)))
        return 1 if echecs else 0
    finally:
        shutil.rmtree(travail, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
