// The work drive (the one that receives the outputs and work files) and the
// free-space estimate before a conversion.
#include <cstring>

#include "conduite/espace_travail.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/plateforme.h"

// The drive is kept as a number, 0 for A, and turned back into a letter for the warning: "c:\x"
// gives 'C', then 2. determine_disque_de_travail must run before teste_place_disque_necessaire,
// which reads that number.
void determine_disque_de_travail(t_contexte &e, const char *nom) {
    if (e_noms_avec_lecteur() && std::strlen(nom) >= 2 && nom[1] == ':') {
        char lettre = nom[0];
        if (lettre >= 'a' && lettre <= 'z') lettre = static_cast<char>(lettre - 'a' + 'A');
        e.i_disque_de_travail = lettre - 'A';
    } else {
        e.i_disque_de_travail = i_disque_courant();
    }
}

void teste_place_disque_necessaire(t_contexte &e, int64_t l_taille, float facteur) {
    int64_t libre = l_place_disque_libre(e, e.i_disque_de_travail);
    // Computed in double, as a float would round large sizes. With 1000000 bytes and a factor of
    // 2.5 the need is 2500000; exactly that much free space gives no warning.
    auto besoin = static_cast<int64_t>(static_cast<double>(l_taille) * facteur);
    if (libre >= besoin) return;
    avertissement(e, "%s %c: %s %lld %s %lld.", "Peut-être pas assez de place sur disque",
                  static_cast<char>('A' + e.i_disque_de_travail), "pour le traitement.\n   Il me faudrait environ",
                  static_cast<long long>(l_arrondi_superieur(besoin < 1 ? 1 : besoin, 2)), "octets, il n'y en a que",
                  static_cast<long long>(libre));
}
