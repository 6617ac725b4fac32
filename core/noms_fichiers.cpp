// The five file names of a run, built from the first argument as typed, and
// the opening of the input, the two outputs and the two work files, with the
// question before an existing output is replaced.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "noyau.h"
#include "plateforme.h"

namespace {

bool e_separateur(char c) {
    if (c == '/') return true;
    return e_noms_avec_lecteur() && (c == '\\' || c == ':');
}

size_t longueur_chemin(const char *argument) {
    size_t fin = 0;
    for (size_t i = 0; argument[i] != '\0'; ++i) {
        if (e_separateur(argument[i]) && !(argument[i] == ':' && i == 0)) fin = i + 1;
    }
    return fin;
}

constexpr int MARGE_NOMS = 16;  // room after the argument's length in each name

}  // namespace

void initialiser_noms_de_fichiers(t_etat &e) {
    char *chemin = nullptr;
    MALLOC_CHAINE(e, &chemin, e.i_longueur_argv_1 + 1);
    try {
        determiner_chemin_d_acces(e, chemin);
        determiner_nom_de_base(e, chemin);
        determiner_extension_pour_verif(e, chemin);
        generer_noms_fichiers_de_base(e, chemin);
        generer_noms_uniques_fich_trav(e, chemin);
    } catch (...) {
        std::free(chemin);
        throw;
    }
    std::free(chemin);
}

void determiner_chemin_d_acces(t_etat &e, char *chemin) {
    size_t n = longueur_chemin(e.t_ptr_argv_1);
    std::memcpy(chemin, e.t_ptr_argv_1, n);
    chemin[n] = '\0';
}

// The base name: what follows the path, up to the first dot, whole.
void determiner_nom_de_base(t_etat &e, const char *chemin) {
    const char *nom = e.t_ptr_argv_1 + std::strlen(chemin);
    size_t n = std::strcspn(nom, ".");
    std::memcpy(e.t_nom_de_base, nom, n);
    e.t_nom_de_base[n] = '\0';
}

void determiner_extension_pour_verif(t_etat &e, const char *chemin) {
    const char *reste = e.t_ptr_argv_1 + std::strlen(chemin) + std::strlen(e.t_nom_de_base);
    if (std::strlen(reste) > 4) erreur_traitement(e, "longueur de l'extension du nom du fichier trop longue");
    char majuscules[5] = {};
    std::strncpy(majuscules, reste, 4);
    mise_en_majuscules(majuscules, 4);
    if (std::strcmp(majuscules, ".MIF") == 0 || std::strcmp(majuscules, ".MID") == 0) {
        composer(e.t_message, "l'extension du fichier ARC/INFO ne doit pas être %s", majuscules);
        erreur_traitement(e, e.t_message);
    }
}

void generer_noms_fichiers_de_base(t_etat &e, const char *chemin) {
    size_t taille = static_cast<size_t>(e.i_longueur_argv_1) + 12;
    std::snprintf(e.t_fichier_arc_info, taille, "%s", e.t_ptr_argv_1);
    std::snprintf(e.t_fichier_map_info, taille, "%s%s.MIF", chemin, e.t_nom_de_base);
    std::snprintf(e.t_fichier_mid, taille, "%s%s.MID", chemin, e.t_nom_de_base);
}

// Each work file gets the next free "TMP<n>.$$$": a number is skipped when
// its name exists in the current directory or beside the input, so that no
// file of the user's is ever emptied.
void generer_noms_uniques_fich_trav(t_etat &e, const char *chemin) {
    char **noms[] = {&e.t_fichier_arcs_temporaires, &e.t_fichier_index_arcs_tempo};
    for (char **nom : noms) {
        std::free(*nom);
        *nom = nullptr;
        MALLOC_CHAINE(e, nom, e.i_longueur_argv_1 + MARGE_NOMS);
        for (;;) {
            ++e.i_numero_temporaire;
            if (e.i_numero_temporaire > 99999) erreur_systeme(e, "création d'un nom de fichier de travail");
            char court[16];
            std::snprintf(court, sizeof court, "TMP%u.$$$", e.i_numero_temporaire);
            std::snprintf(*nom, static_cast<size_t>(e.i_longueur_argv_1) + MARGE_NOMS, "%s%s", chemin, court);
            if (!e_fichier_existe(court) && !e_fichier_existe(*nom)) break;
        }
    }
}

void ouvrir_fichiers(t_etat &e) {
    ouvrir_fichier_test_ecriture(e, &e.s_arc_info, e.t_fichier_arc_info, "rt");
    if (e.i_option != OPTION_INFORMATION) {
        ouvrir_fichier_test_ecriture(e, &e.s_map_info, e.t_fichier_map_info, "w+t");
        ouvrir_fichier_test_ecriture(e, &e.s_mid_info, e.t_fichier_mid, "w+t");
        ouvrir_fichier_test_ecriture(e, &e.s_arcs_tmp, e.t_fichier_arcs_temporaires, "w+t");
        ouvrir_fichier_test_ecriture(e, &e.s_idx_arcs, e.t_fichier_index_arcs_tempo, "w+t");
    }
    e.e_fichiers_de_travail_effaces = false;
}
