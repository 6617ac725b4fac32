// The compressed form of an E00 file, as the analysis sees it (see
// compression.h); the decoding itself lies under the line reader.
#include <cstring>

#include "lecture/compression.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/source_compressee.h"

namespace {

// Whether the line after the header holds "~}", as the line reader gives it
// (the stream is put back where it stood; nothing is said at the end).
bool e_ligne_suivante_compressee(t_etat &e) {
    t_flux *f = e.s_arc_info;
    int64_t ici = f->position();
    char ligne[TAILLE_LIGNE_LUE];
    bool compressee = f->lire_ligne(ligne, sizeof ligne) && std::strstr(ligne, "~}") != nullptr;
    FSEEK(e, f, ici);
    return compressee;
}

}  // namespace

void teste_la_compression(t_etat &e, long drapeau) {
    if (!e.e_option_compresse) {
        if (drapeau != 0 || e_ligne_suivante_compressee(e)) {
            erreur_traitement(e, "fichier ARC/INFO compressé. Impossible de continuer");
        }
        return;
    }
    e.e_drapeau_contredit = (drapeau != 0) != e.e_lu_compresse;
}

void mesurer_le_texte_decode(t_etat &e) {
    if (e.s_source_arc_info != nullptr) e.l_taille_decodee = e.s_source_arc_info->l_taille_decodee();
}

void remarque_de_compression(t_etat &e) {
    if (!e.e_drapeau_contredit) return;
    if (e.e_lu_compresse) {
        remarque(e, "fichier compressé, bien que son en-tête dise le contraire");
    } else {
        remarque(e, "fichier non compressé, bien que son en-tête le dise compressé");
    }
}
