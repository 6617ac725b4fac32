// The item definitions of the attribute table whose records become the MID
// rows (.AAT for lines, .PAT otherwise): the coverage's own bookkeeping
// items are passed over, each kept item's type and width are checked, and
// the width is turned into the characters its values take in a record.
#include <cstring>

#include "lecture/attributs.h"
#include "lecture/lecture_e00.h"
#include "support/fichiers.h"
#include "support/memoire.h"
#include "support/textes.h"
#include "support/messages.h"

// Steps of this piece only, defined below.
static void teste_validite_de_l_attribut(t_etat &e, unsigned char type, int &longueur);
[[noreturn]] static void longueur_attribut_non_prevue(t_etat &e);

namespace {
constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;

// The width of an item stands after its name, which takes at most 16
// columns: in the three columns from offset 16, or in the four from offset
// 15 when the name is shorter (a width of four digits, up to 4096, then
// fills offset 15). A name of 16 characters, which fills offset 15 itself,
// leaves the width its own three columns: its last character, a digit
// included, is never read as part of the width. Blanks, then digits up to
// offset 18.
bool e_lire_largeur(const char *ligne, int &largeur) {
    constexpr size_t NOM = 16, FIN = 19;
    if (std::strlen(ligne) < FIN) return false;
    bool nom_de_16 = std::memchr(ligne, ' ', NOM) == nullptr;
    size_t i = nom_de_16 ? NOM : NOM - 1;
    while (i < FIN && ligne[i] == ' ') ++i;
    if (i == FIN) return false;
    int valeur = 0;
    for (; i < FIN; ++i) {
        if (ligne[i] < '0' || ligne[i] > '9') return false;
        valeur = valeur * 10 + (ligne[i] - '0');
    }
    largeur = valeur;
    return true;
}

// One line of the table's header or item definitions, whose columns are read.
void lire_ligne_de_la_table(t_etat &e) {
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info);
    teste_longueur_de_ligne(e);
}

const char *accord(int64_t n, const char *singulier, const char *pluriel) { return n > 1 ? pluriel : singulier; }

}  // namespace

// The table that gives the MID rows must hold one record for each object
// of the section the MIF is made from (polygons with the universe, arcs or
// labels, as the analysis counted them): otherwise the counts are refused.
static void teste_enregistrements_par_objet(t_etat &e) {
    int64_t objets = 0;
    const char *table = ".PAT";
    const char *singulier = "polygone";
    const char *pluriel = "polygones";
    switch (e.i_type_voulu_de_fichier) {
    case TYPE_POLYGONES:
    case TYPE_ARCS_FERMES: objets = e.l_nb_enregistrements_poly; break;
    case TYPE_POINTS:
        objets = e.l_nb_enregistrements_poly;
        singulier = "point";
        pluriel = "points";
        break;
    case TYPE_LIGNES:
        objets = e.l_nb_arcs_comptes;
        table = ".AAT";
        singulier = "arc";
        pluriel = "arcs";
        break;
    default: return;
    }
    if (objets < 0 || objets == e.l_nb_labels) return;
    erreur_traitement(e, "la table \"%s\" a %lld %s pour %lld %s", table, static_cast<long long>(e.l_nb_labels),
                      accord(e.l_nb_labels, "enregistrement", "enregistrements"), static_cast<long long>(objets),
                      accord(objets, singulier, pluriel));
}

// The characters that the item defined on the line just read takes in a
// record: a real by its byte size, in single as in double precision (an
// export may give AREA and PERIMETER 8 bytes in an IFO 2 part).
static int i_largeur_dans_l_enregistrement(t_etat &e) {
    unsigned char type = std::strlen(e.t_ligne_lue) > 35 ? static_cast<unsigned char>(e.t_ligne_lue[35] - '0')
                                                         : static_cast<unsigned char>(0);
    int largeur = -1;
    e_lire_largeur(e.t_ligne_lue, largeur);
    teste_validite_de_l_attribut(e, type, largeur);
    return largeur;
}

void recuperation_attributs_labels(t_etat &e) {
    int comptables = e.i_type_voulu_de_fichier == TYPE_LIGNES ? 6 : 3;
    lire_ligne_de_la_table(e);
    bool lu[3] = {};
    e.i_nb_attributs_utilises = static_cast<int>(lire_entier_en_colonnes(e.t_ligne_lue, 34, 4, lu[0]));
    e.i_nb_attributs_reels = static_cast<int>(lire_entier_en_colonnes(e.t_ligne_lue, 38, 4, lu[1]));
    e.l_nb_labels = lire_entier_en_colonnes(e.t_ligne_lue, 46, 10, lu[2]);
    const char *table = e.i_type_voulu_de_fichier == TYPE_LIGNES ? ".AAT" : ".PAT";
    // A header whose counts cannot be read, or that lacks the bookkeeping
    // items every attribute table opens with, gives nothing to convert.
    if (!lu[0] || !lu[1] || !lu[2] || e.l_nb_labels < 0 || e.i_nb_attributs_reels < comptables ||
        e.i_nb_attributs_utilises < 0 || e.i_nb_attributs_utilises > e.i_nb_attributs_reels) {
        erreur_traitement(e, "l'en-tête de la table \"%s\" est illisible dans le fichier ARC/INFO", table);
    }
    int ecart = e.i_nb_attributs_reels - e.i_nb_attributs_utilises;
    if (ecart == 1) {
        remarque(e, "le dernier champ des attributs est toujours vide");
    } else if (ecart > 1) {
        remarque(e, "les %d derniers champs des attributs sont tous vides", ecart);
    }
    MALLOC_OCTET(e, &e.b_attribut_arc_info, e.i_nb_attributs_reels);
    MALLOC_ENTIER(e, &e.i_longueur_attribut_arc_info, e.i_nb_attributs_reels);
    e.i_nb_attributs_reels -= comptables;
    e.i_nb_attributs_utilises -= comptables;
    if (e.i_nb_attributs_utilises < 0) e.i_nb_attributs_utilises = 0;
    e.i_largeur_comptables = 0;
    for (int i = 0; i < comptables; ++i) {
        lire_ligne_de_la_table(e);
        e.i_largeur_comptables += i_largeur_dans_l_enregistrement(e);
    }
    if (e.i_largeur_comptables >= 80) {
        erreur_traitement(e, "l'en-tête de la table \"%s\" est illisible dans le fichier ARC/INFO", table);
    }
    e.l_pos_noms_des_attributs = e.s_arc_info->position();
    for (int i = 0; i < e.i_nb_attributs_reels; ++i) {
        lire_ligne_de_la_table(e);
        // A line too short to hold its type code has none.
        unsigned char type = std::strlen(e.t_ligne_lue) > 35
                                 ? static_cast<unsigned char>(e.t_ligne_lue[35] - '0')
                                 : static_cast<unsigned char>(0);
        int largeur = -1;  // stays so when no width can be read
        e_lire_largeur(e.t_ligne_lue, largeur);
        e.b_attribut_arc_info[i] = type;
        teste_validite_de_l_attribut(e, type, largeur);
        e.i_longueur_attribut_arc_info[i] = largeur;
    }
    e.l_pos_debut_donnees_label = e.s_arc_info->position();
    teste_enregistrements_par_objet(e);
}

static void teste_validite_de_l_attribut(t_etat &e, unsigned char type, int &longueur) {
    switch (type) {
    case 1:
        if (longueur != 8) longueur_attribut_non_prevue(e);
        break;
    case 2:
        if (longueur < 1 || longueur > 4096) longueur_attribut_non_prevue(e);
        break;
    case 3:
        if (longueur < 1 || longueur > 16) longueur_attribut_non_prevue(e);
        break;
    case 4:
        if (longueur < 1 || longueur > 14) longueur_attribut_non_prevue(e);
        longueur = 14;
        break;
    case 5:
        if (longueur != 4) longueur_attribut_non_prevue(e);
        longueur = 11;
        break;
    case 6:
        if (longueur == 4) {
            longueur = 14;
        } else if (longueur == 8) {
            longueur = 24;
        } else {
            longueur_attribut_non_prevue(e);
        }
        break;
    default:
        erreur_traitement(e, "type d'ATTRIBUT indéfini dans la ligne :\n%s", e.t_ligne_lue);
    }
}

static void longueur_attribut_non_prevue(t_etat &e) {
    erreur_traitement(e, "Longueur de l'attribut non prévue dans la ligne : %s", e.t_ligne_lue);
}
