// The windows of decoded lines of a compressed E00 file (see
// fenetres_compressees.h).
#include "support/fenetres_compressees.h"

#include <algorithm>
#include <cstring>

#include "support/lignes_d_avance.h"
#include "support/plateforme.h"

t_fenetres_compressees::t_fenetres_compressees(int fd, int64_t taille, int64_t debut_du_texte, int64_t taille_en_tete,
                                               int64_t bloc)
    : fd_(fd), taille_(taille), limite_(taille), bloc_(bloc) {
    brut_ = new char[static_cast<size_t>(bloc_)];
    prefixe_ = debut_du_texte;
    taille_prefixe_ = taille_en_tete;
    v_ = lu_ = debut_du_texte;
    reperes_.push_back({debut_du_texte, debut_du_texte});
    fenetre_debut_ = fenetre_fin_ = reperes_.front();
}

t_fenetres_compressees::~t_fenetres_compressees() { delete[] brut_; }

void t_fenetres_compressees::oublier_reperes_apres(size_t n) {
    if (n >= 1 && n < reperes_.size()) reperes_.resize(n);
}

// The block of the file at lu_; false at its end.
bool t_fenetres_compressees::remplir_le_bloc() {
    if (lu_ >= brut_debut_ && lu_ < brut_debut_ + brut_n_) return true;
    if (lu_ >= limite_) return false;
    int64_t lus = 0;
    if (!e_lire_a(fd_, lu_, brut_, std::min(bloc_, limite_ - lu_), lus) || lus <= 0) return false;
    brut_debut_ = lu_;
    brut_n_ = lus;
    return true;
}

// The decoder enters a line (when it stands at a line start): its start is
// noted, and marked when the last mark lies PAS bytes before it or more.
void t_fenetres_compressees::commencer_la_ligne() {
    if (en_ligne_) return;
    en_ligne_ = true;
    ligne_v_ = v_;
    ligne_disque_ = lu_;
    if (v_ >= reperes_.back().position + PAS) reperes_.push_back({v_, lu_});
}

// The line's end was given: the decoded size grows by the line when it
// follows the lines counted.
void t_fenetres_compressees::finir_la_ligne() {
    en_ligne_ = false;
    if (ligne_v_ == prefixe_) {
        taille_prefixe_ += v_ - ligne_v_ - 1;
        prefixe_ = v_;
    }
}

// The lines decoded ahead from v_ (a line start entered, no state), as
// many as fit in place bytes, copied into sortie: the marks and the decoded
// size of the lines in order follow them as they follow lines decoded here.
// Answers the bytes written (0: none there).
int64_t t_fenetres_compressees::l_prendre_d_avance(char *sortie, int64_t place) {
    t_lignes_d_avance::t_suite suite;
    if (!avance_->e_prendre_la_suite(lu_, place, suite)) return 0;
    const uint32_t base = suite.decales[0];
    const auto n = static_cast<int64_t>(suite.decales[suite.n] - base);
    std::memcpy(sortie, suite.texte, static_cast<size_t>(n));
    // A mark at the first line start PAS bytes or more past the last mark
    // (the first line's start was checked when it was entered).
    for (;;) {
        int64_t seuil = reperes_.back().position + PAS - v_;
        if (seuil > n) break;
        auto ou = std::lower_bound(suite.decales + 1, suite.decales + suite.n, static_cast<uint64_t>(seuil) + base,
                                   [](uint32_t d, uint64_t s) { return d < s; });
        if (ou == suite.decales + suite.n) break;
        auto i = static_cast<size_t>(ou - suite.decales);
        reperes_.push_back({v_ + (*ou - base), suite.disques[i]});
    }
    ligne_v_ = v_ + (suite.decales[suite.n - 1] - base);
    ligne_disque_ = suite.disques[suite.n - 1];
    if (v_ == prefixe_) {
        taille_prefixe_ += n - static_cast<int64_t>(suite.n);
        prefixe_ = v_ + n;
    }
    v_ += n;
    lu_ = suite.disques[suite.n];
    en_ligne_ = false;
    return n;
}

// Decodes into sortie (place bytes at most, at least 1) up to the end of
// the current line (its CR LF included: a LF without room waits for the
// next call) and answers the bytes written. A fault sets faute_, the bytes
// before it written; at the end of the text an open line is ended and
// v_fin_ set.
int64_t t_fenetres_compressees::l_decoder(char *sortie, int64_t place) {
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
    // Whole lines decoded ahead from here, with no state either.
    if (avance_ != nullptr && ligne_v_ == v_ && !fin_du_texte_ && decodeur_.e_sans_etat() &&
        decodeur_.faute() == t_decodeur_compresse::AUCUNE) {
        int64_t n = l_prendre_d_avance(sortie, place);
        if (n > 0) return n;
    }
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
int64_t t_fenetres_compressees::l_remplir(char *tampon, int64_t capacite) {
    const int64_t debut = v_;
    fenetre_debut_ = {v_, lu_};
    int64_t k = 0;
    while (k < capacite && !(v_fin_ >= 0 && v_ >= v_fin_)) {
        verifier_l_abandon();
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

const t_fenetres_compressees::t_repere &t_fenetres_compressees::repere_avant(const std::vector<t_repere> &reperes,
                                                                             int64_t position) {
    auto apres = std::upper_bound(reperes.begin(), reperes.end(), position,
                                  [](int64_t p, const t_repere &r) { return p < r.position; });
    return apres == reperes.begin() ? reperes.front() : *(apres - 1);
}

// The decoder starts again at a line start: repere's position in the
// decoded text, its offset on disk; nothing of a line or a fault is left.
void t_fenetres_compressees::repartir_de(t_repere repere) {
    decodeur_.repartir();
    v_ = repere.position;
    lu_ = repere.disque;
    en_ligne_ = false;
    lf_en_attente_ = false;
    fin_du_texte_ = false;
    faute_ = false;
}

// The decoder at the position: from where it stands when that lies between
// the last mark before the position and the position (and repartir is not
// asked), else from that mark; the text in between is decoded into tampon
// and dropped.
void t_fenetres_compressees::aller_a(int64_t position, char *tampon, int64_t capacite, bool repartir) {
    const t_repere repere = repere_avant(reperes_, position);
    if (repartir || faute_ || v_ > position || v_ < repere.position) repartir_de(repere);
    while (v_ < position) {
        verifier_l_abandon();
        int64_t n = l_decoder(tampon, std::min(capacite, position - v_));
        if (faute_) refuser();  // the fault stands before the position
        if (n == 0) break;      // the position is past the end
    }
}

void t_fenetres_compressees::produire_dans(t_produit &produit, char *tampon, int64_t capacite, bool repartir) {
    const int64_t position = produit.position;
    if (faute_ && position >= ligne_v_) refuser();  // the line that holds the fault
    if (repartir || position != v_ || faute_) aller_a(position, tampon, capacite, repartir);
    if (v_ != position) {
        produit.sorte = t_produit::FIN_AVANT;
        return;
    }
    produit.longueur = l_remplir(tampon, capacite);
    produit.sorte = produit.longueur > 0 ? t_produit::FENETRE : t_produit::FIN;
    produit.debut = fenetre_debut_;
    produit.fin = fenetre_fin_;
}

t_fenetres_compressees::t_produit t_fenetres_compressees::produire(int64_t position, char *tampon, int64_t capacite,
                                                                   bool repartir) {
    t_produit produit;
    produit.position = position;
    produit.capacite = capacite;
    try {
        produire_dans(produit, tampon, capacite, repartir);
    } catch (const t_faute_trouvee &) {
        produit.sorte = t_produit::FAUTE;
        produit.longueur = 0;
        produit.ligne = ligne_de_la_faute_;
        produit.faute = decodeur_.faute();
    } catch (const t_abandon &) {
        produit.sorte = t_produit::ABANDON;
        produit.longueur = 0;
    }
    produit.nb_reperes = reperes_.size();
    produit.prefixe = prefixe_;
    produit.taille_prefixe = taille_prefixe_;
    return produit;
}

bool t_fenetres_compressees::e_segment(t_repere debut, int64_t fin_disque, int64_t longueur, char *tampon) {
    if (longueur <= 0 || fin_disque > taille_ || fin_disque < debut.disque) return false;
    limite_ = fin_disque;
    brut_n_ = 0;  // the block may hold bytes past the limit
    repartir_de(debut);
    // Decoded SORTIE bytes a call, the line ends noted, then copied with
    // their CR LF.
    constexpr size_t SORTIE = 8 * 1024;
    if (clair_.size() < SORTIE) {
        clair_.resize(SORTIE);
        fins_.resize(2 * SORTIE);
    }
    t_decodeur_compresse::t_fins notees;
    notees.entrees = fins_.data();
    notees.sorties = fins_.data() + SORTIE;
    decodeur_.noter_les_fins(&notees);
    const bool dernier = fin_disque == taille_;
    int64_t k = 0;
    bool bon = true;
    for (;;) {
        notees.n = 0;
        size_t n = 0;
        const bool au_bout = !remplir_le_bloc();
        if (!au_bout) {
            size_t pris = 0;
            n = decodeur_.decoder(brut_ + (lu_ - brut_debut_), static_cast<size_t>(brut_debut_ + brut_n_ - lu_), pris,
                                  clair_.data(), SORTIE, false);
            lu_ += static_cast<int64_t>(pris);
            if (pris == 0 && n == 0 && !decodeur_.e_en_attente()) bon = false;
        } else if (dernier) {
            n = decodeur_.finir(clair_.data(), SORTIE);
        }
        bon = bon && decodeur_.faute() == t_decodeur_compresse::AUCUNE &&
              t_decodeur_compresse::e_copier_en_lignes(clair_.data(), n, notees, tampon, k, longueur);
        if (!bon || (au_bout && !(dernier && decodeur_.e_en_attente()))) break;
    }
    decodeur_.noter_les_fins(nullptr);
    // The last segment ends with the file, an open line ended there as
    // e00conv ends it; any other at its end, right after a line end.
    bool ouverte = k > 0 && tampon[k - 1] != '\n';
    if (bon && dernier && ouverte && k + 2 <= longueur) {
        tampon[k++] = '\r';
        tampon[k++] = '\n';
        ouverte = false;
    }
    bon = bon && k == longueur && !ouverte && lu_ == fin_disque && (dernier || decodeur_.e_sans_etat());
    faute_ = !bon;
    limite_ = taille_;
    brut_n_ = 0;
    return bon;
}

int64_t t_fenetres_compressees::l_numero_de_ligne(int64_t position) {
    int64_t numero = 1;
    for (int64_t p = 0; p < position;) {
        int64_t lus = 0;
        if (!e_lire_a(fd_, p, brut_, std::min(bloc_, position - p), lus) || lus <= 0) break;
        numero += std::count(brut_, brut_ + lus, '\n');
        p += lus;
    }
    brut_n_ = 0;  // the block now holds other bytes
    return numero;
}

// The fault stops the call: its physical line is noted for the result.
void t_fenetres_compressees::refuser() {
    t_decodeur_compresse::t_faute faute = decodeur_.faute();
    // A text cut short: the line of its last byte, not the line end after it.
    int64_t ici = lu_;
    char c = '\n';
    int64_t lus = 0;
    while (faute == t_decodeur_compresse::COUPE_DANS_UN_CODE && ici > 0 && (c == '\n' || c == '\r')) {
        if (!e_lire_a(fd_, ici - 1, &c, 1, lus) || lus != 1) break;
        if (c == '\n' || c == '\r') --ici;
    }
    ligne_de_la_faute_ = l_numero_de_ligne(ici);
    throw t_faute_trouvee{};
}
