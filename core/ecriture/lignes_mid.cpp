// The MID file: one row of attribute values per MIF object, read character
// by character from the records of the attribute table in their fixed-width
// layout (lines of 80), blanks trimmed, dates rewritten day/month/year, and
// values holding a comma or a double quote enclosed in double quotes. Each
// value is put together in memory (t_valeur) by the same steps that once
// wrote it straight into the file, moves back included; the file then gets
// its bytes in two writes at most, so that the file is reached, and a full
// disk found, at the very byte it was before.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ecriture/lignes_mid.h"
#include "support/enveloppes.h"
#include "support/messages.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void preliminaires_du_fichier_mid(t_etat &e);
static void affiche_pourcent_conver_mid(t_etat &e, int64_t r);
static void ecriture_caractere_fichier_mid(t_etat &e, bool ecrire, char c);
static void montre_probleme_virgule_guil(t_etat &e);

namespace {

constexpr int LARGEUR_LIGNE = 80;

// One value of a MID row, as the bytes from its start in the MID file: what
// stands there (texte: taille bytes, ici the writing position) and, in
// order, the bytes that first reached each place past the value's start
// (the first `envoyes` of them already in the file). Both are one until a
// move back rewrites the value (retoucher); the bytes first written are then
// kept apart.
struct t_valeur {
    std::vector<char> texte;
    std::vector<char> premiers;
    size_t taille = 0;
    size_t ici = 0;
    size_t envoyes = 0;
    bool retouche = false;

    // A value of at most `largeur` characters read (each may be doubled)
    // finds room without growing.
    void commencer(int largeur) {
        size_t place = 2 * static_cast<size_t>(largeur > 0 ? largeur : 0) + 32;
        if (texte.size() < place) texte.resize(place);
        taille = ici = envoyes = 0;
        retouche = false;
    }
    void ecrire(char c) {
        if (c == '\0') return;  // an empty text: nothing is written
        if (ici == taille) {
            if (taille == texte.size()) grandir();
            if (retouche) premiers[taille] = c;
            ++taille;
        }
        texte[ici++] = c;
    }
    void ecrire(const char *t) {
        for (; *t != '\0'; ++t) ecrire(*t);
    }
    void grandir() {
        texte.resize(2 * texte.size() + 32);
        if (retouche) premiers.resize(texte.size());
    }
    // Before a move back: the bytes written so far are kept as first written.
    void retoucher() {
        if (retouche) return;
        if (premiers.size() < texte.size()) premiers.resize(texte.size());
        std::memcpy(premiers.data(), texte.data(), taille);
        retouche = true;
    }
    const char *octets_premiers() const { return retouche ? premiers.data() : texte.data(); }
};

// The bytes of the value not yet in the file, from where the file stands
// (the value's start plus what was sent).
void envoyer_les_premiers(t_etat &e, t_valeur &v) {
    FPRINTF_OCTETS(e, e.s_mid_info, v.octets_premiers() + v.envoyes, v.taille - v.envoyes);
    v.envoyes = v.taille;
}

// The value into the file from its start: its first bytes, then, where
// moves back changed them, what it holds; the file is left where the
// value's writing ended.
void envoyer_la_valeur(t_etat &e, t_valeur &v, int64_t debut) {
    envoyer_les_premiers(e, v);
    if (v.retouche && std::memcmp(v.texte.data(), v.premiers.data(), v.ici) != 0) {
        FSEEK(e, e.s_mid_info, debut);
        FPRINTF_OCTETS(e, e.s_mid_info, v.texte.data(), v.ici);
    } else if (v.ici != v.taille) {
        FSEEK(e, e.s_mid_info, debut + static_cast<int64_t>(v.ici));
    }
}

// A date (yyyymmdd) rewritten day/month/year, its parts that read as zero
// left blank; nothing at all when every part is zero.
void cas_particulier_de_la_date(t_valeur &v) {
    v.retoucher();
    v.ecrire("        ");
    char parties[3][8];
    const int longueurs[3] = {4, 2, 2};
    bool vide = true;
    size_t p0 = 0;
    for (int p = 0; p < 3; ++p) {
        std::memcpy(parties[p], v.texte.data() + p0, static_cast<size_t>(longueurs[p]));
        parties[p][longueurs[p]] = '\0';
        p0 += static_cast<size_t>(longueurs[p]);
        bool lu = false;
        if (lire_entier(parties[p], 0, longueurs[p], lu) == 0) {
            std::memset(parties[p], ' ', static_cast<size_t>(longueurs[p]));
        } else {
            vide = false;
        }
    }
    v.ici = 0;
    if (!vide) {
        char date[16];
        std::memcpy(date, parties[2], 2);
        date[2] = '/';
        std::memcpy(date + 3, parties[1], 2);
        date[5] = '/';
        std::memcpy(date + 6, parties[0], 4);
        date[10] = '\0';
        v.ecrire(date);
    }
}

// A value holding a comma or a double quote: enclosed in double quotes, by
// the same shifts one place to the right that were once made in the file.
void cas_particuliers_champ_car(t_etat &e, t_valeur &v) {
    ++e.l_nb_virgules_ou_guillemets;
    v.retoucher();
    v.ecrire(" \"");
    size_t p = v.ici;
    size_t longueur = p - 2;
    for (size_t i = 0; i < longueur; ++i) {
        v.ici -= 3;
        char c = v.texte[v.ici++];
        v.ecrire(c);
    }
    v.ici -= 2;
    v.ecrire('"');
    v.ici = p;
}

// Every line end of a record is where its line is known whole: text past
// column 80 there is refused. Before a fault is told, the value being read
// gets into the file what it had written so far.
int fin_de_ligne_ou_faute(t_etat &e, t_valeur &v, bool ecrire, int c) {
    bool faute = c < 0 || (c == '\n' && e.s_arc_info->e_texte_apres_colonne_80());
    if (faute && ecrire) envoyer_les_premiers(e, v);
    if (c < 0) erreur_traitement(e, "fin de fichier atteinte");
    if (c == '\n') teste_longueur_de_ligne(e);
    return c;
}

inline int lire_caractere_e00(t_etat &e, t_valeur &v, bool ecrire) {
    int c = e.s_arc_info->lire_caractere();
    if (c > 0 && c != '\n') return c;
    return fin_de_ligne_ou_faute(e, v, ecrire, c);
}

// One value of the record: its width of characters read across the line
// ends, written from its first non-blank; a character value trimmed, a
// date rewritten, a value with a comma or a double quote enclosed.
void lecture_ecriture_d_une_donnee(t_etat &e, int &colonne, int i, bool ecrire, bool &lire, t_valeur &v) {
    unsigned char type = e.b_attribut_arc_info[i];
    int largeur = e.i_longueur_attribut_arc_info[i];
    int64_t debut = e.s_mid_info->position();
    v.commencer(largeur);
    size_t fin = 0;
    bool non_blanc = false;
    bool special = false;
    int k = 0;
    while (k < largeur) {
        int c = lire ? lire_caractere_e00(e, v, ecrire) : ' ';
        if (c == '\n') {
            if (colonne <= LARGEUR_LIGNE) lire = false;
            continue;
        }
        if (c != ' ') {
            non_blanc = true;
            if (c == ',' || c == '"') special = true;
        }
        if (non_blanc && ecrire) {
            v.ecrire(static_cast<char>(c));
            if (c == '"') v.ecrire('"');
        }
        if (c != ' ') fin = v.ici;
        ++colonne;
        if (colonne == LARGEUR_LIGNE) {
            if (lire) lire_caractere_e00(e, v, ecrire);
            lire = true;
            colonne = 0;
        }
        ++k;
    }
    if (!ecrire) return;
    if (type == 1) cas_particulier_de_la_date(v);
    if (type == 2) v.ici = fin;
    if (special) cas_particuliers_champ_car(e, v);
    envoyer_la_valeur(e, v, debut);
}

// After the last record: the rest of its line, which no record reads, is
// passed over so that its length is tested too.
void finir_la_ligne(t_etat &e) {
    int c = 0;
    do c = e.s_arc_info->lire_caractere();
    while (c >= 0 && c != '\n');
    teste_longueur_de_ligne(e);
}

// One record: its bookkeeping values passed over, its used items written,
// one empty field for each trailing item, the line end. Answers whether
// the record ends inside a line that nothing has read to its end.
bool ecrire_un_enregistrement(t_etat &e, bool ecrire, t_valeur &valeur) {
    int fixes = e.i_type_voulu_de_fichier == TYPE_LIGNES ? 69 : 39;
    if (e.e_info_en_double) fixes = e.i_largeur_comptables;  // reals by byte size
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, fixes, e.s_arc_info);
    teste_longueur_de_ligne(e);
    int colonne = fixes;
    // A line that ended inside the bookkeeping values: the rest is blank.
    bool lire = std::strchr(e.t_ligne_lue, '\n') == nullptr;
    for (int i = 0; i < e.i_nb_attributs_utilises; ++i) {
        lecture_ecriture_d_une_donnee(e, colonne, i, ecrire, lire, valeur);
        if (i + 1 < e.i_nb_attributs_utilises) ecriture_caractere_fichier_mid(e, ecrire, ',');
    }
    for (int i = e.i_nb_attributs_utilises; i < e.i_nb_attributs_reels; ++i) {
        ecriture_caractere_fichier_mid(e, ecrire, ',');
    }
    ecriture_caractere_fichier_mid(e, ecrire, '\n');
    return lire && colonne != 0;
}

// The number of rings of the next polygon of the section, as the closed-arc
// conversion wrote them: each run of non-zero arc numbers is one Pline, an
// arc without points neither begins nor ends a ring (the arc index is still
// there to tell).
// A polygon header read by the ring reader: its count of arc entries, the
// header's second line passed over in double precision.
int64_t lire_en_tete_d_anneaux(t_etat &e) {
    int64_t entrees = lire_ligne_et_son_entier(e, e.s_anneaux, TAILLE_LIGNE_LUE);
    if (entrees != -1 && e.e_polygones_en_double) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_anneaux);
    }
    return entrees;
}

int64_t l_anneaux_du_polygone_suivant(t_etat &e, bool &fin_de_section) {
    if (fin_de_section) return 0;
    int64_t entrees = lire_en_tete_d_anneaux(e);
    if (entrees == -1) {
        fin_de_section = true;
        return 0;
    }
    int64_t anneaux = 0;
    bool dans_un_anneau = false;
    for (int64_t i = 0; i < entrees; ++i) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_anneaux);
        bool arc_lu = false;
        bool non_nul = lire_entier(e.t_ligne_lue, 0, 10, arc_lu) != 0;
        if (non_nul && !dans_un_anneau) ++anneaux;
        dans_un_anneau = non_nul;
    }
    return anneaux;
}

void ouvrir_lecteur_d_anneaux(t_etat &e) {
    e_FOPEN(e, &e.s_anneaux, e.t_fichier_arc_info, "rt", true);
    e.s_anneaux->lignes_e00();
    FSEEK(e, e.s_anneaux, e.l_pos_debut_table_poly);
    int64_t entrees = lire_en_tete_d_anneaux(e);
    for (int64_t i = 0; i < entrees; ++i) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_anneaux);
}

}  // namespace

void creation_du_fichier_mid(t_etat &e) {
    preliminaires_du_fichier_mid(e);
    e.l_nb_virgules_ou_guillemets = 0;
    bool polygones = e.i_type_voulu_de_fichier == TYPE_POLYGONES || e.i_type_voulu_de_fichier == TYPE_ARCS_FERMES;
    bool par_anneau = e.i_type_voulu_de_fichier == TYPE_ARCS_FERMES;
    if (par_anneau) ouvrir_lecteur_d_anneaux(e);
    bool fin_de_section = false;
    bool ligne_entamee = false;
    t_valeur valeur;  // reused from value to value
    for (int64_t r = 0; r < e.l_nb_labels; ++r) {
        affiche_pourcent_conver_mid(e, r);
        if (r == 0 && polygones) {
            ligne_entamee = ecrire_un_enregistrement(e, false, valeur);
        } else if (par_anneau) {
            // One row for each Pline of the polygon, none when it gave none.
            int64_t fois = l_anneaux_du_polygone_suivant(e, fin_de_section);
            int64_t debut = e.s_arc_info->position();
            if (fois == 0) ligne_entamee = ecrire_un_enregistrement(e, false, valeur);
            for (int64_t k = 0; k < fois; ++k) {
                if (k > 0) FSEEK(e, e.s_arc_info, debut);
                ligne_entamee = ecrire_un_enregistrement(e, true, valeur);
            }
        } else {
            ligne_entamee = ecrire_un_enregistrement(e, true, valeur);
        }
    }
    if (ligne_entamee) finir_la_ligne(e);
    FCLOSE(e, &e.s_anneaux, true);
    // What the moves back withdrew must not stay after the last row. The
    // rows still held are written first, so that a full disk is told as such.
    FFLUSH(e, e.s_mid_info);
    if (!e.s_mid_info->tronquer()) {
        erreur_systeme(e, "écriture de \"%s\" sur fichier", "");
    }
    e.sortie->fin_de_phase();
    if (e.l_nb_virgules_ou_guillemets > 0) montre_probleme_virgule_guil(e);
}

static void preliminaires_du_fichier_mid(t_etat &e) {
    legende_avec_nom_de_base(e, "MID", "\n");
    FSEEK(e, e.s_arc_info, e.l_pos_debut_donnees_label);
}

static void affiche_pourcent_conver_mid(t_etat &e, int64_t r) {
    POURCENTAGE(e, e.l_nb_labels > 0 ? static_cast<int>((r + 1) * 100 / e.l_nb_labels) : 100);
}

static void ecriture_caractere_fichier_mid(t_etat &e, bool ecrire, char c) {
    if (!ecrire) return;
    FPRINTF_CARACTERE(e, e.s_mid_info, c);
}

static void montre_probleme_virgule_guil(t_etat &e) {
    bool un = e.l_nb_virgules_ou_guillemets == 1;
    avertissement(e, "%lld %s%s%s", static_cast<long long>(e.l_nb_virgules_ou_guillemets),
                  un ? "champ de type caractère contient un ou plusieurs\n"
                     : "champs de type caractère contiennent un ou plusieurs\n",
                  "   virgules et guillemets. MAPINFO 2.0 peut avoir des problèmes,\n",
                  un ? "   modifiez-le avec un éditeur de texte si nécessaire"
                     : "   modifiez-les avec un éditeur de texte si nécessaire");
}
