// Coverages without attribute table (see sans_table.h): their name, the
// search for a point table that may be missing, the decision for lines.
#include <cstdio>
#include <cstring>

#include "lecture/sans_table.h"
#include "lecture/lecture_e00.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"

namespace {

void garder_le_nom(t_etat &e, const char *debut, size_t longueur) {
    // A path that ends in a separator yields no characters; the name already held then stays.
    if (longueur == 0) return;
    // One byte is kept for the terminator: a name too long for the field is cut, not refused.
    if (longueur >= sizeof e.t_nom_de_couverture) longueur = sizeof e.t_nom_de_couverture - 1;
    std::memcpy(e.t_nom_de_couverture, debut, longueur);
    e.t_nom_de_couverture[longueur] = '\0';
}

}  // namespace

void noter_nom_de_l_export(t_etat &e) {
    if (!e.e_option_sans_table) return;
    const char *p = e.t_ligne_lue;
    // The third word: after "EXP" and the flag.
    for (int mot = 0; mot < 2; ++mot) {
        while (*p == ' ' || *p == '\t') ++p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    const char *debut = p;
    const char *fin = p;
    while (*fin != '\0' && *fin != ' ' && *fin != '\t' && *fin != '\n') ++fin;
    // Each separator moves the start past it, so the last one wins: "C:\DATA\LANDLI.E00" is
    // narrowed to "LANDLI.E00", and the first dot then leaves "LANDLI".
    for (const char *q = debut; q < fin; ++q) {
        if (*q == '/' || *q == '\\' || *q == ':') debut = q + 1;
    }
    // Searched only after the last separator, so that a dot in a directory name cuts nothing, and
    // only up to the end of the word, since the line may go on after it.
    const char *point = static_cast<const char *>(std::memchr(debut, '.', static_cast<size_t>(fin - debut)));
    garder_le_nom(e, debut, static_cast<size_t>((point != nullptr ? point : fin) - debut));
}

void noter_nom_de_la_table(t_etat &e) {
    if (!e.e_option_sans_table) return;
    const char *debut = e.t_ligne_lue;
    while (*debut == ' ') ++debut;
    const char *point = std::strchr(debut, '.');
    if (point == nullptr) return;
    for (const char *q = debut; q < point; ++q) {
        if (*q == ' ') return;  // not a table's name
    }
    garder_le_nom(e, debut, static_cast<size_t>(point - debut));
}

bool e_avant_la_table_des_points(t_etat &e) {
    if (!e.e_option_sans_table) {
        lire_jusqu_avant_la_table(e, ".PAT");
        return true;
    }
    // The search of lire_jusqu_avant_la_table, which the EOI that closes the
    // INFO part also ends.
    for (;;) {
        bool fin = false;
        lire_sauf_eol(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_arc_info, fin);
        if (fin) arret_car_mot_introuvable(e, ".PAT", 1);
        // Changes the line buffer in place, so that "eoi" ends the search as "EOI" does.
        mise_en_majuscules(e.t_ligne_lue, static_cast<int64_t>(std::strlen(e.t_ligne_lue)));
        if (std::strncmp(e.t_ligne_lue, "EOI", 3) == 0) {
            e.e_sans_table = true;
            return false;
        }
        if (e_nomme_la_table(e.t_ligne_lue, ".PAT")) {
            reculer_d_une_ligne(e);
            return true;
        }
    }
}

void decider_lignes_sans_table(t_etat &e) {
    // Relies on the tables having been read: lire_table_des_lignes sets the type on meeting the
    // .AAT, and teste_existence_des_arcs sets it to points when there are no arcs. A type still
    // undetermined here therefore means arcs that no table has claimed.
    if (!e.e_option_sans_table || e.i_type_reel_du_fichier != TYPE_INDETERMINE || e.e_table_PFF_presente ||
        e.e_table_des_polygones_presente) {
        return;
    }
    e.i_type_reel_du_fichier = TYPE_LIGNES;
    e.e_sans_table = true;
}

void remarque_sans_table(t_etat &e) {
    if (!e.e_sans_table) return;
    // Both points and lines raise e_sans_table, so the flag cannot tell which table is absent; the
    // type asked for does.
    bool points = e.i_type_voulu_de_fichier == TYPE_POINTS;
    remarque(e, "pas de table \"%s\" : le fichier MID ne donnera que le numéro de chaque %s", points ? ".PAT" : ".AAT",
             points ? "point" : "arc");
}
