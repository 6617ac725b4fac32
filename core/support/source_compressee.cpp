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
    // A second reader of the input seeks where the first has read already.
    if (e.s_source_arc_info != nullptr && e.s_source_arc_info != source) {
        source->prendre_les_reperes(*e.s_source_arc_info);
    }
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
    // e00conv's decoding writes the header with a LF alone.
    char fin[2] = {};
    int64_t lus = 0;
    bool crlf = debut_du_texte_ >= 2 && e_lire_a(fd_, debut_du_texte_ - 2, fin, 2, lus) && lus == 2 &&
                fin[0] == '\r' && fin[1] == '\n';
    prefixe_ = debut_du_texte_;
    taille_prefixe_ = debut_du_texte_ - (crlf ? 1 : 0);
    v_ = lu_ = debut_du_texte_;
    reperes_.push_back({debut_du_texte_, debut_du_texte_});
    fenetre_debut_ = fenetre_fin_ = reperes_.front();
}

t_source_compressee::~t_source_compressee() {
    if (fd_ >= 0) e_fermer_fichier(fd_);
    delete[] brut_;
}

void t_source_compressee::prendre_les_reperes(const t_source_compressee &autre) {
    if (autre.taille_ != taille_ || autre.debut_du_texte_ != debut_du_texte_) return;
    if (autre.reperes_.size() > reperes_.size()) reperes_ = autre.reperes_;
}

// The header line, as it stands on disk.
bool t_source_compressee::lire_en_tete(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) {
    int64_t n = std::min(capacite, debut_du_texte_ - position);
    int64_t lus = 0;
    if (n <= 0 || !e_lire_a(fd_, position, tampon, n, lus) || lus <= 0) return false;
    fenetre.longueur = lus;
    fenetre.suivante = position + lus;
    return true;
}

// The block of the file at lu_; false at its end.
bool t_source_compressee::remplir_le_bloc() {
    if (lu_ >= brut_debut_ && lu_ < brut_debut_ + brut_n_) return true;
    if (lu_ >= taille_) return false;
    int64_t lus = 0;
    if (!e_lire_a(fd_, lu_, brut_, std::min(BLOC, taille_ - lu_), lus) || lus <= 0) return false;
    brut_debut_ = lu_;
    brut_n_ = lus;
    return true;
}

// The decoder enters a line (when it stands at a line start): its start is
// noted, and marked when the last mark lies PAS bytes before it or more.
void t_source_compressee::commencer_la_ligne() {
    if (en_ligne_) return;
    en_ligne_ = true;
    ligne_v_ = v_;
    ligne_disque_ = lu_;
    if (v_ >= reperes_.back().position + PAS) reperes_.push_back({v_, lu_});
}

// The line's end was given: the decoded size grows by the line when it
// follows the lines counted.
void t_source_compressee::finir_la_ligne() {
    en_ligne_ = false;
    if (ligne_v_ == prefixe_) {
        taille_prefixe_ += v_ - ligne_v_ - 1;
        prefixe_ = v_;
    }
}

// Decodes into sortie (place bytes at most, at least 1) up to the end of
// the current line (its CR LF included: a LF without room waits for the
// next call) and answers the bytes written. A fault sets faute_, the bytes
// before it written; at the end of the text an open line is ended and
// v_fin_ set.
int64_t t_source_compressee::l_decoder(char *sortie, int64_t place) {
    int64_t k = 0;
    if (lf_en_attente_) {
        lf_en_attente_ = false;
        sortie[k++] = '\n';
        ++v_;
        finir_la_ligne();
        return k;
    }
    if (v_fin_ >= 0 && v_ >= v_fin_) return 0;
    commencer_la_ligne();
    while (k < place) {
        size_t ecrits = 0;
        auto room = static_cast<size_t>(place - k);
        if (!fin_du_texte_ && remplir_le_bloc()) {
            size_t pris = 0;
            ecrits = decodeur_.decoder(brut_ + (lu_ - brut_debut_), static_cast<size_t>(brut_debut_ + brut_n_ - lu_),
                                       pris, sortie + k, room, true);
            lu_ += static_cast<int64_t>(pris);
        } else {
            fin_du_texte_ = true;
            ecrits = decodeur_.finir(sortie + k, room);
        }
        k += static_cast<int64_t>(ecrits);
        v_ += static_cast<int64_t>(ecrits);
        if (decodeur_.faute() != t_decodeur_compresse::AUCUNE) {
            faute_ = true;
            return k;
        }
        bool fin_de_ligne = ecrits > 0 && sortie[k - 1] == '\n';
        if (!fin_de_ligne && fin_du_texte_ && ecrits == 0 && !decodeur_.e_en_attente()) {
            // The text ends: an open line ends there, as e00conv ends it.
            if (v_ == ligne_v_) {
                en_ligne_ = false;
                v_fin_ = v_;
                return k;
            }
            sortie[k++] = '\n';
            ++v_;
            fin_de_ligne = true;
        }
        if (fin_de_ligne) {
            sortie[k - 1] = '\r';
            if (k < place) {
                sortie[k++] = '\n';
                ++v_;
                finir_la_ligne();
            } else {
                lf_en_attente_ = true;
            }
            return k;
        }
    }
    return k;
}

// Fills tampon with whole lines from v_ (a line longer than the window in
// pieces) and answers the bytes put there. A line that does not fit is left
// for the next window (the decoder back at its start); a fault in a line
// that starts in the window ends the window before it, and is refused when
// the line is asked for.
int64_t t_source_compressee::l_remplir(char *tampon, int64_t capacite) {
    const int64_t debut = v_;
    fenetre_debut_ = {v_, lu_};
    int64_t k = 0;
    while (k < capacite && !(v_fin_ >= 0 && v_ >= v_fin_)) {
        k += l_decoder(tampon + k, capacite - k);
        if (faute_) {
            if (ligne_v_ <= debut) refuser();
            k = ligne_v_ - debut;
            break;
        }
        if (!en_ligne_ || k < capacite) continue;
        if (ligne_v_ > debut) {
            k = ligne_v_ - debut;
            repartir_de({ligne_v_, ligne_disque_});
        }
        break;
    }
    fenetre_fin_ = {debut + k, lu_};
    return k;
}

// The last mark at or before the position (the first mark is the start of
// the text, before every position asked for here).
const t_source_compressee::t_repere &t_source_compressee::repere_avant(int64_t position) const {
    auto apres = std::upper_bound(reperes_.begin(), reperes_.end(), position,
                                  [](int64_t p, const t_repere &r) { return p < r.position; });
    return *(apres - 1);
}

// The decoder starts again at a line start: repere's position in the
// decoded text, its offset on disk; nothing of a line or a fault is left.
void t_source_compressee::repartir_de(t_repere repere) {
    decodeur_.repartir();
    v_ = repere.position;
    lu_ = repere.disque;
    en_ligne_ = false;
    lf_en_attente_ = false;
    fin_du_texte_ = false;
    faute_ = false;
}

// The decoder at the position: from where it stands when that lies between
// the last mark before the position and the position, else from that mark;
// the text in between is decoded into tampon and dropped.
void t_source_compressee::aller_a(int64_t position, char *tampon, int64_t capacite) {
    const t_repere &repere = repere_avant(position);
    if (faute_ || v_ > position || v_ < repere.position) repartir_de(repere);
    while (v_ < position) {
        int64_t n = l_decoder(tampon, std::min(capacite, position - v_));
        if (faute_) refuser();  // the fault stands before the position
        if (n == 0) break;      // the position is past the end
    }
}

bool t_source_compressee::lire(int64_t, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) {
    if (position < debut_du_texte_) return lire_en_tete(position, tampon, capacite, fenetre);
    if (faute_ && position >= ligne_v_) refuser();  // the line that holds the fault
    if (position != v_ || faute_) aller_a(position, tampon, capacite);
    if (v_ != position) return false;
    int64_t k = l_remplir(tampon, capacite);
    if (k == 0) return false;
    fenetre.longueur = k;
    fenetre.suivante = position + k;
    return true;
}

int64_t t_source_compressee::l_sur_disque(int64_t position) const {
    if (position < debut_du_texte_) return position;
    if (position >= fenetre_debut_.position && position <= fenetre_fin_.position &&
        fenetre_fin_.position > fenetre_debut_.position) {
        return fenetre_debut_.disque + (position - fenetre_debut_.position) *
                                           (fenetre_fin_.disque - fenetre_debut_.disque) /
                                           (fenetre_fin_.position - fenetre_debut_.position);
    }
    return repere_avant(position).disque;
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

int64_t t_source_compressee::l_taille_decodee() {
    std::vector<char> tampon(static_cast<size_t>(PAS));
    t_fenetre_e00 fenetre;
    int64_t position = prefixe_;
    while (lire(position, position, tampon.data(), PAS, fenetre)) position = fenetre.suivante;
    return taille_prefixe_;
}
