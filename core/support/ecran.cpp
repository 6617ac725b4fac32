// The screen: plain text through the run's output, guarded, and the display
// operations of the phases (captions, the running percentage, the counts of
// the MIF phase, the report lines). A failed write shows its text again
// unguarded and takes the clean exit; each honours a pending stop.
#include <cstdio>
#include <cstring>

#include "support/ecran.h"
#include "support/arret.h"
#include "support/sortie.h"
#include "support/textes.h"

namespace {

constexpr const char *NOM_STDOUT = "stdout";

}  // namespace

int FPRINTF_STDOUT(t_contexte &e, const char *texte) {
    verifier_arret(e);
    if (!e.sortie->texte(texte)) {
        // Written unguarded: nothing more can be done if this fails too.
        e.sortie->texte("\nécriture impossible sur ");
        e.sortie->texte(NOM_STDOUT);
        e.sortie->texte(" de la chaîne :\n");
        e.sortie->texte(texte);
        sortie_propre(e);
    }
    return static_cast<int>(std::strlen(texte));
}

int FPRINTF_ENTIER_STDOUT(t_contexte &e, int n) {
    char chiffres[16];
    std::snprintf(chiffres, sizeof chiffres, "%d", n);
    verifier_arret(e);
    if (!e.sortie->texte(chiffres)) {
        e.sortie->texte("\nécriture impossible sur ");
        e.sortie->texte(NOM_STDOUT);
        e.sortie->texte(" de l'entier :\n");
        e.sortie->texte(chiffres);
        sortie_propre(e);
    }
    return static_cast<int>(std::strlen(chiffres));
}

void LEGENDE(t_contexte &e, const char *console, const char *fenetre, int decalage) {
    verifier_arret(e);
    if (!e.sortie->legende(console, fenetre, decalage)) FPRINTF_STDOUT(e, console);
}

void POURCENTAGE(t_contexte &e, int valeur, bool toujours) {
    verifier_arret(e);
    if (!e.sortie->pourcentage(valeur, toujours)) {
        char texte[16];
        std::snprintf(texte, sizeof texte, "%3d %%", valeur);
        FPRINTF_STDOUT(e, texte);
    }
}

void COMPTE(t_contexte &e, t_rang_de_compte rang, const char *legende, int64_t valeur) {
    verifier_arret(e);
    if (!e.sortie->compte(rang, legende, valeur)) {
        char texte[32];
        std::snprintf(texte, sizeof texte, "%4lld", static_cast<long long>(valeur));
        FPRINTF_STDOUT(e, texte);
    }
}

void legende_avec_nom_de_base(t_contexte &e, const char *nom_de_base, const char *extension, const char *fin_console) {
    int colonnes = e.sortie->i_colonnes(nom_de_base);
    int largeur = 12 - colonnes < 1 ? 1 : 12 - colonnes;
    // The colon stands in column 39; a longer name pushes it, and the running
    // value with it, to the right.
    int decalage = colonnes > 11 ? colonnes - 11 : 0;
    char console[TAILLE_MESSAGE];
    char fenetre[TAILLE_MESSAGE];
    composer(console, "Création du  fichier  %s.%s %*c%s", nom_de_base, extension, largeur, ':', fin_console);
    composer(fenetre, "Création du  fichier  %s.%s :", nom_de_base, extension);
    LEGENDE(e, console, fenetre, decalage);
}

void LIGNE_DE_RAPPORT(t_contexte &e, const char *texte) {
    verifier_arret(e);
    if (!e.sortie->ligne_de_rapport(texte)) FPRINTF_STDOUT(e, texte);
}

void afficher_tableau_de_lignes(t_contexte &e, const char *const *lignes, int nombre) {
    for (int i = 0; i < nombre; ++i) {
        FPRINTF_STDOUT(e, lignes[i]);
        FPRINTF_STDOUT(e, "\n");
    }
}
