#!/usr/bin/env bash
# The outputs appear whole or not at all. A run that fails after the
# questions (a refusal of the analysis, a write past the file-size limit, a
# user stop) leaves its folder, and the folder a link leads into, byte for
# byte as it was: every name, kind, link target, link count, mode and byte;
# with no earlier outputs, with earlier outputs it was allowed to replace, an
# output that is a symbolic link into another folder, an output with a second
# hard link. A run that ends well puts outputs in place that are the bytes of
# a run in an empty folder: a symbolic link is replaced by the new file (the
# file it led to keeps its bytes), a name with other hard links gets the new
# file (the other names keep the old bytes), and the replaced file's mode is
# kept. A link that leads nowhere is refused before anything is written, and
# nothing is ever created where it leads.
set -u
ici=$(dirname "$0")
source "$ici/fautes_commun.inc"
[[ -f "$KERDAN_SOURCES/tests/corpus/gdal-autotest/compressed.e00" ]] || { echo "ÉCHEC: corpus absent"; exit 1; }
exec python3 - "$KERDAN" "$GENERER" "$KERDAN_SOURCES/tests/corpus" <<'EOF'
import hashlib, os, shutil, signal, stat, subprocess, sys, tempfile, time

KERDAN, GENERER, CORPUS = sys.argv[1:4]
racine = tempfile.mkdtemp(prefix="kerdan-sorties-")
fautes = []

def faute(cas, texte):
    fautes.append("%s : %s" % (cas, texte))

def instantane(*dossiers):
    """Every entry under the folders: kind, link target, link count, mode,
    bytes."""
    etat = {}
    for d in dossiers:
        for rep, sous, fichiers in os.walk(d):
            for nom in sous + fichiers:
                p = os.path.join(rep, nom)
                st = os.lstat(p)
                cible = os.readlink(p) if stat.S_ISLNK(st.st_mode) else ""
                octets = ""
                if stat.S_ISREG(st.st_mode):
                    with open(p, "rb") as f:
                        octets = hashlib.sha256(f.read()).hexdigest()
                etat[os.path.relpath(p, racine)] = (stat.S_IFMT(st.st_mode), cible, st.st_nlink,
                                                    stat.S_IMODE(st.st_mode), octets)
    return etat

def differences(avant, apres):
    noms = sorted(set(avant) | set(apres))
    return ["%s: %s -> %s" % (n, avant.get(n), apres.get(n)) for n in noms if avant.get(n) != apres.get(n)]

def lire(p):
    with open(p, "rb") as f:
        return f.read()

# The inputs: a large generated coverage (long enough to be stopped in the
# middle of its outputs), and two the analysis refuses.
entrees = os.path.join(racine, "entrees")
os.makedirs(entrees)
grande = os.path.join(entrees, "grande.e00")
subprocess.run([GENERER, "polygones", "40", grande], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
refusees = {"compresse": os.path.join(CORPUS, "gdal-autotest/compressed.e00"),
            "sans_pal": os.path.join(CORPUS, "gdal-autotest/test.e00")}

# The bytes of a run in an empty folder.
ref = os.path.join(racine, "ref")
os.makedirs(ref)
shutil.copy(grande, os.path.join(ref, "x.e00"))
r = subprocess.run([KERDAN, "x.e00"], cwd=ref, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
if r.returncode != 0:
    print("ÉCHEC: la conversion de référence finit par %d" % r.returncode); sys.exit(1)
REF_MIF, REF_MID = lire(os.path.join(ref, "x.MIF")), lire(os.path.join(ref, "x.MID"))
if not REF_MIF or not REF_MID:
    print("ÉCHEC: sorties de référence vides"); sys.exit(1)

ANCIEN_MIF, ANCIEN_MID, CIBLE = b"ancien MIF\r\n", b"ancien MID\r\n", b"fichier hors du dossier\r\n"

def preparer(cas, disposition, entree):
    """The folder of one run (dossier/x.e00) and a folder beside it
    (ailleurs/); answers both and the keys the run gets."""
    base = os.path.join(racine, cas)
    dossier, ailleurs = os.path.join(base, "dossier"), os.path.join(base, "ailleurs")
    os.makedirs(dossier); os.makedirs(ailleurs)
    shutil.copy(entree, os.path.join(dossier, "x.e00"))
    with open(os.path.join(ailleurs, "temoin"), "wb") as f:
        f.write(b"temoin")
    mif, mid = os.path.join(dossier, "x.MIF"), os.path.join(dossier, "x.MID")
    touches = b""
    if disposition == "anciennes":
        for p, o, m in ((mif, ANCIEN_MIF, 0o640), (mid, ANCIEN_MID, 0o604)):
            with open(p, "wb") as f:
                f.write(o)
            os.chmod(p, m)
        touches = b"oo"
    elif disposition == "lien":
        cible = os.path.join(ailleurs, "cible.MIF")
        with open(cible, "wb") as f:
            f.write(CIBLE)
        os.chmod(cible, 0o600)
        os.symlink("../ailleurs/cible.MIF", mif)
        with open(mid, "wb") as f:
            f.write(ANCIEN_MID)
        touches = b"oo"
    elif disposition == "lien_physique":
        with open(mif, "wb") as f:
            f.write(ANCIEN_MIF)
        os.link(mif, os.path.join(dossier, "copie.MIF"))
        with open(mid, "wb") as f:
            f.write(ANCIEN_MID)
        touches = b"oo"
    return base, dossier, ailleurs, touches

def lancer(dossier, touches, limite=None, arret=False):
    """One run in its folder; with arret, SIGINT once the run has written a
    megabyte to a file that was not there (or has grown); answers the status
    and the screen."""
    tailles = {n: os.lstat(os.path.join(dossier, n)).st_size for n in os.listdir(dossier)}
    def limiter():
        if limite is not None:
            import resource
            resource.setrlimit(resource.RLIMIT_FSIZE, (limite, limite))
    p = subprocess.Popen([KERDAN, "x.e00"], cwd=dossier, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, preexec_fn=limiter)
    p.stdin.write(touches); p.stdin.close()
    if arret:
        fin = time.monotonic() + 60
        while p.poll() is None and time.monotonic() < fin:
            try:
                ecrits = [os.lstat(os.path.join(dossier, n)).st_size - tailles.get(n, 0) for n in os.listdir(dossier)]
            except FileNotFoundError:
                continue
            if max(ecrits + [0]) > 1 << 20:
                p.send_signal(signal.SIGINT)
                break
            time.sleep(0.0005)
    ecran = p.stdout.read()
    return p.wait(), ecran

# Runs that fail: the folder and the one beside it as they were.
for disposition in ("vide", "anciennes", "lien", "lien_physique"):
    echecs = [(nom, entree, {}) for nom, entree in refusees.items()]
    echecs += [("ecriture", grande, {"limite": 2 << 20}), ("arret", grande, {"arret": True})]
    for nom, entree, options in echecs:
        cas = "%s_%s" % (nom, disposition)
        base, dossier, ailleurs, touches = preparer(cas, disposition, entree)
        avant = instantane(dossier, ailleurs)
        statut, ecran = lancer(dossier, touches, **options)
        if statut != 1:
            faute(cas, "statut %d au lieu de 1 : %r" % (statut, ecran[-300:]))
        if nom == "arret" and "Arrêt du programme par l'utilisateur".encode() not in ecran:
            faute(cas, "pas d'arrêt à l'écran : %r" % ecran[-300:])
        apres = instantane(dossier, ailleurs)
        for d in differences(avant, apres)[:6]:
            faute(cas, d)

# Runs that end well: the bytes of the reference run, put in place.
for disposition in ("vide", "anciennes", "lien", "lien_physique"):
    cas = "bonne_%s" % disposition
    base, dossier, ailleurs, touches = preparer(cas, disposition, grande)
    avant = instantane(dossier, ailleurs)
    statut, ecran = lancer(dossier, touches)
    if statut != 0:
        faute(cas, "statut %d : %r" % (statut, ecran[-300:])); continue
    mif, mid = os.path.join(dossier, "x.MIF"), os.path.join(dossier, "x.MID")
    for p, attendu in ((mif, REF_MIF), (mid, REF_MID)):
        if not os.path.isfile(p) or os.path.islink(p) or lire(p) != attendu:
            faute(cas, "%s n'est pas un fichier de la conversion de référence" % os.path.basename(p))
        elif os.lstat(p).st_nlink != 1:
            faute(cas, "%s a %d liens" % (os.path.basename(p), os.lstat(p).st_nlink))
    restants = sorted(set(os.listdir(dossier)) - {"x.e00", "x.MIF", "x.MID", "copie.MIF"})
    if restants:
        faute(cas, "fichiers restés : %s" % restants)
    apres = instantane(dossier, ailleurs)
    ailleurs_rel = os.path.relpath(ailleurs, racine)
    changes = [d for d in differences(avant, apres) if d.startswith(ailleurs_rel)]
    if changes:
        faute(cas, "le dossier d'à côté a changé : %s" % changes[:3])
    mode_defaut = stat.S_IMODE(os.lstat(os.path.join(ref, "x.MIF")).st_mode)
    modes = {"anciennes": (0o640, 0o604), "lien": (0o600, mode_defaut)}.get(disposition, (mode_defaut, mode_defaut))
    for p, m in zip((mif, mid), modes):
        if os.path.isfile(p) and stat.S_IMODE(os.lstat(p).st_mode) != m:
            faute(cas, "%s : mode %o au lieu de %o" % (os.path.basename(p), stat.S_IMODE(os.lstat(p).st_mode), m))
    if disposition == "lien_physique":
        copie = os.path.join(dossier, "copie.MIF")
        if lire(copie) != ANCIEN_MIF or os.lstat(copie).st_nlink != 1:
            faute(cas, "l'autre nom du MIF a changé")
    if disposition == "lien" and lire(os.path.join(ailleurs, "cible.MIF")) != CIBLE:
        faute(cas, "le fichier où menait le lien a changé")

# A link that leads nowhere, into another folder (alone, or with a MID that
# cannot be opened): refused before anything is written; nothing is created
# where it leads.
for nom, mid_repertoire in (("lien_mort", False), ("lien_mort_mid_repertoire", True)):
    base, dossier, ailleurs, touches = preparer(nom, "vide", grande)
    os.symlink("../ailleurs/absent.MIF", os.path.join(dossier, "x.MIF"))
    if mid_repertoire:
        os.mkdir(os.path.join(dossier, "x.MID"))
    avant = instantane(dossier, ailleurs)
    statut, ecran = lancer(dossier, b"")
    attendu = 'Erreur système : ouverture du fichier "x.MIF" impossible'.encode()
    if statut != 1 or attendu not in ecran:
        faute(nom, "statut %d, écran %r" % (statut, ecran[-200:]))
    for d in differences(avant, instantane(dossier, ailleurs))[:4]:
        faute(nom, d)

shutil.rmtree(racine, ignore_errors=True)
for f in fautes:
    print("ÉCHEC:", f)
print("sorties entières : %d fautes" % len(fautes))
sys.exit(1 if fautes else 0)
EOF
