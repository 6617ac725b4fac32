// The MID phase: one row of attribute values per MIF object, from the
// records of the attribute table in their fixed-width layout, read through
// the reader of 80-column records (lecture/colonnes_e00): each used item is
// cut from the record at its width, where it stands when the line holds it
// whole, and put into the window of the rows (ombre_mid) as a value
// (valeurs_mid). What the wanted type's description says decides which
// records give rows: none for the universe polygon, one for each ring
// under the closed-arc conversion (the ring rule of ecriture/anneaux.h).
//
// The file gets what it always got, byte for byte and at the same moments:
// a fault in the middle of a value leaves the characters read so far.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ecriture/lignes_mid.h"
#include "ecriture/anneaux.h"
#include "ecriture/ombre_mid.h"
#include "ecriture/valeurs_mid.h"
#include "lecture/colonnes_e00.h"
#include "lecture/lecture_e00.h"
#include "lecture/type_couverture.h"
#include "support/arret.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/messages.h"
#include "support/sortie.h"
#include "support/textes.h"
#include "support/source_compressee.h"

// Steps of this piece only, defined below.
static void preliminaires_du_fichier_mid(t_session &e, const t_couverture &cv);
static void affiche_pourcent_conver_mid(t_session &e, const t_couverture &cv, int64_t r);
static void montre_probleme_virgule_guil(t_contexte &e, int64_t n);

namespace {

constexpr int LARGEUR_MAX = 4096;  // the widest item the analysis lets through

// The state of the MID phase, reused from record to record: the window, the
// reader of the record's columns, the characters of the item being read,
// the value being rewritten, the values enclosed in double quotes so far.
// It is the receiver of the column reader: the pieces of the record go to
// the items.
struct t_mid {
    t_session &e;
    const t_couverture &cv;
    t_ombre ombre;
    t_lecteur_de_colonnes lecteur;
    std::vector<char> brut;
    t_valeur valeur;
    int64_t l_nb_virgules_ou_guillemets = 0;
    bool ecrire = false;
    int item = 0;  // the item being read
    int lus = 0;   // its characters read

    t_mid(t_session &session, const t_couverture &couverture) : e(session), cv(couverture) {}
    void donner(const char *c, int n, size_t lisibles);
    void ligne_finie();
    [[noreturn]] void faute(bool fin_de_fichier);
};

// The item being read is done with, its characters at brut: when the
// record is written, its value with its separator.
void finir_l_item(t_session &e, const t_couverture &cv, t_mid &m, const char *brut, size_t lisibles) {
    if (m.ecrire) {
        poser_la_valeur(m.ombre, m.valeur, m.l_nb_virgules_ou_guillemets, brut, lisibles, cv.b_attribut_arc_info[m.item],
                        cv.i_longueur_attribut_arc_info[m.item]);
        envoyer_s_il_faut(e, m.ombre);
        if (m.item + 1 < cv.i_nb_attributs_utilises) poser_un_separateur(e, m.ombre);
    }
    ++m.item;
    m.lus = 0;
}

// The items read whole are done with, up to the one being read.
void passer_les_items_lus(t_session &e, const t_couverture &cv, t_mid &m) {
    while (m.item < cv.i_nb_attributs_utilises && m.lus == cv.i_longueur_attribut_arc_info[m.item]) {
        finir_l_item(e, cv, m, m.brut.data(), m.brut.size());
    }
}

// A fault at a line end or at the end of the file while an item was read:
// when the record is written, what that value had written so far goes into
// the file first; then the fault is told.
[[noreturn]] void faute_dans_l_item(t_session &e, t_mid &m, bool fin_de_fichier) {
    if (m.ecrire) {
        t_valeur &v = m.valeur;
        v.commencer(m.lus);
        bool special = false;
        v.remplir(m.brut.data(), m.lus, special);
        m.ombre.poser(v.texte.data(), v.taille, false);
        envoyer(e, m.ombre);
    }
    if (fin_de_fichier) erreur_traitement(e, "fin de fichier atteinte");
    refuser_texte_apres_la_colonne_80(e, e.s_arc_info);
}

// The items that lie whole, one after the other, at the start of the n
// characters at c, the first of them not yet begun: each taken where it
// stands. Answers the characters they took.
int i_prendre_les_items_entiers(t_session &e, const t_couverture &cv, t_mid &m, const char *c, int n, size_t lisibles) {
    const int *largeurs = cv.i_longueur_attribut_arc_info;
    int pris = 0;
    while (m.item < cv.i_nb_attributs_utilises && largeurs[m.item] <= n - pris) {
        int largeur = largeurs[m.item];
        finir_l_item(e, cv, m, c + pris, lisibles - static_cast<size_t>(pris));
        pris += largeur;
    }
    return pris;
}

// n characters of the record, from c (nullptr: blanks; lisibles bytes may be
// read from it), to the items; an item that lies whole among them is taken
// where it stands.
void donner_aux_items(t_session &e, const t_couverture &cv, t_mid &m, const char *c, int n, size_t lisibles) {
    while (n > 0) {
        passer_les_items_lus(e, cv, m);
        if (c != nullptr && m.lus == 0) {
            int pris = i_prendre_les_items_entiers(e, cv, m, c, n, lisibles);
            c += pris;
            lisibles -= static_cast<size_t>(pris);
            n -= pris;
            if (n == 0) return;
        }
        int largeur = cv.i_longueur_attribut_arc_info[m.item];
        int prendre = std::min(n, largeur - m.lus);
        if (c != nullptr) {
            std::memcpy(m.brut.data() + m.lus, c, static_cast<size_t>(prendre));
            c += prendre;
            lisibles -= static_cast<size_t>(prendre);
        } else {
            std::memset(m.brut.data() + m.lus, ' ', static_cast<size_t>(prendre));
        }
        m.lus += prendre;
        n -= prendre;
    }
}

void t_mid::donner(const char *c, int n, size_t lisibles) { donner_aux_items(e, cv, *this, c, n, lisibles); }
void t_mid::ligne_finie() { passer_les_items_lus(e, cv, *this); }
void t_mid::faute(bool fin_de_fichier) { faute_dans_l_item(e, *this, fin_de_fichier); }

// The record's n bookkeeping characters from the line in place, when it
// holds them before its closing blanks (what the reader copies then, into
// t_ligne_lue); false, nothing read, otherwise.
bool lire_les_comptables_en_place(t_session &e, int n) {
    t_flux::t_vue_e00 vue{};
    if (n <= 0 || !e.s_arc_info->voir_ligne_e00(0, vue) || l_sans_blancs_finals(vue.octets, vue.longueur) < static_cast<size_t>(n)) {
        return false;
    }
    verifier_arret(e);
    std::memcpy(e.t_ligne_lue, vue.octets, static_cast<size_t>(n));
    e.t_ligne_lue[n] = '\0';
    e.s_arc_info->avancer(static_cast<size_t>(n));
    return true;
}

// One record: its bookkeeping values passed over, its used items written,
// one empty field for each trailing item, the line end. Answers whether
// the record ends inside a line that nothing has read to its end.
bool ecrire_un_enregistrement(t_session &e, const t_couverture &cv, t_mid &m, bool ecrire, int64_t largeur) {
    int fixes = cv.i_largeur_comptables;  // as their definitions say: 69 and 39 with 4-byte reals
    bool en_place = lire_les_comptables_en_place(e, fixes);
    if (!en_place) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, fixes, e.s_arc_info);
    teste_longueur_de_ligne(e);
    m.ecrire = ecrire;
    m.item = 0;
    m.lus = 0;
    m.lecteur.colonne = fixes;
    // A line that ended inside the bookkeeping values: the rest is blank.
    m.lecteur.lire = en_place || std::strchr(e.t_ligne_lue, '\n') == nullptr;
    m.lecteur.lire_colonnes(largeur, m);
    passer_les_items_lus(e, cv, m);
    if (!ecrire) return m.lecteur.lire && m.lecteur.colonne != 0;
    static const char virgules[] = ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,";
    for (int reste = cv.i_nb_attributs_reels - std::max(cv.i_nb_attributs_utilises, 0); reste > 0;) {
        int n = reste < 32 ? reste : 32;
        m.ombre.poser(virgules, static_cast<size_t>(n), false);
        m.ombre.ici += n;
        envoyer_s_il_faut(e, m.ombre);
        reste -= n;
    }
    m.ombre.poser("\r\n", 2, true);
    m.ombre.ici += 2;
    envoyer(e, m.ombre);
    return m.lecteur.lire && m.lecteur.colonne != 0;
}

// After the last record: the rest of its line, which no record reads, is
// passed over so that its length is tested too.
void finir_la_ligne(t_session &e) {
    int c = 0;
    do c = e.s_arc_info->lire_caractere();
    while (c >= 0 && c != '\n');
    teste_longueur_de_ligne(e);
}

// The characters of a record's used items, each item's width checked
// against what the analysis lets through and the bookkeeping values
// against a line: a table beyond them is refused, not read.
int64_t l_largeur_des_items(t_session &e, const t_couverture &cv, t_mid &m) {
    int fixes = cv.i_largeur_comptables;
    int64_t largeur = 0;
    int plus_large = 0;
    bool bon = fixes >= 0 && fixes < LARGEUR_LIGNE_E00;
    for (int i = 0; i < cv.i_nb_attributs_utilises; ++i) {
        int l = cv.i_longueur_attribut_arc_info[i];
        bon = bon && l >= 0 && l <= LARGEUR_MAX;
        plus_large = std::max(plus_large, l);
        largeur += l;
    }
    if (!bon) {
        const char *table = texte_voulu(e, cv, &t_type_voulu::t_table, 11);
        erreur_traitement(e, "l'en-tête de la table \"%s\" est illisible dans le fichier ARC/INFO", table);
    }
    m.brut.resize(static_cast<size_t>(plus_large) + 16);  // the scan of a value reads by sixteen
    return largeur;
}

// A polygon header read by the ring reader: its count of arc entries, the
// header's second line passed over in double precision.
int64_t lire_en_tete_d_anneaux(t_session &e, const t_couverture &cv) {
    int64_t entrees = lire_ligne_et_son_entier(e, e.s_anneaux, TAILLE_LIGNE_LUE);
    if (entrees != -1 && cv.e_polygones_en_double) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_anneaux);
    }
    return entrees;
}

// The number of rings of the next polygon of the section, as the closed-arc
// conversion wrote them (one object each, a Pline or None).
int64_t l_anneaux_du_polygone_suivant(t_session &e, const t_couverture &cv, bool &fin_de_section) {
    if (fin_de_section) return 0;
    int64_t entrees = lire_en_tete_d_anneaux(e, cv);
    if (entrees == -1) {
        fin_de_section = true;
        return 0;
    }
    int64_t anneaux = 0;
    t_suite_d_anneaux suite;
    for (int64_t i = 0; i < entrees; ++i) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_anneaux);
        bool arc_lu = false;
        if (suite.e_ouvre(lire_entier(e.t_ligne_lue, 0, 10, arc_lu))) ++anneaux;
    }
    return anneaux;
}

void ouvrir_lecteur_d_anneaux(t_session &e, const t_couverture &cv) {
    e_FOPEN(e, &e.s_anneaux, e.t_fichier_arc_info, "rt", true);
    lire_en_lignes_e00(e, e.s_anneaux, e.s_source_anneaux);
    FSEEK(e, e.s_anneaux, cv.l_pos_debut_table_poly);
    int64_t entrees = lire_en_tete_d_anneaux(e, cv);
    for (int64_t i = 0; i < entrees; ++i) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_anneaux);
}

}  // namespace

void creation_du_fichier_mid(t_session &e, const t_couverture &cv) {
    preliminaires_du_fichier_mid(e, cv);
    t_mid m(e, cv);  // reused from record to record
    int64_t largeur = l_largeur_des_items(e, cv, m);
    m.ombre.flux = e.mid_info.s_flux;
    m.lecteur.flux = e.s_arc_info;
    m.ombre.debut = m.ombre.ici = m.ombre.haut = m.ombre.change = e.mid_info.s_flux->position();
    const t_type_voulu &voulu = type_voulu(e, cv, 12);
    bool polygones = voulu.e_polygone_universel;
    bool par_anneau = voulu.e_un_objet_par_anneau;
    if (par_anneau) ouvrir_lecteur_d_anneaux(e, cv);
    bool fin_de_section = false;
    bool ligne_entamee = false;
    for (int64_t r = 0; r < cv.l_nb_labels; ++r) {
        affiche_pourcent_conver_mid(e, cv, r);
        if (r == 0 && polygones) {
            ligne_entamee = ecrire_un_enregistrement(e, cv, m, false, largeur);
        } else if (par_anneau) {
            // One row for each Pline of the polygon, none when it gave none.
            int64_t fois = l_anneaux_du_polygone_suivant(e, cv, fin_de_section);
            // The record is read again from a line start: past the line end
            // the record before it may have left (a position inside a line
            // can be sought again only while the reader is in that line).
            e.s_arc_info->prendre_fin_de_ligne();
            int64_t debut = e.s_arc_info->position();
            if (fois == 0) ligne_entamee = ecrire_un_enregistrement(e, cv, m, false, largeur);
            for (int64_t k = 0; k < fois; ++k) {
                if (k > 0) FSEEK(e, e.s_arc_info, debut);
                ligne_entamee = ecrire_un_enregistrement(e, cv, m, true, largeur);
            }
        } else {
            ligne_entamee = ecrire_un_enregistrement(e, cv, m, true, largeur);
        }
    }
    if (ligne_entamee) finir_la_ligne(e);
    FCLOSE(e, &e.s_anneaux);
    oublier_source(e.s_source_anneaux);
    // What longer values put past the last row must not stay after it. The
    // rows still held are written first, so that a full disk is told as such.
    FFLUSH(e, e.mid_info.s_flux);
    if (!e.mid_info.s_flux->tronquer()) {
        erreur_systeme(e, "écriture de \"%s\" sur fichier", "");
    }
    e.sortie->fin_de_phase();
    if (m.l_nb_virgules_ou_guillemets > 0) montre_probleme_virgule_guil(e, m.l_nb_virgules_ou_guillemets);
}

static void preliminaires_du_fichier_mid(t_session &e, const t_couverture &cv) {
    legende_avec_nom_de_base(e, e.t_nom_de_base, "MID", "\n");
    FSEEK(e, e.s_arc_info, cv.l_pos_debut_donnees_label);
}

static void affiche_pourcent_conver_mid(t_session &e, const t_couverture &cv, int64_t r) {
    POURCENTAGE(e, cv.l_nb_labels > 0 ? static_cast<int>((r + 1) * 100 / cv.l_nb_labels) : 100);
}

static void montre_probleme_virgule_guil(t_contexte &e, int64_t n) {
    bool un = n == 1;
    avertissement(e, "%lld %s%s%s", static_cast<long long>(n),
                  un ? "champ de type caractère contient un ou plusieurs\n"
                     : "champs de type caractère contiennent un ou plusieurs\n",
                  "   virgules et guillemets. MAPINFO 2.0 peut avoir des problèmes,\n",
                  un ? "   modifiez-le avec un éditeur de texte si nécessaire"
                     : "   modifiez-les avec un éditeur de texte si nécessaire");
}
