// Location and length of the sections of the E00 file, in one forward pass:
// the ARC section, the polygon (PAL) or label (LAB) section, and the INFO
// tables (.AAT, .BND, .LUT, .PAT, .TIC), with the bounds that decide between
// degrees and planar coordinates.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lecture/sections.h"
#include "lecture/colonnes_e00.h"
#include "lecture/lecture_e00.h"
#include "lecture/projection.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"

namespace {

constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;

void lire_ligne_requise(t_etat &e) { lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info); }

// The second blank-separated word of the line, as an integer ("%*s %d").
bool e_deuxieme_mot_entier(const char *ligne, long &valeur) {
    const char *p = ligne;
    while (*p == ' ' || *p == '\t') ++p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') ++p;
    bool lu = false;
    valeur = lire_entier(p, 0, 1000, lu);
    return lu;
}

// Four single-precision reals of 14 characters ("%14f%14f%14f%14f"); a
// value that is no finite number (NaN, an infinity, past the float range)
// is not read, as a point of that form would be refused.
bool e_lire_quatre_reels(const char *ligne, float valeurs[4]) {
    const char *p = ligne;
    for (int i = 0; i < 4; ++i) {
        while (*p == ' ' || *p == '\t') ++p;
        char champ[15] = {};
        size_t n = 0;
        while (n < 14 && p[n] != '\0' && p[n] != '\n' && p[n] != '\r') {
            champ[n] = p[n];
            ++n;
        }
        char *fin = nullptr;
        valeurs[i] = std::strtof(champ, &fin);
        if (fin == champ || !std::isfinite(valeurs[i])) return false;
        p += fin - champ;
    }
    return true;
}

// Counts the records of a data section as its lines go by: a record is a
// header line, then the pieces its header announces (points of 28
// characters, arc numbers of 30, or one line for a label), several to a
// line. The count ends at the closing record (-1); a header that cannot be
// read, or a line with more pieces than announced, gives it up, and the
// writers then report what they meet as they always have.
class t_compteur_d_enregistrements {
public:
    enum t_genre { ARCS, POLYGONES, LABELS };
    // The layouts of double precision: points of 42 characters, one to a
    // line; a polygon header continued on a second line; a label record on
    // three lines.
    t_compteur_d_enregistrements(t_genre genre, const t_etat &e)
        : genre_(genre), largeur_point_(e.i_longueur_point),
          suite_d_en_tete_(genre == POLYGONES && e.e_polygones_en_double ? 1 : 0),
          lignes_de_label_(e.e_labels_en_double ? 2 : 1) {}

    void ligne(const char *texte) {
        if (fini_ || abandon_) return;
        if (suite_ > 0) {
            --suite_;
            return;
        }
        if (restants_ > 0) {
            const char *fin = std::strchr(texte, '\n');
            morceaux(fin != nullptr ? fin - texte : static_cast<int64_t>(std::strlen(texte)));
            return;
        }
        bool lu = false;
        long numero = lire_entier(texte, 0, 10, lu);
        if (!lu || numero < -1) {
            abandon_ = true;
        } else if (numero == -1) {
            fini_ = true;
        } else {
            ++nombre_;
            suite_ = suite_d_en_tete_;
            restants_ = annonce(texte, numero);
        }
    }
    // Whether the next line is one of pieces only (its length is all that
    // counts), and the count of such a line of `longueur` characters.
    bool e_attend_des_morceaux() const { return !fini_ && !abandon_ && suite_ == 0 && restants_ > 0; }
    void morceaux(int64_t longueur) {
        int64_t largeur = genre_ == ARCS ? largeur_point_ : genre_ == POLYGONES ? 30 : 80;
        for (int64_t reste = longueur; reste > 0; reste -= largeur) --restants_;  // a few pieces a line
        abandon_ = restants_ < 0;
    }
    // The records counted, the closing one left out; -1 when not known.
    int64_t nombre() const { return fini_ && !abandon_ ? nombre_ : -1; }

private:
    int64_t annonce(const char *texte, long numero) {
        if (genre_ == POLYGONES) return numero;  // the number of arc entries
        if (genre_ == LABELS) return lignes_de_label_;
        bool lu = false;
        long points = lire_entier(texte, 60, 1000, lu);
        abandon_ = !lu || points < 0;
        return points;
    }

    t_genre genre_;
    int64_t largeur_point_;
    int suite_d_en_tete_;
    int64_t lignes_de_label_;
    int suite_ = 0;
    int64_t nombre_ = 0;
    int64_t restants_ = 0;
    bool fini_ = false;
    bool abandon_ = false;
};

// Whether a line starting with c is a data line: c is one of
// CHIFFRES_ET_SIGNES, looked at without a search.
bool e_debut_de_donnees(char c) { return c == ' ' || c == '-' || c == '+' || (c >= '0' && c <= '9'); }

// The data lines that follow, as they stand in the E00 page (whole there,
// ended within 80 columns, starting as a data line, holding no zero),
// counted as the line reader would give them: a line of pieces by its
// length, any other line copied into t_ligne_lue as the reader copies it.
// The walk stops before a line that leaves the span of positions whose
// percentage is shown (a compressed input: after one line), before any
// other line, and when a stop is asked, all of which the line reader then
// reads; the lines counted are passed. False when none was.
bool e_lignes_de_donnees_en_place(t_etat &e, t_compteur_d_enregistrements &compteur, const t_seuils_analyse &seuils) {
    auto compter = [&](const t_flux::t_vue_e00 &vue, size_t n) {
        if (!e_debut_de_donnees(vue.octets[0])) return false;
        if (compteur.e_attend_des_morceaux()) {
            compteur.morceaux(static_cast<int64_t>(n));
        } else {
            copier_comme_ligne_lue(e.t_ligne_lue, vue.octets, n);
            compteur.ligne(e.t_ligne_lue);
        }
        return true;
    };
    return l_parcourir_lignes_en_place(e, INT64_MAX, &seuils, compter) > 0;
}

// A data line of a section whose columns are read: text past column 80
// is refused, and the line counts for its section.
bool e_ligne_de_donnees(t_etat &e, t_compteur_d_enregistrements &compteur) {
    if (!e_debut_de_donnees(e.t_ligne_lue[0])) return false;
    teste_longueur_de_ligne(e);
    compteur.ligne(e.t_ligne_lue);
    return true;
}

// The bounds of an INFO part in double precision: the record that starts
// at debut, taken across its lines; the stream is left where it was. The
// MIF copies each text as it stands: one that is not wholly a finite number
// is not read.
bool e_lire_bords_en_double(t_etat &e, int64_t debut, float bords[4]) {
    int64_t ici = e.s_arc_info->position();
    FSEEK(e, e.s_arc_info, debut);
    char textes[4][LARGEUR_REEL_DOUBLE + 1] = {};
    lire_valeurs_d_enregistrement(e, e.s_arc_info, LARGEUR_REEL_DOUBLE, 4, textes[0]);
    FSEEK(e, e.s_arc_info, ici);
    for (int i = 0; i < 4; ++i) {
        char *fin = nullptr;
        double valeur = std::strtod(textes[i], &fin);
        while (*fin == ' ') ++fin;
        if (fin == textes[i] || *fin != '\0' || !std::isfinite(valeur)) return false;
        bords[i] = std::strtof(textes[i], nullptr);  // past the float range: an infinity, which compares
    }
    return true;
}

}  // namespace

bool e_section_en_double(t_etat &e, const char *section) {
    long precision = 0;
    if (!e_deuxieme_mot_entier(e.t_ligne_lue, precision)) {
        if (std::strcmp(section, "ARC") != 0) return false;
        erreur_traitement(e, "la précision de la section \"%s\" est illisible dans le fichier ARC/INFO", section);
    }
    if (precision == 2) return false;
    if (precision == 3 && e.e_option_double) return true;
    erreur_traitement(e, "%s%s", "fichier ARC/INFO en triple précision. Impossible de continuer.\n",
                      "Sous ARC/INFO, faites \"precison single\" avant de l'exporter.");
}

void teste_existence_des_arcs(t_etat &e) {
    lire_ligne_requise(e);
    mise_en_majuscules(e.t_ligne_lue, 3);
    if (std::strncmp(e.t_ligne_lue, "ARC", 3) != 0) {
        e.i_type_reel_du_fichier = TYPE_POINTS;
    } else {
        e.e_arcs_en_double = e_section_en_double(e, "ARC");
        e.i_longueur_point = e.e_arcs_en_double ? LONGUEUR_POINT_DOUBLE : LONGUEUR_POINT_SIMPLE;
        e.l_pos_debut_table_arcs = e.s_arc_info->position();
        lire_ligne_requise(e);
        bool lu = false;
        if (lire_entier(e.t_ligne_lue, 0, 10, lu) == -1 && lu) e.i_type_reel_du_fichier = TYPE_POINTS;
    }
    reculer_d_une_ligne(e);
}

void calcule_longueur_table_arcs(t_etat &e, t_seuils_analyse &seuils) {
    t_compteur_d_enregistrements compteur(t_compteur_d_enregistrements::ARCS, e);
    for (;;) {
        affiche_pourcentage_analyse(e, seuils);
        if (e_lignes_de_donnees_en_place(e, compteur, seuils)) continue;
        lire_ligne_requise(e);
        if (!e_ligne_de_donnees(e, compteur)) break;
    }
    e.l_nb_arcs_comptes = compteur.nombre();
    reculer_d_une_ligne(e);
    e.l_pos_fin_table_arcs = e.s_arc_info->position();
}

void teste_presence_table_polygones(t_etat &e, t_seuils_analyse &seuils) {
    static const char *const MOTS[] = {"PFF", "PAL", "TOL", "TXT", "IFO"};
    for (;;) {
        affiche_pourcentage_analyse(e, seuils);
        lire_ligne_requise(e);
        if (e.e_option_projection) noter_section_projection(e);
        const char *trouve = nullptr;
        for (const char *mot : MOTS) {
            if (std::strncmp(e.t_ligne_lue, mot, 3) == 0) trouve = mot;
        }
        if (trouve == nullptr) continue;
        if (std::strcmp(trouve, "PAL") == 0) {
            e.e_table_des_polygones_presente = true;
        } else {
            e.e_table_des_polygones_presente = false;
            e.e_table_PFF_presente = std::strcmp(trouve, "PFF") == 0;
        }
        reculer_d_une_ligne(e);
        return;
    }
}

void trouve_long_table_a_partir_de(t_etat &e, t_seuils_analyse &seuils, const char *mot) {
    lire_fichier_jusqu_a_trouver(e, mot, note_de_projection(e));
    bool polygones = std::strcmp(mot, "PAL") == 0;
    bool en_double = e_section_en_double(e, mot);
    if (polygones) {
        e.e_polygones_en_double = en_double;
    } else {
        // The points of a point coverage are those of its labels.
        e.e_labels_en_double = en_double;
        e.i_longueur_point = en_double ? LONGUEUR_POINT_DOUBLE : LONGUEUR_POINT_SIMPLE;
    }
    e.l_pos_debut_table_poly = e.s_arc_info->position();
    t_compteur_d_enregistrements compteur(
        polygones ? t_compteur_d_enregistrements::POLYGONES : t_compteur_d_enregistrements::LABELS, e);
    for (;;) {
        affiche_pourcentage_analyse(e, seuils);
        if (e_lignes_de_donnees_en_place(e, compteur, seuils)) continue;
        bool fin = false;
        lire_sauf_eol(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info, fin);
        if (fin) arret_car_mot_introuvable(e, mot, 0);
        if (!e_ligne_de_donnees(e, compteur)) break;
    }
    e.l_nb_enregistrements_poly = compteur.nombre();
    reculer_d_une_ligne(e);
    e.l_pos_fin_table_poly = e.s_arc_info->position();
}

// Passes over the item definitions and the records of the table whose
// header line was just read; answers the number of its records.
static int64_t l_sauter_informations_de_la_table(t_etat &e, t_seuils_analyse &seuils, const char *table) {
    teste_longueur_de_ligne(e);  // the header line
    bool lu_items = false;
    bool lu_lignes = false;
    int64_t items = lire_entier_en_colonnes(e.t_ligne_lue, 38, 4, lu_items);
    int64_t enregistrements = lire_entier_en_colonnes(e.t_ligne_lue, 46, 10, lu_lignes);
    if (!lu_items || !lu_lignes || items < 0 || enregistrements < 0) {
        erreur_traitement(e, "l'en-tête de la table \"%s\" est illisible dans le fichier ARC/INFO", table);
    }
    if (enregistrements == 0) {
        avertissement(e, "la table \"%s\" est vide", table + 1);
    }
    int64_t a_lire = items + enregistrements;
    for (int64_t i = 0; i < a_lire; ++i) {
        // Lines in place: the value is shown after the last of them, as it
        // would be after each (it changes after that one only).
        int64_t passees = l_lignes_passees_en_place(e, a_lire - i, &seuils, false);
        if (passees > 0) {
            i += passees - 1;
            affiche_pourcentage_analyse(e, seuils);
            continue;
        }
        bool fin = false;
        lire_sauf_eol(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info, fin);
        if (fin) {
            erreur_traitement(e, "la table \"%s\" ne peut être lue en entier dans le fichier ARC/INFO", table);
        }
        teste_longueur_de_ligne(e);
        affiche_pourcentage_analyse(e, seuils);
    }
    return enregistrements;
}

void lire_table_des_lignes(t_etat &e, t_seuils_analyse &seuils, int64_t position, const char *table) {
    e.i_type_reel_du_fichier = e.i_type_reel_du_fichier == TYPE_POLYGONES ? TYPE_LIGNES_ET_POLYGONES : TYPE_LIGNES;
    e.l_pos_table_labels_lignes = position;
    l_sauter_informations_de_la_table(e, seuils, table);
    lire_jusqu_avant_une_table(e, ".BND");
}

void lire_table_des_bords(t_etat &e, t_seuils_analyse &seuils, const char *table) {
    int64_t enregistrements = l_sauter_informations_de_la_table(e, seuils, table);
    float bords[4];
    // Where the record starts: its very first byte in double precision,
    // where the step back lands otherwise (the single-precision bounds are
    // read from there as lines).
    int64_t debut = e.e_info_en_double ? e.s_arc_info->debut_ligne_lue() : l_position_de_la_ligne_lue(e);
    bool lus = enregistrements > 0 && (e.e_info_en_double ? e_lire_bords_en_double(e, debut, bords)
                                                          : e_lire_quatre_reels(e.t_ligne_lue, bords));
    if (!lus) {
        erreur_traitement(e, "la table \"%s\" ne donne pas les limites de la couverture", table);
    }
    e.e_table_des_bords_lue = true;
    float xmin = bords[0], ymin = bords[1], xmax = bords[2], ymax = bords[3];
    if (xmin >= -180.0f && xmax <= 180.0f && ymin >= -90.0f && ymax <= 90.0f) {
        e.e_degres_decimaux = true;
        return;
    }
    e.e_degres_decimaux = false;
    e.e_coordonnees_tablettes_en_km = xmin <= 100000.0f && ymin <= 100000.0f && xmax <= 100000.0f && ymax <= 100000.0f;
    e.l_pos_coordonnees_tablettes = debut < 0 ? 0 : debut;
}

void lire_table_des_couleurs(t_etat &e, t_seuils_analyse &seuils, const char *table) {
    l_sauter_informations_de_la_table(e, seuils, table);
}

void lire_table_des_polygones(t_etat &e, t_seuils_analyse &seuils, int64_t position, const char *table) {
    if (e.e_table_des_polygones_presente) {
        e.i_type_reel_du_fichier =
            e.i_type_reel_du_fichier == TYPE_LIGNES ? TYPE_LIGNES_ET_POLYGONES : TYPE_POLYGONES;
    }
    e.l_pos_table_labels_polygones = position;
    l_sauter_informations_de_la_table(e, seuils, table);
    lire_jusqu_avant_une_table(e, ".TIC");
}

void lire_table_des_points_de_calage(t_etat &e, t_seuils_analyse &seuils, const char *table) {
    l_sauter_informations_de_la_table(e, seuils, table);
}
