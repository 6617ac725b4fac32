"""The hand cases of compressed E00 (see compresse_cas.sh): each compressed
file NAME.e00 with its plain form NAME.clair.e00, or with NAME.refus, the
words of its refusal ("ligne N : what"); NAME.remarque when the flag and the
content disagree."""
import os
import sys

corpus, sortie = sys.argv[1:3]
rep = os.path.join(sortie, "cas")
os.makedirs(rep)


def lire(nom):
    return open(os.path.join(corpus, nom), "rb").read().decode("latin-1")


def ecrire(nom, texte):
    open(os.path.join(rep, nom), "wb").write(texte.encode("latin-1"))


def compresser(clair, largeur=80, premiere=80, fin="\n"):
    """A plain writer: the header line as it stands, then each line and
    "~}", "~" written "~~", cut into physical lines (the first of `premiere`
    characters)."""
    lignes = clair.split("\n")
    if lignes[-1] == "":
        lignes.pop()
    tete = lignes[0].replace("EXP  0", "EXP  1", 1)
    flot = "".join(l.replace("~", "~~") + "~}" for l in lignes[1:])
    morceaux, i, n = [], 0, premiere
    while i < len(flot):
        morceaux.append(flot[i:i + n])
        i += n
        n = largeur
    return tete + fin + fin.join(morceaux) + fin


def ligne_de(texte, position):
    return texte.count("\n", 0, position) + 1


def cas_clair(nom, compresse, clair, remarque=None):
    ecrire(nom + ".e00", compresse)
    ecrire(nom + ".clair.e00", clair)
    if remarque:
        open(os.path.join(rep, nom + ".remarque"), "w", encoding="utf-8").write(remarque)


def cas_refus(nom, compresse, position, quoi):
    ecrire(nom + ".e00", compresse)
    open(os.path.join(rep, nom + ".refus"), "w", encoding="utf-8").write(
        "ligne %d : %s" % (ligne_de(compresse, position), quoi))


poly = lire("gdal-autotest/testpoly.e00")
points = lire("gdal-autotest/testpoint.e00")
assert poly.startswith("EXP  0") and points.startswith("EXP  0")

# Conversions: the compressed form converts as the plain one.
cas_clair("ecrit_simplement", compresser(poly), poly)
cas_clair("premiere_ligne_78", compresser(poly, premiere=78), poly)
cas_clair("lignes_de_79", compresser(poly, largeur=79, premiere=79), poly)
cas_clair("crlf", compresser(poly, fin="\r\n"), poly)
# A logical line over 80 characters in a section passed over (a SIN line
# of 100), and in the arcs (refused as the plain file refuses it).
long_sin = poly.replace("SIN  2\nEOX\n", "SIN  2\n" + "S" * 100 + "\nEOX\n", 1)
assert long_sin != poly
cas_clair("ligne_longue_passee", compresser(long_sin), long_sin)
l = poly.split("\n")
l[2] = l[2] + " " * 10 + "X" * 10
long_arc = "\n".join(l)
cas_clair("ligne_longue_arc", compresser(long_arc), long_arc)
ecrire("ligne_longue_arc.refus_clair", "")
# The twelve digits before the point of a packed number: "~-" reads as "-",
# the pairs as text (as e00conv reads it); here in a label's text item.
valeur = "05103084340000"
assert valeur in points
conflit = compresser(points).replace(valeur, "~--CYo{-C", 1)
cas_clair("conflit_tilde_moins", conflit, points.replace(valeur, "--CYo{-C", 1))
# Forty digits packed in one number, and a blank run across a line end.
quarante = "1234567890" * 4
paires = "".join(chr(33 + int(quarante[k:k + 2])) for k in range(0, 40, 2))
sin = poly.replace("SIN  2\nEOX\n", "SIN  2\n" + quarante + "\nEOX\n", 1)
cas_clair("quarante_chiffres", compresser(poly).replace("SIN  2~}", "SIN  2~}~!" + paires + "~}", 1), sin)
# A whole file shorter than a physical line: not a coverage, refused as the
# plain one is.
petit = "EXP  0 /A\nEOS\n"
cas_clair("fichier_court", compresser(petit), petit)
ecrire("fichier_court.refus_clair", "")
# The flag that the content contradicts: the content wins, with a remark.
cas_clair("drapeau_0", compresser(poly).replace("EXP  1", "EXP  0", 1), poly,
          "fichier compressé, bien que son en-tête dise le contraire")
cas_clair("drapeau_1_clair", poly.replace("EXP  0", "EXP  1", 1), poly,
          "fichier non compressé, bien que son en-tête le dise compressé")

# Refusals, the physical line of the fault named.
c = compresser(poly, fin="\r\n")
cas_refus("ctrl_z", c + "\x1a", len(c), "caractère de fin de fichier DOS (Ctrl-Z)")
c = compresser(poly)
milieu = c.index("~}", len(c) // 2) + 2
for nom, coupe in [("coupe_tilde", "~"), ("coupe_blancs", "~ "), ("coupe_paire", "~1x}")]:
    texte = c[:milieu] + coupe + "\n"
    cas_refus(nom, texte, milieu, "fichier coupé au milieu d'un code")
for nom, code in [("code_accolade", "~{"), ("code_barre", "~|")]:
    cas_refus(nom, c[:milieu] + code + c[milieu:], milieu + 1, "code inconnu")
cas_refus("blancs_apres_p", c[:milieu] + "~ q" + c[milieu:], milieu + 2, "nombre de blancs illisible")
cas_refus("chiffres_trop_longs", c[:milieu] + "~!" + "!" * 41 + " " + c[milieu:], milieu + 2 + 40,
          "nombre compressé trop long")
cas_refus("octet_nul", c[:milieu] + "\0" + c[milieu:], milieu, "octet nul")
