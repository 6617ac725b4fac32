// The guarded wrappers of the files: writes, opening, line reads, records
// of the work files, closing, removal, seeks, sizes and the free space. A
// wrapper succeeds, or reports the failure in the core's words and takes
// the clean exit; callers test only yes/no answers and end marks. Every
// wrapper that may report is also a point where a pending user stop is
// honoured.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/fichiers.h"
#include "support/arret.h"
#include "support/messages.h"
#include "support/plateforme.h"

namespace {

// A failed write of longueur bytes: the full disk, or the system error that
// names the text written (nullptr: what the buffer still held).
[[noreturn]] void ecriture_impossible_fichier(t_contexte &e, int64_t longueur, const char *ecrit) {
    int erreur = errno;
    int64_t libre = l_place_disque_libre(e, e.i_disque_de_travail);
    if (erreur == ENOSPC || longueur > libre) erreur_traitement(e, "Plus assez de place sur disque.");
    if (ecrit == nullptr) erreur_systeme(e, "écriture de fin de fichier");
    erreur_systeme(e, "écriture de \"%s\" sur fichier", ecrit);
}

}  // namespace

int FPRINTF(t_contexte &e, t_flux *flux, const char *texte) { return FPRINTF_N(e, flux, texte, std::strlen(texte)); }

// FPRINTF of a text whose length the caller knows (the point lines).
int FPRINTF_N(t_contexte &e, t_flux *flux, const char *texte, size_t longueur) {
    verifier_arret(e);
    if (!flux->ecrire(texte, longueur)) ecriture_impossible_fichier(e, static_cast<int64_t>(longueur), texte);
    return static_cast<int>(longueur);
}

// FPRINTF of a text of one character, without measuring it.
int FPRINTF_CARACTERE(t_contexte &e, t_flux *flux, char c) {
    if (c == '\0') return FPRINTF(e, flux, "");  // an empty text
    verifier_arret(e);
    if (!flux->ecrire_caractere(c)) {
        char texte[2] = {c, '\0'};
        ecriture_impossible_fichier(e, 1, texte);
    }
    return 1;
}

void FPRINTF_OCTETS(t_contexte &e, t_flux *flux, const char *octets, size_t n) {
    if (n == 0) return;
    verifier_arret(e);
    int64_t debut = flux->position();
    if (!flux->ecrire(octets, n)) {
        int64_t i = flux->position() - debut;
        if (i < 0 || i >= static_cast<int64_t>(n)) i = 0;
        char texte[2] = {octets[i], '\0'};
        ecriture_impossible_fichier(e, 1, texte);
    }
}

void ligne_non_ecrite(t_contexte &e, const char *ligne, size_t n) {
    char texte[TAILLE_MESSAGE];
    size_t k = n >= 2 ? n - 2 : 0;  // without its CR LF
    if (k > sizeof texte - 2) k = sizeof texte - 2;
    std::memcpy(texte, ligne, k);
    texte[k] = '\n';
    texte[k + 1] = '\0';
    ecriture_impossible_fichier(e, static_cast<int64_t>(n >= 1 ? n - 1 : 0), texte);
}

// Modes: "r..." reads; "w+t" creates or empties; "w+xt" creates a new file
// only (the name must be free); "w+xs" the same, paged as an output.
bool e_FOPEN(t_contexte &e, t_flux **flux, const char *nom, const char *mode, bool rapport) {
    verifier_arret(e);
    t_flux::t_mode genre = t_flux::LECTURE;
    if (std::strchr(mode, 'w') != nullptr) {
        genre = std::strchr(mode, 'x') == nullptr  ? t_flux::ECRITURE_LECTURE
                : std::strchr(mode, 's') != nullptr ? t_flux::SORTIE_NOUVELLE
                                                    : t_flux::CREATION_EXCLUSIVE;
    }
    *flux = t_flux::ouvrir(nom, genre);
    if (*flux == nullptr && rapport) erreur_systeme(e, "ouverture du fichier \"%s\"", nom);
    return *flux != nullptr;
}

bool e_FGETS(t_contexte &e, char *tampon, int n, t_flux *flux) {
    verifier_arret(e);
    int taille = n < TAILLE_LIGNE_LUE ? n + 1 : TAILLE_LIGNE_LUE;
    if (!flux->lire_ligne(tampon, taille)) avertissement(e, "lecture de %d caractères impossible", n);
    return flux->e_fin();
}

void lire_sauf_eol(t_contexte &e, char *tampon, int n, t_flux *flux, bool &marque) {
    tampon[0] = '\0';
    do {
        marque = e_FGETS(e, tampon, n, flux);
    } while (!marque && tampon[0] == '\n' && tampon[1] == '\0');
}

void lire_sauf_eol_et_test_eof(t_contexte &e, char *tampon, int n, t_flux *flux) {
    bool marque = false;
    lire_sauf_eol(e, tampon, n, flux, marque);
    if (marque) erreur_traitement(e, "fin de fichier atteinte");
}

void lire_enregistrement(t_contexte &e, char *tampon, int n, bool avec_fin, t_flux *flux) {
    verifier_arret(e);
    auto taille = static_cast<size_t>(n);
    size_t octets = taille + (avec_fin ? 2 : 0);
    int64_t debut = flux->position();
    if (!flux->e_fin() && flux->lire_octets(tampon, octets)) {
        bool entier = !e_fin_de_ligne_dans(tampon, taille) &&
                      (!avec_fin || (tampon[taille] == '\r' && tampon[taille + 1] == '\n'));
        if (entier) {
            if (avec_fin) tampon[taille++] = '\n';
            tampon[taille] = '\0';
            return;
        }
        flux->aller_a(debut);
    }
    // What the line reader makes of it: a record cut short, empty lines.
    lire_sauf_eol_et_test_eof(e, tampon, avec_fin ? n + 1 : n, flux);
}

void FCLOSE(t_contexte &e, t_flux **flux) {
    if (*flux == nullptr) return;
    verifier_arret(e);
    // What the buffer still holds is a write like any other: a failure
    // here is reported as such, never as a mere warning.
    if (!(*flux)->vider()) {
        delete *flux;  // closed without another try at writing
        *flux = nullptr;
        ecriture_impossible_fichier(e, 1, nullptr);
    }
    bool bon = (*flux)->fermer();
    delete *flux;
    *flux = nullptr;
    if (!bon) avertissement(e, "fermeture fichier impossible");
}

void fermer_sans_rapport(t_flux **flux) noexcept {
    if (*flux == nullptr) return;
    (*flux)->fermer();
    delete *flux;
    *flux = nullptr;
}

void REMOVE(t_contexte &e, const char *nom) {
    verifier_arret(e);
    if (!e_effacer_fichier(nom)) avertissement(e, "effacement fichier de travail impossible : %s", std::strerror(errno));
}

void FFLUSH(t_contexte &e, t_flux *flux) {
    verifier_arret(e);
    if (!flux->vider()) ecriture_impossible_fichier(e, 1, nullptr);
}

void FSEEK(t_contexte &, t_flux *flux, int64_t position) { flux->aller_a(position < 0 ? 0 : position); }

void ouvrir_fichier_test_ecriture(t_contexte &e, t_flux **flux, const char *nom) {
    e_FOPEN(e, flux, nom, "rt", true);
}

int64_t l_taille_fichier_flux(t_flux *flux) {
    int64_t ici = flux->position();
    flux->aller_a_la_fin();
    int64_t taille = flux->position();
    flux->aller_a(ici);
    return taille;
}

int64_t l_place_disque_libre(t_contexte &e, int disque) {
    int64_t octets = 0;
    const char *nom = e.t_lieu_des_fichiers ? e.t_lieu_des_fichiers : ".";
    if (!e_place_libre(nom, disque, octets)) {
        erreur_systeme(e, "récupération de la place libre sur disque n° %d", disque + 1);
    }
    return octets;
}

int i_pourcentage_traitement_fich(t_flux *flux, int64_t debut, int64_t fin) {
    return i_pourcentage_de(flux->position(), debut, fin);
}

int i_pourcentage_de(int64_t position, int64_t debut, int64_t fin) {
    if (fin <= debut) return 100;
    int64_t pct = (position - debut) * 100 / (fin - debut);
    if (pct < 0) return 0;
    return pct > 100 ? 100 : static_cast<int>(pct);
}
