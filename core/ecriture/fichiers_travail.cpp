// The arc work files: every arc's points, checked character by character,
// copied out of the E00 arc section into the coordinates file (one 30-byte
// record per point) and the index file (one 12-byte record per arc), so
// that the MIF writers reach any arc, either way, by seeks alone.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "noyau.h"

namespace {

constexpr int LONGUEUR_LECTURE = TAILLE_LIGNE_LUE;
constexpr int LONGUEUR_POINT = 28;

bool e_chiffre(char c) { return c >= '0' && c <= '9'; }

// The form of one 14-character value, position by position (1-based).
bool e_caractere_valide(int position, char c) {
    switch (position) {
    case 1: return c == '-' || c == ' ';
    case 3: return c == '.';
    case 11: return c == 'E';
    case 12: return c == '-' || c == '+';
    default: return e_chiffre(c);
    }
}

void lire_en_tete_d_arc(t_etat &e, long &numero, int64_t &nb_points) {
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, LONGUEUR_LECTURE, e.s_arc_info);
    bool numero_lu = false;
    bool points_lus = false;
    numero = lire_entier(e.t_ligne_lue, 0, 10, numero_lu);
    nb_points = lire_entier(e.t_ligne_lue, 60, 1000, points_lus);
    if (!numero_lu) ligne_illisible(e);
    if (numero == -1 && !points_lus) nb_points = 0;
    if (!points_lus && numero != -1) ligne_illisible(e);
    if (nb_points < 0) ligne_illisible(e);
}

}  // namespace

void creation_fichiers_de_travail(t_etat &e) {
    char *point = nullptr;
    MALLOC_CHAINE(e, &point, TAILLE_POINT);
    try {
        preliminaires_fichiers_travail(e);
        int64_t nb_ecrits = 0;
        long numero = 0;
        do {
            int64_t nb_points = 0;
            lire_en_tete_d_arc(e, numero, nb_points);
            affiche_pourcent_creat_travail(e);
            if (numero != -1) ++e.l_nb_arcs;
            int64_t gardes = nb_points;
            for (int64_t i = 0; i < nb_points; ++i) {
                lecture_point_xy(e, point);
                ecrire_points_arcs_tmp(e, point, i == 0, gardes);
            }
            char index[32];
            std::snprintf(index, sizeof index, "%*lld\n", 10, static_cast<long long>(nb_ecrits));
            FPRINTF(e, e.s_idx_arcs, index);
            nb_ecrits += gardes;
        } while (numero != -1);
        FFLUSH(e, e.s_arcs_tmp);
        FFLUSH(e, e.s_idx_arcs);
    } catch (...) {
        std::free(point);
        throw;
    }
    std::free(point);
    FPRINTF_STDOUT(e, "\n");
    e.sortie->fin_de_phase();
}

void preliminaires_fichiers_travail(t_etat &e) {
    LEGENDE(e, "Création des fichiers de travail      :\n", "Création des fichiers de travail :");
    messages_dans_fichiers_travail(e);
    e.l_nb_arcs = 0;
    lire_fichier_jusqu_a_trouver(e, "ARC");
}

void affiche_pourcent_creat_travail(t_etat &e) {
    POURCENTAGE(e, i_pourcentage_traitement_fich(e.s_arc_info, e.l_pos_debut_table_arcs, e.l_pos_fin_table_arcs));
}

void lecture_point_xy(t_etat &e, char *point) {
    lire_sauf_eol_et_test_eof(e, point, LONGUEUR_POINT, e.s_arc_info);
    verifier_point_xy(e, point, LONGUEUR_POINT);
    // The line end after a point is the empty line the next read would
    // skip: taken here at once (the next point or arc header reads the same).
    t_flux *f = e.s_arc_info;
    int64_t ici = f->position();
    if (f->lire_caractere() != '\n') f->aller_a(ici);
}

void verifier_point_xy(t_etat &e, const char *point, int longueur) {
    if (e_nombre_impair(longueur)) {
        composer(e.t_message, "%s%s", "la longueur d'un point xy",
                 " dans le fichier ARC/INFO\n   ne doit pas être impaire");
        erreur_traitement(e, e.t_message);
    }
    if (longueur != LONGUEUR_POINT) erreur_traitement(e, "un point ARC/INFO doit être égal à 28 caractères");
    verifier_validite_coordonnee(e, point, 0);
    verifier_validite_coordonnee(e, point, 14);
}

void verifier_validite_coordonnee(t_etat &e, const char *point, int decalage) {
    // Every point of the coverage comes here twice: the usual good value is
    // recognised in one pass, tested in order so that nothing past the
    // terminating zero is read; a bad one is looked at character by character.
    const char *v = point + decalage;
    auto chiffre = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    if ((v[0] == ' ' || v[0] == '-') && chiffre(v[1]) && v[2] == '.' && chiffre(v[3]) && chiffre(v[4]) &&
        chiffre(v[5]) && chiffre(v[6]) && chiffre(v[7]) && chiffre(v[8]) && chiffre(v[9]) && v[10] == 'E' &&
        (v[11] == '-' || v[11] == '+') && chiffre(v[12]) && chiffre(v[13])) {
        return;
    }
    for (int position = 1; position <= 14; ++position) {
        // The terminating zero fails every test, so no character past it is read.
        if (!e_caractere_valide(position, point[decalage + position - 1])) {
            composer(e.t_message, "le caractère n°%d du point \"%s\" %s", decalage + position, point,
                     "   lu dans le fichier ARC/INFO est incorrect");
            erreur_traitement(e, e.t_message);
        }
    }
}

void ecrire_points_arcs_tmp(t_etat &e, const char *point, bool premier, int64_t &nb_points) {
    // The record and the previous point are copied, not formatted: this
    // runs once for every point of the coverage.
    // The point passed its check: its 28 characters are all there.
    size_t longueur = LONGUEUR_POINT;
    if (premier || std::strncmp(point, e.t_point_precedent, LONGUEUR_POINT) != 0) {
        char enregistrement[TAILLE_POINT + 1];
        std::memcpy(enregistrement, point, longueur);
        enregistrement[longueur] = '\n';
        enregistrement[longueur + 1] = '\0';
        FPRINTF_N(e, e.s_arcs_tmp, enregistrement, longueur + 1);
    } else {
        --nb_points;
    }
    std::memcpy(e.t_point_precedent, point, longueur);
    e.t_point_precedent[longueur] = '\0';
}
