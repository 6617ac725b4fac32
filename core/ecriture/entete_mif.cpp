// The MIF header: version, delimiter, the coordinate system (the coverage's
// projection when --projection found it, with the coverage's bounds copied
// as the E00 spells them when the coordinates are planar, or widened to hold
// every double-precision point), the column list cleaned of the characters
// MapInfo refuses in a name, and the Data line after which the objects
// follow.
#include <cstdio>
#include <cstring>
#include <string>

#include "ecriture/bornes.h"
#include "ecriture/entete_mif.h"
#include "lecture/colonnes_e00.h"
#include "lecture/lecture_e00.h"
#include "support/fichiers.h"
#include "support/messages.h"

// Steps of this piece only, defined below.
static void ecrire_systeme_de_projection(t_session &e, const t_couverture &cv);
static void ecrire_table_des_attributs(t_session &e, const t_couverture &cv);

namespace {

const char *const MOTS_DES_TYPES[] = {"", "Date", "Char", "Integer", "Float", "Decimal", "Float"};

void enlever_fin_de_ligne(char *texte) { texte[std::strcspn(texte, "\r\n")] = '\0'; }

// The bounds of an INFO part in double precision: the four 24-character
// texts of the .BND record, taken across its lines, as they stand or
// widened to hold every point.
void ecrire_bornes_en_double(t_session &e, const t_couverture &cv) {
    int64_t ici = e.s_arc_info->position();
    FSEEK(e, e.s_arc_info, cv.l_pos_coordonnees_tablettes);
    char t[4][LARGEUR_REEL_DOUBLE + 1] = {};
    lire_valeurs_d_enregistrement(e, e.s_arc_info, LARGEUR_REEL_DOUBLE, 4, t[0]);
    FSEEK(e, e.s_arc_info, ici);
    std::string textes[4] = {t[0], t[1], t[2], t[3]};
    bornes_englobantes(e, cv, textes);
    std::string ligne = "bounds (" + textes[0] + "," + textes[1] + ") (" + textes[2] + "," + textes[3] + ")\n";
    FPRINTF(e, e.map_info.s_flux, ligne.c_str());
}

}  // namespace

void ecrire_en_tete_dans_map_info(t_session &e, const t_couverture &cv) {
    ecrire_systeme_de_projection(e, cv);
    ecrire_table_des_attributs(e, cv);
}

static void ecrire_systeme_de_projection(t_session &e, const t_couverture &cv) {
    FPRINTF(e, e.map_info.s_flux, "Version 2\n");
    FPRINTF(e, e.map_info.s_flux, "Delimiter \",\"\n");
    if (cv.t_projection[0] != '\0') {
        // The coverage's projection (--projection): the bounds follow it, as
        // they follow the planar line.
        FPRINTF(e, e.map_info.s_flux, "CoordSys Earth Projection ");
        FPRINTF(e, e.map_info.s_flux, cv.t_projection);
        FPRINTF(e, e.map_info.s_flux, cv.e_degres_decimaux ? "\n" : " ");
        if (cv.e_degres_decimaux) return;
    } else if (cv.e_degres_decimaux) {
        FPRINTF(e, e.map_info.s_flux, "CoordSys Earth Projection 1, 0\n");
        return;
    } else {
        FPRINTF(e, e.map_info.s_flux,
                cv.e_coordonnees_tablettes_en_km ? "CoordSys NonEarth Units \"km\" " : "CoordSys NonEarth Units \"m\" ");
    }
    if (cv.e_info_en_double) {
        ecrire_bornes_en_double(e, cv);
        return;
    }
    int64_t ici = e.s_arc_info->position();
    FSEEK(e, e.s_arc_info, cv.l_pos_coordonnees_tablettes);
    char morceaux[4][16];
    for (auto &morceau : morceaux) {
        lire_sauf_eol_et_test_eof(e, morceau, 14, e.s_arc_info);
        enlever_fin_de_ligne(morceau);
    }
    FSEEK(e, e.s_arc_info, ici);
    std::string textes[4] = {morceaux[0], morceaux[1], morceaux[2], morceaux[3]};
    bornes_englobantes(e, cv, textes);
    char ligne[96];
    std::snprintf(ligne, sizeof ligne, "bounds (%14s,%14s) (%14s,%14s)\n", textes[0].c_str(), textes[1].c_str(),
                  textes[2].c_str(), textes[3].c_str());
    FPRINTF(e, e.map_info.s_flux, ligne);
}

// Cuts the item name out of its definition line and makes it a MIF name.
void nettoyer_nom_de_colonne(const t_contexte &e, char *nom) {
    enlever_fin_de_ligne(nom);
    const char *espace = std::strchr(nom, ' ');
    size_t fin = espace != nullptr && espace - nom <= 14 ? static_cast<size_t>(espace - nom) : 15;
    if (std::strlen(nom) > fin) nom[fin] = '\0';
    const t_jeu_remplacement &j = e.jeu_remplacement;
    const unsigned char remplaces[] = {j.exposant_deux, '"', '\'', '{', '(', '[', '-', '|', '`', '\\', '^', ')', ']',
                                       '}', j.livre, '$', j.micro, '*', j.paragraphe, ':', '/', '.', ';', '?', ',',
                                       '<', '>'};
    for (char *p = nom; *p != '\0'; ++p) {
        for (unsigned char r : remplaces) {
            if (static_cast<unsigned char>(*p) == r) *p = '_';
        }
    }
    if (nom[0] != '\0' && std::strchr("0123456789#&@%", nom[0]) != nullptr) nom[0] = '_';
}

static void ecrire_table_des_attributs(t_session &e, const t_couverture &cv) {
    if (cv.e_sans_table) {
        // One column, the objects' user IDs, named as the tables name it.
        char nom[TAILLE_LIGNE_LUE + 4];
        std::snprintf(nom, sizeof nom, "%s-ID", cv.t_nom_de_couverture);
        nettoyer_nom_de_colonne(e, nom);
        char ligne[TAILLE_LIGNE_LUE + 48];
        std::snprintf(ligne, sizeof ligne, "Columns 1\n  %s Decimal (11,0)\nData\n\n", nom);
        FPRINTF(e, e.map_info.s_flux, ligne);
        return;
    }
    char texte[32];
    std::snprintf(texte, sizeof texte, "Columns %d\n", cv.i_nb_attributs_reels);
    FPRINTF(e, e.map_info.s_flux, texte);
    FSEEK(e, e.s_arc_info, cv.l_pos_noms_des_attributs);
    for (int i = 0; i < cv.i_nb_attributs_reels; ++i) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info);
        char nom[TAILLE_LIGNE_LUE];
        std::snprintf(nom, sizeof nom, "%s", e.t_ligne_lue);
        nettoyer_nom_de_colonne(e, nom);
        unsigned char code = cv.b_attribut_arc_info[i];
        char ligne[TAILLE_LIGNE_LUE + 48];
        int n = std::snprintf(ligne, sizeof ligne, "  %s %s", nom, MOTS_DES_TYPES[code]);
        if (code == 2) {
            std::snprintf(ligne + n, sizeof ligne - static_cast<size_t>(n), " (%d)\n", cv.i_longueur_attribut_arc_info[i]);
        } else if (code == 5) {
            std::snprintf(ligne + n, sizeof ligne - static_cast<size_t>(n), " (%d,0)\n", cv.i_longueur_attribut_arc_info[i]);
        } else {
            std::snprintf(ligne + n, sizeof ligne - static_cast<size_t>(n), "\n");
        }
        FPRINTF(e, e.map_info.s_flux, ligne);
    }
    FPRINTF(e, e.map_info.s_flux, "Data\n\n");
}
