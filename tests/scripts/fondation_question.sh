#!/usr/bin/env bash
# The overwrite question. From a real terminal (a pseudo-terminal): one key,
# O or N in either case, every other key ignored, no echo, no line end
# awaited, the terminal's settings back as they were afterwards, and the
# single-key settings back after the run was stopped and resumed at the
# question (Ctrl-Z, fg). From a pipe or a file: one byte, o or O for yes,
# anything else (the end of the input too) for no, and no byte more is read.
source "$(dirname "$0")/lib/fondation_commun.bash"
ATTENDU="$RACINE_TESTS/attendu"
QUESTION='"roads.MIF" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : '

preparer() {
  nouveau_cas "$1"
  cp "$ECHANTILLON" "$REP/roads.e00"
  printf 'ancien MIF' >"$REP/roads.MIF"
}

# Bytes from a pipe that answer no: only the first one is read.
for touches in n N 'xyzn' ' \r\nN' '' 'x' 'ab\n' 'noooo' 'xo' ' \rO' 'roads\n' 'y' '\n'; do
  CAS="tube, touches '$touches': non"
  preparer tube-non
  printf "$touches" >"$RACINE_TESTS/touches"
  ENTREE="$RACINE_TESTS/touches" executer roads.e00
  printf '%snon\n' "$QUESTION" >"$ATTENDU"
  attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs
  attendu_fichiers "roads.MIF roads.e00 "; attendu_contenu roads.MIF "ancien MIF"
done

CAS="tube fermé: non"
preparer tube-ferme
(cd "$REP" && "$KERDAN" roads.e00 <&- >"$RACINE_TESTS/sortie" 2>"$RACINE_TESTS/erreurs")
STATUT=$?
printf '%snon\n' "$QUESTION" >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_contenu roads.MIF "ancien MIF"

# Bytes that answer yes: the file is replaced and the run goes on.
for touches in o O 'on' 'O\n'; do
  CAS="tube, touches '$touches': oui"
  preparer tube-oui
  printf "$touches" >"$RACINE_TESTS/touches"
  ENTREE="$RACINE_TESTS/touches" executer roads.e00
  printf '%soui\n' "$QUESTION" >"$ATTENDU"
  cmp -s -n "$(stat -c %s "$ATTENDU")" "$ATTENDU" "$SORTIE" || echec "the output does not begin with the question and oui"
  attendu_statut 0; sans_erreurs
  attendu_fichiers "roads.MID roads.MIF roads.e00 "
  head -c 9 "$REP/roads.MIF" | grep -q '^Version' || echec "MIF file not written again"
done

# A shell loop over a list on its standard input: the question takes one
# byte of the list (the "r" of the second "roads.e00": no), never enough to
# say yes; the loop goes on with what is left.
CAS="boucle while read"
preparer boucle
printf 'roads.e00\nroads.e00\nroads.e00\n' >"$RACINE_TESTS/liste"
(cd "$REP" && while read -r f; do "$KERDAN" "$f"; echo "statut $?"; done <"$RACINE_TESTS/liste" \
  >"$RACINE_TESTS/sortie" 2>"$RACINE_TESTS/erreurs")
SORTIE="$RACINE_TESTS/sortie"; ERREURS="$RACINE_TESTS/erreurs"
{ printf '%snon\nstatut 1\n' "$QUESTION"
  printf '\nErreur système : ouverture du fichier "oads.e00" impossible\nstatut 1\n'
  printf '%snon\nstatut 1\n' "$QUESTION"; } >"$ATTENDU"
attendu_sortie "$ATTENDU"; sans_erreurs; attendu_contenu roads.MIF "ancien MIF"

# `yes | kerdan`: the first "y" is the answer, the run ends at once.
CAS="yes |"
preparer yes
(cd "$REP" && yes | timeout 60 "$KERDAN" roads.e00 >"$RACINE_TESTS/sortie" 2>"$RACINE_TESTS/erreurs")
STATUT=$?
printf '%snon\n' "$QUESTION" >"$ATTENDU"
attendu_sortie "$ATTENDU"; attendu_statut 1; sans_erreurs; attendu_contenu roads.MIF "ancien MIF"

# From a real terminal.
CAS="terminal"
nouveau_cas terminal
cp "$ECHANTILLON" "$REP/roads.e00"
python3 - "$KERDAN" "$REP" <<'FIN' || echec "terminal runs"
import os, shutil, sys
sys.path.insert(0, os.environ["ICI_LIB"])
from pty_kerdan import Terminal

kerdan, rep = sys.argv[1], sys.argv[2]
question = '"roads.MIF" existe déjà. Voulez-vous l\'effacer (o/n) ? : '.encode()
echecs = 0

def verifier(condition, texte):
    global echecs
    if not condition:
        print("ÉCHEC [terminal]", texte)
        echecs += 1

# keys typed, one after the other | answer
cas = [
    ([b"n"], "non"), ([b"N"], "non"), ([b"o"], "oui"), ([b"O"], "oui"),
    ([b"x", b" ", b"\r", b"\x04", b"?", b"N"], "non"),
    ([b"y", b"\x1b", b"0", b"o"], "oui"),
]
for touches, reponse in cas:
    with open(os.path.join(rep, "roads.MIF"), "wb") as f:
        f.write(b"ancien MIF")
    for nom in ("roads.MID",):
        if os.path.exists(os.path.join(rep, nom)):
            os.remove(os.path.join(rep, nom))
    t = Terminal([kerdan, "roads.e00"], rep)
    t.attendre(question)
    t.attendre_brut()
    for k in touches[:-1]:
        t.taper(k)
        t.lire(0.15)
        verifier(t.p.poll() is None, "%r ended the wait" % k)
        verifier(t.brut(), "single-key mode left after %r" % k)
    t.taper(touches[-1])
    rc = t.finir()
    mif = open(os.path.join(rep, "roads.MIF"), "rb").read()
    verifier(t.restaure(), "terminal settings not restored after %r" % touches)
    if reponse == "non":
        # No echo of any key: the screen holds the question and the answer only.
        verifier(t.ecran == question + b"non\r\n", "screen %r" % t.ecran)
        verifier(rc == 1, "status %d" % rc)
        verifier(mif == b"ancien MIF", "MIF file changed")
        verifier(not os.path.exists(os.path.join(rep, "roads.MID")), "MID file created")
    else:
        verifier(t.ecran.startswith(question + b"oui\r\n"), "screen %r" % t.ecran[:200])
        verifier(rc == 0, "status %d" % rc)
        verifier(mif.startswith(b"Version"), "MIF file not written again")
    t.fermer()

# Stopped at the question and resumed (Ctrl-Z, then fg): the shell gives the
# terminal back in line mode with echo; the wait puts single keys back.
import signal, termios
for touche, reponse, statut in ((b"n", b"non", 1), (b"o", b"oui", 0)):
    with open(os.path.join(rep, "roads.MIF"), "wb") as f:
        f.write(b"ancien MIF")
    if os.path.exists(os.path.join(rep, "roads.MID")):
        os.remove(os.path.join(rep, "roads.MID"))
    t = Terminal([kerdan, "roads.e00"], rep)
    t.attendre(question)
    t.attendre_brut()
    # SIGSTOP: the run has no shell of its own here, whose Ctrl-Z would
    # stop it the same way (SIGTSTP).
    os.kill(t.p.pid, signal.SIGSTOP)
    etat = ""
    while etat != "T":
        etat = open("/proc/%d/stat" % t.p.pid).read().rsplit(")", 1)[1].split()[0]
    ligne = termios.tcgetattr(t.esclave)
    ligne[3] |= termios.ICANON | termios.ECHO
    termios.tcsetattr(t.esclave, termios.TCSANOW, ligne)
    os.kill(t.p.pid, signal.SIGCONT)
    try:
        t.attendre_brut(20.0)
    except AssertionError as e:
        verifier(False, "after the resume: %s" % e)
    t.taper(touche)
    rc = t.finir()
    verifier(t.ecran.startswith(question + reponse + b"\r\n"), "resumed: screen %r" % t.ecran[:200])
    verifier(rc == statut, "resumed: status %d" % rc)
    verifier(t.restaure(), "resumed: terminal settings not restored")
    t.fermer()
sys.exit(1 if echecs else 0)
FIN

fin_des_tests
