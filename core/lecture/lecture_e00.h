// Reading the E00 file (s_arc_info): searches for a word, the test of a
// line's first character, the step back over the line just read, the running
// percentage of the analysis, and the check of a point's two values.
#pragma once

#include <cstdint>
#include <functional>

#include "support/etat.h"
#include "support/plateforme.h"



// The searches read s_arc_info line by line into t_ligne_lue, letter case
// aside, and refuse the end of the file with arret_car_mot_introuvable.
// Reads up to the line that starts with mot; the stream is left after it,
// t_ligne_lue holding it (its first strlen(mot) letters in capitals).
void lire_fichier_jusqu_a_trouver(t_session &e, const char *mot, const std::function<void()> &voir = {});
// Reads up to the line that holds mot anywhere; the stream is left before it.
void lire_jusqu_avant_le_mot_inclu(t_session &e, const char *mot);
// Whether the line is the header of a table whose name (its first 32
// columns, closing blanks aside, one word) ends with suffixe: "ROADS.PAT"
// for ".PAT", never the subclass table "ROADS.PATLANDUSE".
bool e_nomme_la_table(const char *ligne, const char *suffixe);
// Reads up to the header of the first table whose name ends with suffixe
// (letter case aside); the stream is left before it. At the end of the
// file suffixe is said missing as a word within a line.
void lire_jusqu_avant_la_table(t_session &e, const char *suffixe);
// Reads up to the line that names a known INFO table (.AAT .BND .LUT .PAT
// .TIC) or EOI; the stream is left before it. At the end of the file
// mot_si_absent is said missing, as a word within a line (inclu 1) or at its start (0).
void lire_jusqu_avant_une_table(t_session &e, const char *mot_si_absent, unsigned char inclu = 1);
// Whether the first character of ligne is one of ensemble (never for an empty line).
bool e_present_en_premiere_position(const char *ligne, const char *ensemble);
// The processing error of a word that the E00 file lacks (inclu as above).
[[noreturn]] void arret_car_mot_introuvable(t_contexte &e, const char *mot, unsigned char inclu);
// Moves s_arc_info back to l_position_de_la_ligne_lue: the next read gives
// the line just read again.
void reculer_d_une_ligne(t_session &e);
// Where the line just read from s_arc_info starts on disk (before a line
// ended by a LF alone, its previous line end).
int64_t l_position_de_la_ligne_lue(const t_lecteur_e00 &e);
// The analysis phase's own scratch, born with the walk over the sections and
// dropped with it: the span of input positions over which the running value
// stays the one last shown; a line read inside it needs no new value.
struct t_seuils_analyse {
    int64_t l_bas = 0;
    int64_t l_haut = 0;
};
// Shows the analysis percentage of s_arc_info's position in the input, when
// it changed; keeps in seuils the positions of that value.
void affiche_pourcentage_analyse(t_session &e, t_seuils_analyse &seuils);
// Puts the n characters of a line into tampon as the line reader leaves
// it there: its end as "\n", then the terminating zero (n + 2 bytes).
void copier_comme_ligne_lue(char *tampon, const char *octets, size_t n);
// Walks the lines that follow as they stand in the input's page, each as
// the line reader would give it (whole there, ended within 80 columns,
// neither empty nor holding a NUL): prendre(vue, n) answers whether it
// takes the line seen, of n characters. The walk stops at a line not taken, after
// maximum lines, when a stop is asked, after one line of a compressed
// input, and, with seuils, before a line that leaves the span of the value
// shown. The lines taken are passed; answers how many.
template <class F>
int64_t l_parcourir_lignes_en_place(t_session &e, int64_t maximum, const t_seuils_analyse *seuils, F &&prendre) {
    t_flux *flux = e.s_arc_info;
    t_flux::t_vue_e00 vue{};
    if (maximum <= 0 || !flux->voir_ligne_e00(0, vue)) return 0;
    const char *premiere = vue.octets;
    const int64_t debut = flux->position();
    const bool une_seule = e.s_source_arc_info != nullptr;
    t_flux::t_vue_e00 prise{};
    int64_t prises = 0;
    for (;;) {
        size_t texte = vue.texte();
        if (g_arret_demande || texte == 0 || vue.zero || !prendre(vue, texte)) break;
        prise = vue;
        if (++prises == maximum || une_seule || !flux->voir_ligne_e00_suivante(prise, vue)) break;
        int64_t ici = debut + (vue.octets - premiere);
        if (seuils != nullptr && (ici < seuils->l_bas || ici >= seuils->l_haut)) break;  // a new value to show
    }
    if (prises > 0) flux->prendre_lignes_e00(prise);
    return prises;
}
// Passes, as they stand in the input's page, up to maximum of the lines
// that follow which lire_sauf_eol would read as they are (whole there,
// ended within 80 columns, neither empty nor holding a NUL), the last one
// left in t_ligne_lue as the reader leaves it. The walk stops when a stop
// is asked; with seuils, after a line whose end leaves the span of the
// value shown (a compressed input: after one line); with avant_une_table,
// before a line that names a known table or closes the INFO part. Answers
// the lines passed; the reader takes any other line.
int64_t l_lignes_passees_en_place(t_session &e, int64_t maximum, const t_seuils_analyse *seuils, bool avant_une_table);
// A point of e.i_longueur_point characters, x then y as the E00 spells
// them: 14 each in single precision (" d.ddddddddE+dd"), 21 in double
// precision (" d.ddddddddddddddE+dd"); the first other character, or a
// point cut short by its terminating zero, is a processing error that names
// its column.
void verifier_point_xy(t_contexte &e, const t_couverture &cv, const char *point);
// The characters of an INFO real of 8 bytes.
constexpr int LARGEUR_REEL_DOUBLE = 24;

// Refuses e.t_ligne_lue as an unreadable line of the E00 file.
[[noreturn]] void ligne_illisible(t_session &e);
// Reads the next line of flux that is not empty (n characters at most) into
// t_ligne_lue and answers the integer of its first ten columns; the end of
// the file is refused, and so is a line without that integer (ligne_illisible).
long lire_ligne_et_son_entier(t_session &e, t_flux *flux, int n);
// The line just read from the E00 file (s_arc_info) held text past column
// 80: where values are read, that is refused as an unreadable line, shown
// as it stands on disk (cut as every message is).
void teste_longueur_de_ligne(t_session &e);
