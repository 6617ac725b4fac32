// The file names of a run, built from the first argument as typed, and the
// opening of the input, the two outputs and the two work files, with the
// question before an existing output is replaced. The outputs are written
// under names of the run's own beside them and put in place only once both
// are complete, so that a run that fails leaves every file as it was; every
// file of the run is created exclusively, so that runs side by side in one
// folder never share one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conduite/noms_fichiers.h"
#include "support/arret.h"
#include "support/fichiers.h"
#include "support/memoire.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/plateforme.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static bool e_oui_non(t_contexte &e, const char *question);
static void determiner_chemin_d_acces(t_session &e, char *chemin);
static void determiner_nom_de_base(t_session &e, const char *chemin);
static void determiner_extension_pour_verif(t_session &e, const char *chemin);
static void generer_noms_fichiers_de_base(t_session &e, const char *chemin);
static void generer_noms_uniques_fich_trav(t_session &e, const char *chemin);
static void prendre_le_numero_suivant(t_session &e, char *nom, const char *chemin);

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

void initialiser_noms_de_fichiers(t_session &e) {
    std::string tampon(static_cast<size_t>(e.i_longueur_argv_1) + 1, '\0');
    char *chemin = tampon.data();
    determiner_chemin_d_acces(e, chemin);
    determiner_nom_de_base(e, chemin);
    determiner_extension_pour_verif(e, chemin);
    generer_noms_fichiers_de_base(e, chemin);
    generer_noms_uniques_fich_trav(e, chemin);
}

static void determiner_chemin_d_acces(t_session &e, char *chemin) {
    size_t n = longueur_chemin(e.t_ptr_argv_1);
    std::memcpy(chemin, e.t_ptr_argv_1, n);
    chemin[n] = '\0';
}

// The base name: what follows the path, up to the first dot, whole.
static void determiner_nom_de_base(t_session &e, const char *chemin) {
    const char *nom = e.t_ptr_argv_1 + std::strlen(chemin);
    size_t n = std::strcspn(nom, ".");
    std::memcpy(e.t_nom_de_base, nom, n);
    e.t_nom_de_base[n] = '\0';
}

static void determiner_extension_pour_verif(t_session &e, const char *chemin) {
    const char *reste = e.t_ptr_argv_1 + std::strlen(chemin) + std::strlen(e.t_nom_de_base);
    if (std::strlen(reste) > 4) erreur_traitement(e, "longueur de l'extension du nom du fichier trop longue");
    char majuscules[5] = {};
    std::strncpy(majuscules, reste, 4);
    mise_en_majuscules(majuscules, 4);
    if (std::strcmp(majuscules, ".MIF") == 0 || std::strcmp(majuscules, ".MID") == 0) {
        erreur_traitement(e, "l'extension du fichier ARC/INFO ne doit pas être %s", majuscules);
    }
}

static void generer_noms_fichiers_de_base(t_session &e, const char *chemin) {
    size_t taille = static_cast<size_t>(e.i_longueur_argv_1) + 12;
    std::snprintf(e.t_fichier_arc_info, taille, "%s", e.t_ptr_argv_1);
    std::snprintf(e.map_info.t_nom, taille, "%s%s.MIF", chemin, e.t_nom_de_base);
    std::snprintf(e.mid_info.t_nom, taille, "%s%s.MID", chemin, e.t_nom_de_base);
}

// Each work file gets the next free "TMP<n>.$$$": a number is skipped when
// its name exists in the current directory or beside the input, so that no
// file of the user's is ever emptied.
static void generer_noms_uniques_fich_trav(t_session &e, const char *chemin) {
    // The work files first, then the names the outputs are written under.
    char **noms[] = {&e.arcs_tmp.t_nom, &e.idx_arcs.t_nom, &e.map_info.t_nom_ecrit, &e.mid_info.t_nom_ecrit};
    for (char **nom : noms) {
        std::free(*nom);
        *nom = nullptr;
        MALLOC_CHAINE(e, nom, e.i_longueur_argv_1 + MARGE_NOMS);
        prendre_le_numero_suivant(e, *nom, chemin);
    }
}

namespace {

// The path of the argument (as determiner_chemin_d_acces gives it).
std::string chemin_de_l_argument(const t_options &e) {
    return std::string(e.t_ptr_argv_1, longueur_chemin(e.t_ptr_argv_1));
}

// The outputs must be files of their own: an output that is the input (a
// link to it) would be emptied before it is read, two outputs that are one
// file would overwrite each other.
void refuser_les_sorties_confondues(t_session &e) {
    const char *sorties[] = {e.map_info.t_nom, e.mid_info.t_nom};
    for (const char *sortie : sorties) {
        if (e_meme_fichier(sortie, e.t_fichier_arc_info)) {
            erreur_traitement(e, "le fichier \"%s\" est le fichier ARC/INFO lui-même", sortie);
        }
    }
    if (e_meme_fichier(e.mid_info.t_nom, e.map_info.t_nom)) {
        erreur_traitement(e, "le fichier \"%s\" est le fichier \"%s\" lui-même", e.mid_info.t_nom,
                          e.map_info.t_nom);
    }
}

[[noreturn]] void ouverture_impossible(t_contexte &e, const char *nom) {
    erreur_systeme(e, "ouverture du fichier \"%s\"", nom);
}

// An output that exists must take writes as it stands: a directory, a file
// that cannot be written or a link that leads nowhere is refused, as its
// opening would fail. Nothing is created, emptied or written.
void verifier_une_sortie(t_contexte &e, const t_fichier_cree &sortie) {
    if (!e_fichier_existe(sortie.t_nom)) return;
    int64_t taille = 0;
    int fd = i_ouvrir_fichier(sortie.t_nom, t_acces::LECTURE_ECRITURE, taille);
    if (fd < 0) ouverture_impossible(e, sortie.t_nom);
    e_fermer_fichier(fd);
}

// Creates a file of the run that must not exist (an output under its name
// of the run's own, a work file): when its name was taken since it was
// chosen (another run in the same folder), the next number is taken. The
// file created is marked for removal; a failure names the file as the user
// knows it.
void creer_un_fichier_du_run(t_session &e, t_fichier_cree &fichier, char *nom, const char *mode) {
    std::string chemin = chemin_de_l_argument(e);
    while (!e_FOPEN(e, &fichier.s_flux, nom, mode, false)) {
        if (errno != EEXIST) ouverture_impossible(e, fichier.t_nom);
        prendre_le_numero_suivant(e, nom, chemin.c_str());
    }
    fichier.e_a_effacer = true;
}

// Both outputs checked, then created under their names of the run's own,
// then both work files created. A failure on the way (or a stop) takes the
// clean exit, which removes every file the run has created: the folder is as
// it was, the outputs it had included.
void ouvrir_sorties_et_fichiers_de_travail(t_session &e) {
    verifier_une_sortie(e, e.map_info);
    verifier_une_sortie(e, e.mid_info);
    creer_un_fichier_du_run(e, e.map_info, e.map_info.t_nom_ecrit, "w+xs");
    creer_un_fichier_du_run(e, e.mid_info, e.mid_info.t_nom_ecrit, "w+xs");
    creer_un_fichier_du_run(e, e.arcs_tmp, e.arcs_tmp.t_nom, "w+xt");
    creer_un_fichier_du_run(e, e.idx_arcs, e.idx_arcs.t_nom, "w+xt");
}

}  // namespace

static void prendre_le_numero_suivant(t_session &e, char *nom, const char *chemin) {
    for (;;) {
        ++e.i_numero_temporaire;
        if (e.i_numero_temporaire > 99999) erreur_systeme(e, "création d'un nom de fichier de travail");
        char court[16];
        std::snprintf(court, sizeof court, "TMP%u.$$$", e.i_numero_temporaire);
        std::snprintf(nom, static_cast<size_t>(e.i_longueur_argv_1) + MARGE_NOMS, "%s%s", chemin, court);
        if (!e_fichier_existe(court) && !e_fichier_existe(nom)) return;
    }
}

void ouvrir_fichiers(t_session &e) {
    ouvrir_fichier_test_ecriture(e, &e.s_arc_info, e.t_fichier_arc_info);
    if (e.i_option != OPTION_INFORMATION) {
        refuser_les_sorties_confondues(e);
        demander_avant_d_effacer(e, e.map_info.t_nom);
        demander_avant_d_effacer(e, e.mid_info.t_nom);
        ouvrir_sorties_et_fichiers_de_travail(e);
    }
}

void mettre_les_sorties_en_place(t_session &e) {
    verifier_arret(e);
    for (t_fichier_cree *sortie : {&e.map_info, &e.mid_info}) {
        if (!e_mettre_en_place(sortie->t_nom_ecrit, sortie->t_nom)) {
            erreur_systeme(e, "mise en place du fichier \"%s\"", sortie->t_nom);
        }
        sortie->e_a_effacer = false;
    }
}

void demander_avant_d_effacer(t_contexte &e, const char *nom) {
    t_flux *essai = nullptr;
    if (!e_FOPEN(e, &essai, nom, "r", false)) return;
    int64_t taille = l_taille_fichier_flux(essai);
    fermer_sans_rapport(&essai);
    if (taille > 0) {
        char question[TAILLE_MESSAGE];
        composer(question, "\"%s\" existe déjà. Voulez-vous l'effacer (o/n) ? : ", nom);
        if (!e_oui_non(e, question)) sortie_propre(e);
    }
}

static bool e_oui_non(t_contexte &e, const char *question) {
    verifier_arret(e);
    bool oui = e.sortie->question(question);
    verifier_arret(e);
    return oui;
}
