// The MID file: one row of attribute values per MIF object, read character
// by character from the records of the attribute table in their fixed-width
// layout (lines of 80), blanks trimmed, dates rewritten day/month/year, and
// values holding a comma or a double quote enclosed in double quotes. The
// trimming, the dates and the quoting are done in the MID file itself, by
// short moves back within the value being written.
#include <cstdio>
#include <cstring>

#include "ecriture/lignes_mid.h"
#include "support/enveloppes.h"
#include "support/messages.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void preliminaires_du_fichier_mid(t_etat &e);
static void affiche_pourcent_conver_mid(t_etat &e, int64_t r);
static void lecture_ecriture_d_une_donnee(t_etat &e, int &colonne, int i, bool ecrire, bool &lire);
static void ecriture_caractere_fichier_mid(t_etat &e, bool ecrire, char c);
static void cas_particulier_de_la_date(t_etat &e, int64_t debut, bool ecrire);
static void cas_particuliers_champ_car(t_etat &e, int64_t debut, bool ecrire);
static void montre_probleme_virgule_guil(t_etat &e);

namespace {

constexpr int LARGEUR_LIGNE = 80;

void ecrire_texte_mid(t_etat &e, bool ecrire, const char *texte) {
    for (const char *p = texte; *p != '\0'; ++p) ecriture_caractere_fichier_mid(e, ecrire, *p);
}

// Every line end of a record is where its line is known whole: text past
// column 80 there is refused.
int lire_caractere_e00(t_etat &e) {
    int c = e.s_arc_info->lire_caractere();
    if (c < 0) erreur_traitement(e, "fin de fichier atteinte");
    if (c == '\n') teste_longueur_de_ligne(e);
    return c;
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
bool ecrire_un_enregistrement(t_etat &e, bool ecrire) {
    int fixes = e.i_type_voulu_de_fichier == TYPE_LIGNES ? 69 : 39;
    if (e.e_info_en_double) fixes = e.i_largeur_comptables;  // reals by byte size
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, fixes, e.s_arc_info);
    teste_longueur_de_ligne(e);
    int colonne = fixes;
    // A line that ended inside the bookkeeping values: the rest is blank.
    bool lire = std::strchr(e.t_ligne_lue, '\n') == nullptr;
    for (int i = 0; i < e.i_nb_attributs_utilises; ++i) {
        lecture_ecriture_d_une_donnee(e, colonne, i, ecrire, lire);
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
    for (int64_t r = 0; r < e.l_nb_labels; ++r) {
        affiche_pourcent_conver_mid(e, r);
        if (r == 0 && polygones) {
            ligne_entamee = ecrire_un_enregistrement(e, false);
        } else if (par_anneau) {
            // One row for each Pline of the polygon, none when it gave none.
            int64_t fois = l_anneaux_du_polygone_suivant(e, fin_de_section);
            int64_t debut = e.s_arc_info->position();
            if (fois == 0) ligne_entamee = ecrire_un_enregistrement(e, false);
            for (int64_t k = 0; k < fois; ++k) {
                if (k > 0) FSEEK(e, e.s_arc_info, debut);
                ligne_entamee = ecrire_un_enregistrement(e, true);
            }
        } else {
            ligne_entamee = ecrire_un_enregistrement(e, true);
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

static void lecture_ecriture_d_une_donnee(t_etat &e, int &colonne, int i, bool ecrire, bool &lire) {
    unsigned char type = e.b_attribut_arc_info[i];
    int largeur = e.i_longueur_attribut_arc_info[i];
    int64_t debut = e.s_mid_info->position();
    int64_t fin = debut;
    bool non_blanc = false;
    bool special = false;
    int k = 0;
    while (k < largeur) {
        int c = lire ? lire_caractere_e00(e) : ' ';
        if (c == '\n') {
            if (colonne <= LARGEUR_LIGNE) lire = false;
            continue;
        }
        if (c != ' ') {
            non_blanc = true;
            if (c == ',' || c == '"') special = true;
        }
        if (non_blanc) {
            ecriture_caractere_fichier_mid(e, ecrire, static_cast<char>(c));
            if (c == '"') ecriture_caractere_fichier_mid(e, ecrire, '"');
        }
        if (c != ' ') fin = e.s_mid_info->position();
        ++colonne;
        if (colonne == LARGEUR_LIGNE) {
            if (lire) lire_caractere_e00(e);
            lire = true;
            colonne = 0;
        }
        ++k;
    }
    if (type == 1 && ecrire) cas_particulier_de_la_date(e, debut, ecrire);
    if (type == 2) FSEEK(e, e.s_mid_info, fin);
    if (special && ecrire) cas_particuliers_champ_car(e, debut, ecrire);
}

static void ecriture_caractere_fichier_mid(t_etat &e, bool ecrire, char c) {
    if (!ecrire) return;
    FPRINTF_CARACTERE(e, e.s_mid_info, c);
}

static void cas_particulier_de_la_date(t_etat &e, int64_t debut, bool ecrire) {
    ecrire_texte_mid(e, true, "        ");
    FSEEK(e, e.s_mid_info, debut);
    char annee[8], mois[8], jour[8];
    const int longueurs[3] = {4, 2, 2};
    char *parties[3] = {annee, mois, jour};
    bool vide = true;
    for (int p = 0; p < 3; ++p) {
        lire_sauf_eol_et_test_eof(e, parties[p], longueurs[p], e.s_mid_info);
        parties[p][std::strcspn(parties[p], "\n")] = '\0';
        bool lu = false;
        if (lire_entier(parties[p], 0, longueurs[p], lu) == 0) {
            std::memset(parties[p], ' ', static_cast<size_t>(longueurs[p]));
            parties[p][longueurs[p]] = '\0';
        } else {
            vide = false;
        }
    }
    FSEEK(e, e.s_mid_info, debut);
    if (!vide && ecrire) {
        char date[32];
        std::snprintf(date, sizeof date, "%2s/%2s/%4s", jour, mois, annee);
        ecrire_texte_mid(e, ecrire, date);
    }
}

static void cas_particuliers_champ_car(t_etat &e, int64_t debut, bool ecrire) {
    ++e.l_nb_virgules_ou_guillemets;
    ecrire_texte_mid(e, ecrire, " \"");
    int64_t p = e.s_mid_info->position();
    int64_t longueur = p - debut - 2;
    for (int64_t i = 0; i < longueur; ++i) {
        FSEEK(e, e.s_mid_info, e.s_mid_info->position() - 3);
        int c = e.s_mid_info->lire_caractere();
        if (c < 0) erreur_traitement(e, "fin de fichier atteinte");
        ecriture_caractere_fichier_mid(e, ecrire, static_cast<char>(c));
    }
    FSEEK(e, e.s_mid_info, e.s_mid_info->position() - 2);
    ecriture_caractere_fichier_mid(e, ecrire, '"');
    FSEEK(e, e.s_mid_info, p);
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
