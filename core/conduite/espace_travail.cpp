// The work drive (the one that receives the outputs and work files), the
// free-space estimate before a conversion, and the head texts of the two
// work files with their byte lengths.
#include <cstring>

#include "noyau.h"
#include "pages_de_code.h"
#include "plateforme.h"


void determine_disque_de_travail(t_etat &e, const char *nom) {
    if (e_noms_avec_lecteur() && std::strlen(nom) >= 2 && nom[1] == ':') {
        char lettre = nom[0];
        if (lettre >= 'a' && lettre <= 'z') lettre = static_cast<char>(lettre - 'a' + 'A');
        e.i_disque_de_travail = lettre - 'A';
    } else {
        e.i_disque_de_travail = i_disque_courant();
    }
}

void teste_place_disque_necessaire(t_etat &e, float facteur) {
    int64_t libre = l_place_disque_libre(e, e.i_disque_de_travail);
    auto besoin = static_cast<int64_t>(static_cast<double>(e.l_taille_fichier_arc_info) * facteur);
    if (libre >= besoin) return;
    avertissement(e, "%s %c: %s %lld %s %lld.", "Peut-être pas assez de place sur disque",
                  static_cast<char>('A' + e.i_disque_de_travail), "pour le traitement.\n   Il me faudrait environ",
                  static_cast<long long>(l_arrondi_superieur(besoin < 1 ? 1 : besoin, 2)), "octets, il n'y en a que",
                  static_cast<long long>(libre));
}

// The heads are written in the single-byte code page of the console texts
// (850), so that each line's length is its count of characters.
void messages_dans_fichiers_travail(t_etat &e) {
    e.i_longueur_msg_arcs_tmp = 0;
    e.i_longueur_msg_idx_arcs = 0;
    for (const char *ligne : TEXTES_TETE_ARCS) {
        std::string octets = convertir_depuis_utf8(ligne, t_page_de_code::CP850) + "\n";
        FPRINTF(e, e.s_arcs_tmp, octets.c_str());
        e.i_longueur_msg_arcs_tmp += static_cast<int>(octets.size()) + 1;
    }
    std::string octets = convertir_depuis_utf8(TEXTE_TETE_INDEX, t_page_de_code::CP850) + "\n";
    FPRINTF(e, e.s_idx_arcs, octets.c_str());
    e.i_longueur_msg_idx_arcs += static_cast<int>(octets.size()) + 1;
}
