// The reader of records laid out in lines of 80 columns (see colonnes_e00.h).
#include <cstring>

#include "lecture/colonnes_e00.h"
#include "support/messages.h"

int i_lire_un_morceau(t_flux *flux, char *morceau, int n, bool &fin_de_ligne) {
    fin_de_ligne = false;
    char *t = morceau;
    // The reader ends what it read with a zero: on a ground of LF, the first
    // LF tells the count, followed by that zero when it is the line's own.
    std::memset(t, '\n', static_cast<size_t>(n) + 3);
    if (!flux->lire_ligne(t, n + 1)) return 0;
    auto j = static_cast<int>(static_cast<const char *>(std::memchr(t, '\n', static_cast<size_t>(n) + 3)) - t);
    if (t[j + 1] == '\0') {
        fin_de_ligne = true;
        return j;
    }
    return j - 1;
}

void refuser_texte_apres_la_colonne_80(t_contexte &e, t_flux *flux) {
    char ligne[TAILLE_MESSAGE];
    flux->copier_ligne_brute(flux->debut_ligne_lue(), ligne, sizeof ligne);
    erreur_traitement(e, "ligne illisible dans le fichier ARC/INFO :\n%s", ligne);
}

namespace {

// The receiver of lire_valeurs_d_enregistrement: the characters go one
// after the other into the values, largeur + 1 bytes apart.
struct t_valeurs_fixes {
    t_contexte &e;
    t_flux *flux;
    char *textes;
    int largeur;
    int64_t pris = 0;

    void donner(const char *c, int n, size_t) {
        for (int k = 0; k < n; ++k, ++pris) {
            int64_t valeur = pris / largeur;
            int64_t rang = pris % largeur;
            textes[valeur * (largeur + 1) + rang] = c != nullptr ? c[k] : ' ';
        }
    }
    void ligne_finie() {}
    [[noreturn]] void faute(bool fin_de_fichier) {
        if (fin_de_fichier) erreur_traitement(e, "fin de fichier atteinte");
        refuser_texte_apres_la_colonne_80(e, flux);
    }
};

}  // namespace

void lire_valeurs_d_enregistrement(t_contexte &e, t_flux *flux, int largeur, int nombre, char *textes) {
    for (int v = 0; v < nombre; ++v) textes[v * (largeur + 1) + largeur] = '\0';
    t_valeurs_fixes valeurs{e, flux, textes, largeur};
    t_lecteur_de_colonnes lecteur;
    lecteur.flux = flux;
    lecteur.lire_colonnes(static_cast<int64_t>(largeur) * nombre, valeurs);
}
