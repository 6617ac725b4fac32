// The lines of a compressed E00 file (see source_compressee.h).
#include "support/source_compressee.h"

#include <algorithm>
#include <cstring>

#include "support/messages.h"
#include "support/plateforme.h"

namespace {

// The offset after the first line end at or after debut, -1 when the bytes
// end first; whether the line holds "~}" in contient (when asked).
int64_t l_apres_la_ligne(int fd, int64_t taille, int64_t debut, bool *contient) {
    char bloc[4096];
    char precedent = '\0';
    for (int64_t p = debut; p < taille;) {
        int64_t lus = 0;
        if (!e_lire_a(fd, p, bloc, std::min<int64_t>(sizeof bloc, taille - p), lus) || lus <= 0) return -1;
        for (int64_t i = 0; i < lus; ++i) {
            if (bloc[i] == '\n') return p + i + 1;
            if (contient != nullptr && precedent == '~' && bloc[i] == '}') *contient = true;
            precedent = bloc[i];
        }
        p += lus;
    }
    return -1;
}

}  // namespace

void lire_en_lignes_e00(t_session &e, t_flux *flux, t_source_compressee *&source) {
    if (!e.e_option_compresse || !t_source_compressee::e_contenu_compresse(e.t_fichier_arc_info)) {
        flux->lignes_e00();
        return;
    }
    source = new t_source_compressee(e, e.t_fichier_arc_info);
    e.e_lu_compresse = true;
    flux->lignes_e00(source);
}

void oublier_source(t_source_compressee *&source) noexcept {
    delete source;
    source = nullptr;
}

bool t_source_compressee::e_contenu_compresse(const char *nom) {
    int64_t taille = 0;
    int fd = i_ouvrir_fichier(nom, t_acces::LECTURE, taille);
    if (fd < 0) return false;
    bool contient = false;
    int64_t deuxieme = l_apres_la_ligne(fd, taille, 0, nullptr);
    if (deuxieme >= 0) l_apres_la_ligne(fd, taille, deuxieme, &contient);
    e_fermer_fichier(fd);
    return contient;
}

t_source_compressee::t_source_compressee(t_contexte &e, const char *nom) : e_(e) {
    fd_ = i_ouvrir_fichier(nom, t_acces::LECTURE, taille_);
    if (fd_ < 0) erreur_systeme(e, "ouverture de \"%s\"", nom);
    debut_du_texte_ = l_apres_la_ligne(fd_, taille_, 0, nullptr);
    if (debut_du_texte_ < 0) debut_du_texte_ = taille_;
    brut_ = new char[BLOC];
}

t_source_compressee::~t_source_compressee() {
    if (fd_ >= 0) e_fermer_fichier(fd_);
    delete[] brut_;
}

// The header line, as it stands on disk.
bool t_source_compressee::lire_en_tete(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) {
    int64_t n = std::min(capacite, debut_du_texte_ - position);
    int64_t lus = 0;
    if (n <= 0 || !e_lire_a(fd_, position, tampon, n, lus) || lus <= 0) return false;
    fenetre.longueur = lus;
    fenetre.suivante = position + lus;
    if (position + lus == debut_du_texte_ && prefixe_ == 0) {
        // e00conv's decoding writes the header with a LF alone.
        bool crlf = lus >= 2 && tampon[lus - 2] == '\r';
        taille_prefixe_ = debut_du_texte_ - (crlf ? 1 : 0);
        prefixe_ = debut_du_texte_;
    }
    return true;
}

// The decoder starts again at the line that starts there.
void t_source_compressee::aller_a_la_ligne(int64_t ligne) {
    if (!(ligne == lu_ && finie_ && decodeur_.e_sans_etat() && decodeur_.faute() == t_decodeur_compresse::AUCUNE)) {
        decodeur_.repartir();
    }
    ligne_ = ligne;
    lu_ = ligne;
    colonne_ = 0;
    finie_ = false;
    fin_du_texte_ = false;
}

// The block of the file at lu_; false at its end.
bool t_source_compressee::remplir() {
    if (lu_ >= brut_debut_ && lu_ < brut_debut_ + brut_n_) return true;
    if (lu_ >= taille_) return false;
    int64_t lus = 0;
    if (!e_lire_a(fd_, lu_, brut_, std::min(BLOC, taille_ - lu_), lus) || lus <= 0) return false;
    brut_debut_ = lu_;
    brut_n_ = lus;
    return true;
}

int64_t t_source_compressee::l_numero_de_ligne(int64_t position) {
    int64_t numero = 1;
    for (int64_t p = 0; p < position;) {
        int64_t lus = 0;
        if (!e_lire_a(fd_, p, brut_, std::min(BLOC, position - p), lus) || lus <= 0) break;
        numero += std::count(brut_, brut_ + lus, '\n');
        p += lus;
    }
    brut_n_ = 0;  // the block now holds other bytes
    return numero;
}

void t_source_compressee::refuser() {
    t_decodeur_compresse::t_faute faute = decodeur_.faute();
    // A text cut short: the line of its last byte, not the line end after it.
    int64_t ici = lu_;
    char c = '\n';
    int64_t lus = 0;
    while (faute == t_decodeur_compresse::COUPE_DANS_UN_CODE && ici > 0 && (c == '\n' || c == '\r')) {
        if (!e_lire_a(fd_, ici - 1, &c, 1, lus) || lus != 1) break;
        if (c == '\n' || c == '\r') --ici;
    }
    int64_t ligne = l_numero_de_ligne(ici);
    erreur_traitement(e_, "fichier ARC/INFO compressé illisible, ligne %lld : %s", static_cast<long long>(ligne),
                      t_decodeur_compresse::texte_de_la_faute(faute));
}

bool t_source_compressee::lire(int64_t ligne, int64_t position, char *tampon, int64_t capacite,
                               t_fenetre_e00 &fenetre) {
    if (ligne < debut_du_texte_) return lire_en_tete(position, tampon, capacite, fenetre);
    int64_t colonne = position - ligne;
    // Another line, a step back, or a line read to its end asked for again.
    if (ligne != ligne_ || colonne < colonne_ || finie_) aller_a_la_ligne(ligne);
    // Up to the column asked for (a step back within the line starts it
    // again), then as much of the line as the window holds, with room for
    // its CR LF.
    char rebut[256];
    int64_t k = 0;
    for (;;) {
        if (finie_) return false;  // the column asked for is past the line's end
        char *vers = colonne_ < colonne ? rebut : tampon + k;
        int64_t place = colonne_ < colonne ? std::min<int64_t>(sizeof rebut, colonne - colonne_) : capacite - 2 - k;
        if (place <= 0) break;
        size_t ecrits = 0;
        if (!fin_du_texte_ && remplir()) {
            size_t pris = 0;
            const char *brut = brut_ + (lu_ - brut_debut_);
            ecrits = decodeur_.decoder(brut, static_cast<size_t>(brut_debut_ + brut_n_ - lu_), pris, vers,
                                       static_cast<size_t>(place), true);
            lu_ += static_cast<int64_t>(pris);
        } else {
            fin_du_texte_ = true;
            ecrits = decodeur_.finir(vers, static_cast<size_t>(place));
        }
        if (decodeur_.faute() != t_decodeur_compresse::AUCUNE) refuser();
        bool fin_de_ligne = ecrits > 0 && vers[ecrits - 1] == '\n';
        if (vers == rebut) {
            colonne_ += static_cast<int64_t>(ecrits);
            if (fin_de_ligne || (ecrits == 0 && fin_du_texte_ && !decodeur_.e_en_attente())) {
                finie_ = true;
                return false;
            }
            continue;
        }
        k += static_cast<int64_t>(ecrits);
        if (fin_de_ligne) return terminer_la_ligne(ligne, colonne, tampon, k - 1, fenetre);
        if (ecrits == 0 && fin_du_texte_ && !decodeur_.e_en_attente()) {
            // The text ends, the line open: it ends there, as e00conv ends it.
            if (colonne + k == 0) return false;
            return terminer_la_ligne(ligne, colonne, tampon, k, fenetre);
        }
        if (k >= capacite - 2) break;
    }
    colonne_ += k;
    if (k == 0) return false;
    fenetre.longueur = k;
    fenetre.suivante = position + k;
    return true;
}

// The window of the line's last k bytes (from its column colonne), then
// its CR LF: the next line starts where the decoder stands.
bool t_source_compressee::terminer_la_ligne(int64_t ligne, int64_t colonne, char *tampon, int64_t k,
                                            t_fenetre_e00 &fenetre) {
    tampon[k++] = '\r';
    tampon[k++] = '\n';
    finie_ = true;
    fenetre.longueur = k;
    fenetre.suivante = lu_;
    if (ligne == prefixe_) {
        taille_prefixe_ += colonne + k - 1;
        prefixe_ = lu_;
    }
    return true;
}

int64_t t_source_compressee::l_taille_decodee() {
    char tampon[4096];
    t_fenetre_e00 fenetre;
    int64_t ligne = prefixe_;
    int64_t position = prefixe_;
    while (ligne < taille_ && lire(ligne, position, tampon, sizeof tampon, fenetre)) {
        // A window that ends its line ends with its line end ("\n").
        position = fenetre.suivante;
        if (tampon[fenetre.longueur - 1] == '\n') ligne = position;
    }
    return taille_prefixe_;
}
