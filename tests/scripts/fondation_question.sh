#!/usr/bin/env bash
# The overwrite question: one key, O or N in either case, every other key
# ignored; from a pipe (the end of the input answers no) and from a real
# terminal (a pseudo-terminal: no echo, no line end awaited, the terminal's
# settings back as they were afterwards).
source "$(dirname "$0")/lib/fondation_commun.bash"
ATTENDU="$RACINE_TESTS/attendu"
QUESTION='"roads.MIF" existe déjà. Voulez-vous l'"'"'effacer (o/n) ? : '

preparer() {
  nouveau_cas "$1"
  cp "$ECHANTILLON" "$REP/roads.e00"
  printf 'ancien MIF' >"$REP/roads.MIF"
}

# Keys from a pipe that answer no (or reach the end of the input first).
for touches in n N 'xyzn' ' \r\nN' '' 'x' 'ab\n' 'noooo'; do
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

# Keys that answer yes: the file is replaced and the run goes on.
for touches in o O 'xo' ' \rO'; do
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
sys.exit(1 if echecs else 0)
FIN

fin_des_tests
