// The operations of the conversion core, piece by piece. Every operation
// takes the conversion state first. No error result travels upward: an
// operation succeeds, or reports in the core's words and takes the clean
// exit, which unwinds to the top of the run as a t_fin_de_course.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "etat.h"
#include "sortie.h"

// Thrown by the clean exit once `fin` has run; the top of the run returns
// its status (always 1).
struct t_fin_de_course {
    int statut;
};

// ---- Run phases (phases.cpp)
int executer_conversion(t_etat &e, int argc, char **argv);
void debut(t_etat &e);
void traitement(t_etat &e);
void fin(t_etat &e, bool rapport);
void fermer_fichiers(t_etat &e, bool rapport);
void detruire_fichiers_de_travail(t_etat &e, bool rapport);
void allocations_memoire(t_etat &e);
void liberer_la_memoire(t_etat &e);

// ---- Command line and texts (ligne_de_commande.cpp)
// Whether a conversion runs. Alone, "?" shows the information text,
// "--help" and "-h" the usage text, "--version" the version line (no run).
bool e_teste_usage(t_etat &e, int argc, char **argv);
void test_du_deuxieme_parametre(t_etat &e, bool &reponse, char **argv);
void parametres_corrects(t_etat &e, bool &reponse, const char *argument);
void montre_usage(t_etat &e);
void montre_informations(t_etat &e);
void teste_anniversaire_debut(t_etat &e);
void teste_anniversaire_fin(t_etat &e, bool rapport);
void verifie_textes_fixes(t_etat &e);
bool e_date_anniversaire(const char *date_du_jour);

// ---- File names and opening (noms_fichiers.cpp)
void initialiser_noms_de_fichiers(t_etat &e);
void determiner_chemin_d_acces(t_etat &e, char *chemin);
void determiner_nom_de_base(t_etat &e, const char *chemin);
void determiner_extension_pour_verif(t_etat &e, const char *chemin);
void generer_noms_fichiers_de_base(t_etat &e, const char *chemin);
void generer_noms_uniques_fich_trav(t_etat &e, const char *chemin);
// The next work-file number whose name is free in the current directory and
// beside the input: the path, then "TMP<n>.$$$", into nom.
void prendre_le_numero_suivant(t_etat &e, char *nom, const char *chemin);
// Opens the input, then (unless option "?") refuses an output that is the
// input or the other output, asks every overwrite question, opens both
// outputs and creates both work files, and only then empties the outputs: a
// no, a refusal or a file that cannot be opened leaves every file as it was.
void ouvrir_fichiers(t_etat &e);

// ---- Work drive, free space, work-file heads (espace_travail.cpp)
void determine_disque_de_travail(t_etat &e, const char *nom);
void teste_place_disque_necessaire(t_etat &e, float facteur);
void messages_dans_fichiers_travail(t_etat &e);
// The head texts of the two work files.
inline constexpr const char *TEXTES_TETE_ARCS[2] = {
    "Si vous arrivez à comprendre quelque chose, prévenez-moi.",
    "J'ai moi-même du mal à savoir ce que j'ai fait.",
};
inline constexpr const char *TEXTE_TETE_INDEX = "Alors, on espionne ?";

// ---- E00 reading primitives (lecture_e00.cpp)
void lire_fichier_jusqu_a_trouver(t_etat &e, const char *mot);
void lire_jusqu_avant_le_mot_inclu(t_etat &e, const char *mot);
void lire_jusqu_avant_une_table(t_etat &e, const char *mot_si_absent, unsigned char inclu = 1);
bool e_present_en_premiere_position(const char *ligne, const char *ensemble);
[[noreturn]] void arret_car_mot_introuvable(t_etat &e, const char *mot, unsigned char inclu);
void reculer_d_une_ligne(t_etat &e);
int64_t l_position_de_la_ligne_lue(t_etat &e);
void preliminaire_a_l_analyse(t_etat &e);
void affiche_pourcentage_analyse(t_etat &e);
extern const char *const CHIFFRES_ET_SIGNES;

// ---- Sections (sections.cpp)
void teste_existence_des_arcs(t_etat &e);
void calcule_longueur_table_arcs(t_etat &e);
void teste_presence_table_polygones(t_etat &e);
void trouve_long_table_a_partir_de(t_etat &e, const char *mot);
// Passes over the item definitions and the records of a table whose header
// line was just read; answers the number of its records.
void sauter_informations_de_la_table(t_etat &e, const char *table, int64_t &enregistrements);
void lire_table_des_lignes(t_etat &e, int64_t position, const char *table);
void lire_table_des_bords(t_etat &e, const char *table);
void lire_table_des_couleurs(t_etat &e, const char *table);
void lire_table_des_polygones(t_etat &e, int64_t position, const char *table);
void lire_table_des_points_de_calage(t_etat &e, const char *table);

// ---- Coverage type and conversion choice (type_couverture.cpp)
void analyse_du_fichier_arc_info(t_etat &e);
void determination_type_de_fichier(t_etat &e);
void tests_de_conversion_du_fichier(t_etat &e);
[[noreturn]] void erreur_au_niveau(t_etat &e, int niveau);

// ---- Attribute items (attributs.cpp)
void recuperation_attributs_labels(t_etat &e);
void teste_validite_de_l_attribut(t_etat &e, unsigned char type, int &longueur);
// The table that gives the MID rows must hold one record for each object
// of the section the MIF is made from (polygons with the universe, arcs or
// labels, as the analysis counted them): otherwise the counts are refused.
void teste_enregistrements_par_objet(t_etat &e);
[[noreturn]] void longueur_attribut_non_prevue(t_etat &e);

// ---- Arc work files (fichiers_travail.cpp)
void creation_fichiers_de_travail(t_etat &e);
void preliminaires_fichiers_travail(t_etat &e);
void affiche_pourcent_creat_travail(t_etat &e);
void lecture_point_xy(t_etat &e, char *point);
void verifier_point_xy(t_etat &e, const char *point, int longueur);
void verifier_validite_coordonnee(t_etat &e, const char *point, int decalage);
void ecrire_points_arcs_tmp(t_etat &e, const char *point, bool premier, int64_t &nb_points);

// ---- MIF header (entete_mif.cpp)
void ecrire_en_tete_dans_map_info(t_etat &e);
void ecrire_systeme_de_projection(t_etat &e);
void ecrire_table_des_attributs(t_etat &e);
void nettoyer_nom_de_colonne(const t_etat &e, char *nom);

// ---- Lines and points (lignes_points.cpp)
void legende_avec_nom_de_base(t_etat &e, const char *extension, const char *fin_console);
void preliminaire_commun_a_tout_mif(t_etat &e);
void creation_du_fichier_lignes_mif(t_etat &e);
void creation_du_fichier_points_mif(t_etat &e);
void ecriture_mot_pline_ou_pas_3(t_etat &e, int64_t &pos, int64_t &n);
void ecriture_arc_dans_fich_map_info(t_etat &e, int64_t arc, bool premier, int64_t &n, char *premier_point,
                                     char *dernier_point);
void ecriture_nb_points_4(t_etat &e, int64_t pos, int64_t n);
void ecrire_ligne_de_point(t_etat &e, const char *point);
int64_t l_nb_points_de_l_arc(t_etat &e, int64_t arc, int64_t &debut);

// ---- Polygon regions (regions.cpp)
void creation_du_fichier_polygon_mif(t_etat &e);
void saut_du_polygone_universel(t_etat &e);
void lecture_numero_d_arc(t_etat &e, int64_t &n);
void ecriture_mot_region_ou_pas_1(t_etat &e, int64_t &parties, int64_t &pos);
void ecriture_mot_region_ou_pas_2(t_etat &e, int64_t pos, int64_t parties);
void lecture_et_ecriture_polygones(t_etat &e, int64_t entrees, int64_t &parties);
void tests_de_fin_du_polygone(t_etat &e, const char *debut_anneau, const char *fin_anneau, int64_t pos, int64_t n);
bool e_teste_fermeture_du_polygone(t_etat &e, const char *a, const char *b);
void teste_raccord_entre_2_arcs(t_etat &e, const char *a, const char *b);

// ---- Point limits, reduction, reports (limites_rapports.cpp)
constexpr int64_t NB_POINTS_POLY_MAX = 4092;
constexpr int64_t NB_POINTS_ARCS_MAX = 8126;
void teste_nb_points_poly_max(t_etat &e, int64_t n);
void teste_nb_points_arcs_max(t_etat &e, int64_t n);
void reduction_de_l_arc(t_etat &e, int64_t pos, int64_t n);
void affiche_etat_du_traitement(t_etat &e, int64_t compte, bool dernier);
void affiche_pourcentage_traitement(t_etat &e, int64_t compte, bool dernier, int &pct);
void affiche_nb_poly_arcs_ou_points(t_etat &e, int64_t compte);
void affiche_poly_ou_arcs_ouverts(t_etat &e);
void tests_finals_erreur_depassement(t_etat &e, int pct);
void montre_infos_sur_poly_ouvert(t_etat &e);
void teste_depassement_nb_points(t_etat &e);
void montre_depassement_nb_points(t_etat &e);
void montre_depassement_points(t_etat &e, int64_t n, int64_t limite, const char *singulier, const char *pluriel);

// ---- MID rows (lignes_mid.cpp)
void creation_du_fichier_mid(t_etat &e);
void preliminaires_du_fichier_mid(t_etat &e);
void affiche_pourcent_conver_mid(t_etat &e, int64_t r);
void lecture_ecriture_d_une_donnee(t_etat &e, int &colonne, int i, bool ecrire, bool &lire);
void ecriture_caractere_fichier_mid(t_etat &e, bool ecrire, char c);
void cas_particulier_de_la_date(t_etat &e, int64_t debut, bool ecrire);
void cas_particuliers_champ_car(t_etat &e, int64_t debut, bool ecrire);
void montre_probleme_virgule_guil(t_etat &e);

// ---- Messages, user stop, clean exit (messages.cpp)
void remarque(t_etat &e, const char *texte);
void avertissement(t_etat &e, const char *texte);
[[noreturn]] void erreur_systeme(t_etat &e, const char *texte);
[[noreturn]] void erreur_traitement(t_etat &e, const char *texte);
[[noreturn]] void sortie_propre(t_etat &e);
void i_test_du_control_break(t_etat &e);
extern const char *const TEXTE_ARRET_UTILISATEUR;

// ---- Guarded wrappers and helpers (enveloppes.cpp)
int FPRINTF(t_etat &e, t_flux *flux, const char *texte);
int FPRINTF_CARACTERE(t_etat &e, t_flux *flux, char c);
int FPRINTF_N(t_etat &e, t_flux *flux, const char *texte, size_t longueur);
int FPRINTF_STDOUT(t_etat &e, const char *texte);
int FPRINTF_ENTIER(t_etat &e, t_flux *flux, int n);
int FPRINTF_ENTIER_STDOUT(t_etat &e, int n);
// A phase caption (see t_sortie::legende); a failed write is reported as
// FPRINTF_STDOUT reports it. Every display wrapper honours a pending stop.
void LEGENDE(t_etat &e, const char *console, const char *fenetre, int decalage = 0);
// The running percentage of the open phase (see t_sortie::pourcentage).
void POURCENTAGE(t_etat &e, int valeur, bool toujours = false);
// A count of the MIF phase on its row (see t_sortie::compte).
void COMPTE(t_etat &e, t_rang_de_compte rang, const char *legende, int64_t valeur);
void LIGNE_DE_RAPPORT(t_etat &e, const char *texte);
void afficher_tableau_de_lignes(t_etat &e, const char *const *lignes, int nombre);
void MALLOC_CHAINE(t_etat &e, char **texte, int64_t taille);
void MALLOC_OCTET(t_etat &e, unsigned char **octets, int64_t n);
void MALLOC_ENTIER(t_etat &e, int **entiers, int64_t n);
bool e_FOPEN(t_etat &e, t_flux **flux, const char *nom, const char *mode, bool rapport);
bool e_FGETS(t_etat &e, char *tampon, int n, t_flux *flux);
void lire_sauf_eol(t_etat &e, char *tampon, int n, t_flux *flux, bool &marque);
void lire_sauf_eol_et_test_eof(t_etat &e, char *tampon, int n, t_flux *flux);
void FCLOSE(t_etat &e, t_flux **flux, bool rapport);
void REMOVE(t_etat &e, const char *nom, bool rapport);
void FFLUSH(t_etat &e, t_flux *flux);
[[noreturn]] void ligne_illisible(t_etat &e);
// The line just read from the E00 file (s_arc_info) held text past column
// 80: where values are read, that is refused as an unreadable line, shown
// as it stands on disk (cut as every message is).
void teste_longueur_de_ligne(t_etat &e);
void FSEEK(t_etat &e, t_flux *flux, int64_t position);
void ouvrir_fichier_test_ecriture(t_etat &e, t_flux **flux, const char *nom, const char *mode);
// The overwrite question for an existing non-empty file; a no takes the
// clean exit. Nothing is opened for writing.
void demander_avant_d_effacer(t_etat &e, const char *nom);
bool e_oui_non(t_etat &e, const char *question);
void composer(char *tampon, const char *format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void mise_en_majuscules(char *texte, int64_t n);
int64_t l_taille_fichier_flux(t_flux *flux);
int64_t l_place_disque_libre(t_etat &e, int disque);
int64_t l_arrondi_superieur(int64_t n, int k);
bool e_nombre_impair(int64_t n);
int i_pourcentage_traitement_fich(t_flux *flux, int64_t debut, int64_t fin);
void verifier_arret(t_etat &e);
long lire_entier(const char *texte, int64_t decalage, int largeur, bool &lu);
// The same, for a field of fixed columns: blanks included, nothing past them is read.
long lire_entier_en_colonnes(const char *texte, int64_t decalage, int colonnes, bool &lu);
