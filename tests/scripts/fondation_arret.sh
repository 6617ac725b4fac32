#!/usr/bin/env bash
# The user stop: Ctrl-C at a real terminal, SIGINT, SIGTERM, SIGHUP and
# SIGQUIT (Ctrl-\) from outside, while the run waits at the overwrite
# question and while it works on a large input. Each time: the stop text, the work files removed (never
# a file of the user's), no output left (a stopped run puts none in place), the terminal's
# settings restored, status 1. Work-file numbers whose names exist beside
# the input or in the current directory are skipped.
source "$(dirname "$0")/lib/fondation_commun.bash"

python3 - "$KERDAN" "$RACINE_TESTS" "$ECHANTILLON" <<'FIN' || ECHECS=$((ECHECS + 1))
import os, shutil, signal, subprocess, sys, time
sys.path.insert(0, os.environ["ICI_LIB"])
from pty_kerdan import Terminal

kerdan, racine, echantillon = sys.argv[1:4]
ARRET = "\nArrêt du programme par l'utilisateur\n".encode()
QUESTION = '"roads.MIF" existe déjà. Voulez-vous l\'effacer (o/n) ? : '.encode()
echecs = 0

def verifier(cas, condition, texte):
    global echecs
    if not condition:
        print("ÉCHEC [%s] %s" % (cas, texte))
        echecs += 1

def nouveau(nom):
    rep = os.path.join(racine, nom)
    shutil.rmtree(rep, ignore_errors=True)
    os.makedirs(os.path.join(rep, "d"))
    return rep

def fichiers(rep):
    r = []
    for base, _, noms in os.walk(rep):
        r += [os.path.relpath(os.path.join(base, n), rep) for n in noms]
    return sorted(r)

# A polygon coverage made large by many extra arcs (about 24 MB): the run
# stays a while in its analysis and its work files.
def grande_entree(nom):
    lignes = open(echantillon).read().split("\n")
    fin_arcs = lignes.index("        -1         0         0         0         0         0         0")
    points = " 3.4070003E+05 4.1001995E+06 3.4050000E+05 4.1001998E+06"
    with open(nom, "w") as f:
        f.write("\n".join(lignes[:fin_arcs]) + "\n")
        bloc = "\n".join([points] * 20) + "\n"
        for k in range(8, 20008):
            f.write("%10d%10d%10d%10d%10d%10d%10d\n" % (k, k, 1, 1, 1, 1, 40))
            f.write(bloc)
        f.write("\n".join(lignes[fin_arcs:]))

# ---- At the question
for maniere in ("ctrl-c", "SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT"):
    cas = "question, " + maniere
    rep = nouveau("question")
    shutil.copy(echantillon, os.path.join(rep, "roads.e00"))
    with open(os.path.join(rep, "roads.MIF"), "wb") as f:
        f.write(b"ancien MIF")
    if maniere == "ctrl-c":
        t = Terminal([kerdan, "roads.e00"], rep)
        t.attendre(QUESTION)
        t.attendre_brut()
        t.taper(b"\x03")
        rc = t.finir()
        ecran = t.ecran.replace(b"\r\n", b"\n")
        verifier(cas, t.restaure(), "terminal settings not restored")
        t.fermer()
    else:
        p = subprocess.Popen([kerdan, "roads.e00"], cwd=rep, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        # The question is out once the run waits for its key: give it time.
        fin = time.monotonic() + 60
        while time.monotonic() < fin and not os.path.exists(os.path.join(rep, "roads.MIF")):
            time.sleep(0.01)
        time.sleep(0.5)
        p.send_signal(getattr(signal, maniere))
        # The keyboard stays open until the run has ended: only the stop ends it.
        ecran = p.stdout.read()
        rc = p.wait(timeout=60)
        p.stdin.close()
    verifier(cas, ecran == QUESTION + ARRET, "screen %r" % ecran)
    verifier(cas, rc == 1, "status %r" % rc)
    verifier(cas, fichiers(rep) == ["roads.MIF", "roads.e00"], "files %r" % fichiers(rep))
    verifier(cas, open(os.path.join(rep, "roads.MIF"), "rb").read() == b"ancien MIF", "MIF file changed")

# ---- While working
grande = os.path.join(racine, "grande.e00")
grande_entree(grande)
MOI = "à moi, ne pas toucher\r\n".encode()
# manner | user's files already there | the run's files expected (the two
# work files, then the two names the outputs are written under)
cas_travail = [
    ("ctrl-c", ["d/TMP1.$$$"], ["d/TMP2.$$$", "d/TMP3.$$$", "d/TMP4.$$$", "d/TMP5.$$$"]),
    ("SIGTERM", ["d/TMP1.$$$", "TMP2.$$$"], ["d/TMP3.$$$", "d/TMP4.$$$", "d/TMP5.$$$", "d/TMP6.$$$"]),
    ("SIGHUP", [], ["d/TMP1.$$$", "d/TMP2.$$$", "d/TMP3.$$$", "d/TMP4.$$$"]),
    ("SIGINT", ["TMP1.$$$", "d/TMP2.$$$", "d/TMP4.$$$"], ["d/TMP3.$$$", "d/TMP5.$$$", "d/TMP6.$$$", "d/TMP7.$$$"]),
    ("SIGQUIT", ["d/TMP2.$$$"], ["d/TMP1.$$$", "d/TMP3.$$$", "d/TMP4.$$$", "d/TMP5.$$$"]),
]
for maniere, a_moi, travail in cas_travail:
    cas = "travail, " + maniere
    rep = nouveau("travail")
    os.link(grande, os.path.join(rep, "d", "big.e00"))
    for nom in a_moi:
        with open(os.path.join(rep, nom), "wb") as f:
            f.write(MOI)
    argv = [kerdan, "d/big.e00"]
    if maniere == "ctrl-c":
        t = Terminal(argv, rep)
        p = t.p
    else:
        p = subprocess.Popen(argv, cwd=rep, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
    vus = set()
    fin = time.monotonic() + 60
    while p.poll() is None and time.monotonic() < fin:
        present = [n for n in travail if os.path.exists(os.path.join(rep, n))]
        vus |= set(n for n in fichiers(rep) if "TMP" in n and n not in a_moi)
        if len(present) == len(travail):
            break
        time.sleep(0.0005)
    verifier(cas, p.poll() is None, "the run ended before the stop could be sent; make the input larger")
    verifier(cas, vus <= set(travail), "work files %r, expected %r" % (sorted(vus), travail))
    if maniere == "ctrl-c":
        t.taper(b"\x03")
        rc = t.finir()
        ecran = t.ecran.replace(b"\r\n", b"\n")
        verifier(cas, t.restaure(), "terminal settings not restored")
        t.fermer()
    else:
        p.send_signal(getattr(signal, maniere))
        ecran, _ = p.communicate(timeout=120)
        rc = p.returncode
    verifier(cas, rc == 1, "status %r" % rc)
    # The stop text is the last line of the screen; what stands before it
    # depends on how far the run had got.
    verifier(cas, ecran.endswith(ARRET), "no stop text at the end: %r" % ecran[-300:])
    reste = fichiers(rep)
    verifier(cas, reste == sorted(["d/big.e00"] + a_moi), "files left %r" % reste)
    for nom in a_moi:
        verifier(cas, open(os.path.join(rep, nom), "rb").read() == MOI, "user's file %s changed" % nom)

# ---- Under a file-size limit (ulimit -f) with the signal of the limit at
# its default action: the write past the limit fails and ends the run like a
# full disk, status 1, no work file and no output left.
import resource
for limite, option in ((1, ""), (8, ""), (64, "a"), (200, "r")):
    cas = "ulimit -f %d %s" % (limite, option)
    rep = nouveau("limite")
    os.link(grande, os.path.join(rep, "d", "big.e00"))
    def limiter(octets=limite * 1024):
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (octets, octets))
    p = subprocess.run([kerdan, "d/big.e00"] + ([option] if option else []), cwd=rep, stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, preexec_fn=limiter, timeout=300)
    verifier(cas, p.returncode == 1, "status %r" % p.returncode)
    verifier(cas, b"\nErreur de traitement : Plus assez de place sur disque.\n" in p.stdout or
             "\nErreur système : écriture de".encode() in p.stdout, "no write failure text: %r" % p.stdout[-300:])
    reste = fichiers(rep)
    verifier(cas, reste == ["d/big.e00"], "files left %r" % reste)

# ---- A whole run beside a user's TMP1.$$$: it is left as it was.
cas = "conversion complète"
rep = nouveau("complete")
shutil.copy(echantillon, os.path.join(rep, "d", "roads.e00"))
with open(os.path.join(rep, "d", "TMP1.$$$"), "wb") as f:
    f.write(MOI)
p = subprocess.run([kerdan, "d/roads.e00"], cwd=rep, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
verifier(cas, p.returncode == 0, "status %r" % p.returncode)
verifier(cas, fichiers(rep) == ["d/TMP1.$$$", "d/roads.MID", "d/roads.MIF", "d/roads.e00"], "files %r" % fichiers(rep))
verifier(cas, open(os.path.join(rep, "d", "TMP1.$$$"), "rb").read() == MOI, "user's file changed")
sys.exit(1 if echecs else 0)
FIN

fin_des_tests
