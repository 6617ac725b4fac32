// Guarded wrappers of output, memory and files, the phase captions and the
// running percentage beside them, and the small helpers of the core. A wrapper succeeds, or reports the failure in the core's words and
// takes the clean exit; callers test only yes/no answers and end marks.
// Every wrapper is also a point where a pending user stop is honoured.
#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "support/enveloppes.h"
#include "support/messages.h"
#include "support/plateforme.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static bool e_oui_non(t_etat &e, const char *question);

namespace {

constexpr const char *NOM_STDOUT = "stdout";

// A failed write of longueur bytes: the full disk, or the system error that
// names the text written (nullptr: what the buffer still held).
[[noreturn]] void ecriture_impossible_fichier(t_etat &e, int64_t longueur, const char *ecrit) {
    int erreur = errno;
    int64_t libre = l_place_disque_libre(e, e.i_disque_de_travail);
    if (erreur == ENOSPC || longueur > libre) erreur_traitement(e, "Plus assez de place sur disque.");
    if (ecrit == nullptr) erreur_systeme(e, "écriture de fin de fichier");
    erreur_systeme(e, "écriture de \"%s\" sur fichier", ecrit);
}

}  // namespace


void composer(char *tampon, const char *format, ...) {
    va_list args;
    va_start(args, format);
    composer_va(tampon, format, args);
    va_end(args);
}

void composer_va(char *tampon, const char *format, va_list args) {
    int n = std::vsnprintf(tampon, TAILLE_MESSAGE, format, args);
    if (n >= TAILLE_MESSAGE) {
        // Cut at 245 bytes, never inside a character: a last character whose
        // bytes do not all fit is left out whole.
        int fin = TAILLE_MESSAGE - 1;
        int debut = fin - 1;
        while (debut > 0 && fin - debut < 4 && (static_cast<unsigned char>(tampon[debut]) & 0xC0) == 0x80) --debut;
        auto tete = static_cast<unsigned char>(tampon[debut]);
        int octets = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
        if (debut + octets > fin) tampon[debut] = '\0';
    }
}

int FPRINTF_STDOUT(t_etat &e, const char *texte) {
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

int FPRINTF(t_etat &e, t_flux *flux, const char *texte) { return FPRINTF_N(e, flux, texte, std::strlen(texte)); }

// FPRINTF of a text whose length the caller knows (the point lines).
int FPRINTF_N(t_etat &e, t_flux *flux, const char *texte, size_t longueur) {
    verifier_arret(e);
    if (!flux->ecrire(texte, longueur)) ecriture_impossible_fichier(e, static_cast<int64_t>(longueur), texte);
    return static_cast<int>(longueur);
}

// FPRINTF of a text of one character, without measuring it.
int FPRINTF_CARACTERE(t_etat &e, t_flux *flux, char c) {
    if (c == '\0') return FPRINTF(e, flux, "");  // an empty text
    verifier_arret(e);
    if (!flux->ecrire_caractere(c)) {
        char texte[2] = {c, '\0'};
        ecriture_impossible_fichier(e, 1, texte);
    }
    return 1;
}

void FPRINTF_OCTETS(t_etat &e, t_flux *flux, const char *octets, size_t n) {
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

void ligne_non_ecrite(t_etat &e, const char *ligne, size_t n) {
    char texte[TAILLE_MESSAGE];
    size_t k = n >= 2 ? n - 2 : 0;  // without its CR LF
    if (k > sizeof texte - 2) k = sizeof texte - 2;
    std::memcpy(texte, ligne, k);
    texte[k] = '\n';
    texte[k + 1] = '\0';
    ecriture_impossible_fichier(e, static_cast<int64_t>(n >= 1 ? n - 1 : 0), texte);
}

int FPRINTF_ENTIER_STDOUT(t_etat &e, int n) {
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

void LEGENDE(t_etat &e, const char *console, const char *fenetre, int decalage) {
    verifier_arret(e);
    if (!e.sortie->legende(console, fenetre, decalage)) FPRINTF_STDOUT(e, console);
}

void POURCENTAGE(t_etat &e, int valeur, bool toujours) {
    verifier_arret(e);
    if (!e.sortie->pourcentage(valeur, toujours)) {
        char texte[16];
        std::snprintf(texte, sizeof texte, "%3d %%", valeur);
        FPRINTF_STDOUT(e, texte);
    }
}

void COMPTE(t_etat &e, t_rang_de_compte rang, const char *legende, int64_t valeur) {
    verifier_arret(e);
    if (!e.sortie->compte(rang, legende, valeur)) {
        char texte[32];
        std::snprintf(texte, sizeof texte, "%4lld", static_cast<long long>(valeur));
        FPRINTF_STDOUT(e, texte);
    }
}

void legende_avec_nom_de_base(t_etat &e, const char *extension, const char *fin_console) {
    int colonnes = e.sortie->i_colonnes(e.t_nom_de_base);
    int largeur = 12 - colonnes < 1 ? 1 : 12 - colonnes;
    // The colon stands in column 39; a longer name pushes it, and the running
    // value with it, to the right.
    int decalage = colonnes > 11 ? colonnes - 11 : 0;
    char console[TAILLE_MESSAGE];
    char fenetre[TAILLE_MESSAGE];
    composer(console, "Création du  fichier  %s.%s %*c%s", e.t_nom_de_base, extension, largeur, ':', fin_console);
    composer(fenetre, "Création du  fichier  %s.%s :", e.t_nom_de_base, extension);
    LEGENDE(e, console, fenetre, decalage);
}

void LIGNE_DE_RAPPORT(t_etat &e, const char *texte) {
    verifier_arret(e);
    if (!e.sortie->ligne_de_rapport(texte)) FPRINTF_STDOUT(e, texte);
}

void afficher_tableau_de_lignes(t_etat &e, const char *const *lignes, int nombre) {
    for (int i = 0; i < nombre; ++i) {
        FPRINTF_STDOUT(e, lignes[i]);
        FPRINTF_STDOUT(e, "\n");
    }
}

void MALLOC_CHAINE(t_etat &e, char **texte, int64_t taille) {
    *texte = taille > 0 ? static_cast<char *>(std::calloc(static_cast<size_t>(taille), 1)) : nullptr;
    if (*texte == nullptr) {
        FPRINTF_STDOUT(e, "Erreur système : ");
        FPRINTF_STDOUT(e, "allocation mémoire d'une chaîne de ");
        FPRINTF_ENTIER_STDOUT(e, static_cast<int>(taille));
        FPRINTF_STDOUT(e, " caractères impossible");
        sortie_propre(e);
    }
}

void MALLOC_OCTET(t_etat &e, unsigned char **octets, int64_t n) {
    // An empty array is still a block, so that "allocated" always means usable.
    *octets = static_cast<unsigned char *>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), 1));
    if (*octets == nullptr) erreur_systeme(e, "allocation mémoire d'un tableau de %d octets", static_cast<int>(n));
}

void MALLOC_ENTIER(t_etat &e, int **entiers, int64_t n) {
    *entiers = static_cast<int *>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(int)));
    if (*entiers == nullptr) erreur_systeme(e, "allocation mémoire d'un tableau de %d entiers", static_cast<int>(n));
}

// Modes: "r..." reads; "w+t" creates or empties; "w+xt" creates a new file
// only (the name must be free); "r+t" opens for writing without emptying,
// creating the file when it is absent.
bool e_FOPEN(t_etat &e, t_flux **flux, const char *nom, const char *mode, bool rapport) {
    verifier_arret(e);
    t_flux::t_mode genre = t_flux::LECTURE;
    if (std::strchr(mode, 'w') != nullptr) {
        genre = std::strchr(mode, 'x') != nullptr ? t_flux::CREATION_EXCLUSIVE : t_flux::ECRITURE_LECTURE;
    } else if (std::strchr(mode, '+') != nullptr) {
        genre = t_flux::ECRITURE_SANS_VIDER;
    }
    *flux = t_flux::ouvrir(nom, genre);
    if (*flux == nullptr && rapport) erreur_systeme(e, "ouverture du fichier \"%s\"", nom);
    return *flux != nullptr;
}

bool e_FGETS(t_etat &e, char *tampon, int n, t_flux *flux) {
    verifier_arret(e);
    int taille = n < TAILLE_LIGNE_LUE ? n + 1 : TAILLE_LIGNE_LUE;
    if (!flux->lire_ligne(tampon, taille)) avertissement(e, "lecture de %d caractères impossible", n);
    return flux->e_fin();
}

void lire_sauf_eol(t_etat &e, char *tampon, int n, t_flux *flux, bool &marque) {
    tampon[0] = '\0';
    do {
        marque = e_FGETS(e, tampon, n, flux);
    } while (!marque && tampon[0] == '\n' && tampon[1] == '\0');
}

void lire_sauf_eol_et_test_eof(t_etat &e, char *tampon, int n, t_flux *flux) {
    bool marque = false;
    lire_sauf_eol(e, tampon, n, flux, marque);
    if (marque) erreur_traitement(e, "fin de fichier atteinte");
}

void lire_enregistrement(t_etat &e, char *tampon, int n, bool avec_fin, t_flux *flux) {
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

void FCLOSE(t_etat &e, t_flux **flux, bool rapport) {
    if (*flux == nullptr) return;
    if (rapport) {
        verifier_arret(e);
        // What the buffer still holds is a write like any other: a failure
        // here is reported as such, never as a mere warning.
        if (!(*flux)->vider()) {
            delete *flux;
            *flux = nullptr;
            ecriture_impossible_fichier(e, 1, nullptr);
        }
    }
    bool bon = (*flux)->fermer();
    delete *flux;
    *flux = nullptr;
    if (!bon && rapport) avertissement(e, "fermeture fichier impossible");
}

void REMOVE(t_etat &e, const char *nom, bool rapport) {
    if (rapport) verifier_arret(e);
    if (!e_effacer_fichier(nom) && rapport) {
        avertissement(e, "effacement fichier de travail impossible : %s", std::strerror(errno));
    }
}

void FFLUSH(t_etat &e, t_flux *flux) {
    verifier_arret(e);
    if (!flux->vider()) ecriture_impossible_fichier(e, 1, nullptr);
}

void teste_longueur_de_ligne(t_etat &e) {
    t_flux *f = e.s_arc_info;
    if (!f->e_texte_apres_colonne_80()) return;
    char ligne[TAILLE_MESSAGE];
    f->copier_ligne_brute(f->debut_ligne_lue(), ligne, sizeof ligne);
    erreur_traitement(e, "ligne illisible dans le fichier ARC/INFO :\n%s", ligne);
}

void ligne_illisible(t_etat &e) {
    erreur_traitement(e, "ligne illisible dans le fichier ARC/INFO :\n%s", e.t_ligne_lue);
}

long lire_ligne_et_son_entier(t_etat &e, t_flux *flux, int n) {
    lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, n, flux);
    bool lu = false;
    long valeur = lire_entier(e.t_ligne_lue, 0, 10, lu);
    if (!lu) ligne_illisible(e);
    return valeur;
}

void FSEEK(t_etat &e, t_flux *flux, int64_t position) {
    if (!flux->aller_a(position < 0 ? 0 : position)) erreur_traitement(e, "fin de fichier atteinte");
}

void ouvrir_fichier_test_ecriture(t_etat &e, t_flux **flux, const char *nom, const char *mode) {
    if (std::strchr(mode, 'w') != nullptr) demander_avant_d_effacer(e, nom);
    e_FOPEN(e, flux, nom, mode, true);
}

void demander_avant_d_effacer(t_etat &e, const char *nom) {
    t_flux *essai = nullptr;
    if (!e_FOPEN(e, &essai, nom, "r", false)) return;
    int64_t taille = l_taille_fichier_flux(essai);
    FCLOSE(e, &essai, false);
    if (taille > 0) {
        char question[TAILLE_MESSAGE];
        composer(question, "\"%s\" existe déjà. Voulez-vous l'effacer (o/n) ? : ", nom);
        if (!e_oui_non(e, question)) sortie_propre(e);
    }
}

static bool e_oui_non(t_etat &e, const char *question) {
    verifier_arret(e);
    bool oui = e.sortie->question(question);
    verifier_arret(e);
    return oui;
}

void mise_en_majuscules(char *texte, int64_t n) {
    for (int64_t i = 0; i < n && texte[i] != '\0'; ++i) {
        if (texte[i] >= 'a' && texte[i] <= 'z') texte[i] = static_cast<char>(texte[i] - 'a' + 'A');
    }
}

int64_t l_taille_fichier_flux(t_flux *flux) {
    int64_t ici = flux->position();
    flux->aller_a_la_fin();
    int64_t taille = flux->position();
    flux->aller_a(ici);
    return taille;
}

int64_t l_place_disque_libre(t_etat &e, int disque) {
    int64_t octets = 0;
    const char *nom = e.t_fichier_arc_info ? e.t_fichier_arc_info : ".";
    if (!e_place_libre(nom, disque, octets)) {
        erreur_systeme(e, "récupération de la place libre sur disque n° %d", disque + 1);
    }
    return octets;
}

int64_t l_arrondi_superieur(int64_t n, int k) {
    int64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    int64_t q = n;
    int d = 0;
    while (q > p) {
        q /= 10;
        ++d;
    }
    if (d > 0 && n % q != 0) ++q;
    for (int i = 0; i < d; ++i) q *= 10;
    return q;
}

int i_pourcentage_traitement_fich(t_flux *flux, int64_t debut, int64_t fin) {
    if (fin <= debut) return 100;
    int64_t pct = (flux->position() - debut) * 100 / (fin - debut);
    if (pct < 0) return 0;
    return pct > 100 ? 100 : static_cast<int>(pct);
}

long lire_entier(const char *texte, int64_t decalage, int largeur, bool &lu) {
    lu = false;
    // A decalage past the text: its terminating zero stands before it.
    if (decalage < 0 || (decalage > 0 && std::memchr(texte, '\0', static_cast<size_t>(decalage)) != nullptr)) return 0;
    const char *p = texte + decalage;
    while (*p == ' ') ++p;  // the usual white space first, at one test a character
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    int pris = 0;
    bool negatif = false;
    if (pris < largeur && (*p == '-' || *p == '+')) {
        negatif = *p == '-';
        ++p;
        ++pris;
    }
    long long valeur = 0;
    while (pris < largeur && *p >= '0' && *p <= '9') {
        if (valeur < 100000000000000000LL) valeur = valeur * 10 + (*p - '0');
        lu = true;
        ++p;
        ++pris;
    }
    if (negatif) valeur = -valeur;
    if (valeur > 2147483647LL) valeur = 2147483647LL;
    if (valeur < -2147483647LL) valeur = -2147483647LL;
    return static_cast<long>(valeur);
}

long lire_entier_en_colonnes(const char *texte, int64_t decalage, int colonnes, bool &lu) {
    lu = false;
    if (decalage < 0 || decalage > static_cast<int64_t>(std::strlen(texte)) || colonnes <= 0) return 0;
    char champ[32] = {};
    size_t n = static_cast<size_t>(colonnes) < sizeof champ - 1 ? static_cast<size_t>(colonnes) : sizeof champ - 1;
    std::strncpy(champ, texte + decalage, n);
    return lire_entier(champ, 0, colonnes, lu);
}
