// The pieces of a stream read all over (see prevoir in flux.h): when whole
// pages pay and when only the bytes foreseen are read, a piece read and made
// current, the pieces taken and let go. The pages are in flux.cpp.
#include "support/flux.h"

#include <algorithm>
#include <cstring>

#include "support/morceaux.h"
#include "support/plateforme.h"

// Whether a read at the position takes only the bytes foreseen: when they
// hold it and fit in a page, and the whole pages loaded for foreseen reads
// were not used again (but for one load in 512, which looks again).
bool t_flux::e_morceau_voulu(int64_t position, bool pour_ecrire) {
    if (pour_ecrire || position < prevu_debut_ || position >= prevu_fin_ || prevu_fin_ - prevu_debut_ > page_) {
        return false;
    }
    if (confiance_ > 0) return false;
    return ++nb_morceaux_ % 512 != 0;
}

// A whole page loaded for foreseen reads leaves: whether it served a
// quarter of its bytes at least tells whether whole pages pay.
void t_flux::juger_la_page(const t_page &page) {
    if (!page.prevue) return;
    confiance_ = page.servi >= page_ / 4 ? std::min(confiance_ + 1, 8) : std::max(confiance_ - 1, -8);
}

// Reads the bytes foreseen around the position, from the edge of their
// first block to the edge after their last, with what the pieces read
// ahead, short of any byte a page holds (a page owns all its room; it may
// hold bytes newer than the disk), as a new piece, and makes it current. Pieces that each begin within the
// one before or where it ended show a forward reading: whole pages again.
bool t_flux::charger_un_morceau(int64_t position) {
    const int64_t B = morceaux_->bloc();
    int64_t debut = prevu_debut_ - prevu_debut_ % B;
    int64_t fin = prevu_fin_ + morceaux_->l_avance(debut) + B - 1;
    fin = std::min(fin - fin % B, taille_);
    for (int k = 0; k < nb_pages_; ++k) {
        const t_page &q = pages_[k];
        if (q.debut < 0) continue;
        if (q.debut + page_ <= position) debut = std::max(debut, q.debut + page_);
        if (q.debut > position) fin = std::min(fin, q.debut);
    }
    // A piece takes a quarter of the room at most, around the position.
    int64_t plus = morceaux_->capacite() / 4;
    if (fin - debut > plus) {
        int64_t ici = position - position % B;
        debut = std::max(debut, ici - (plus / 2 - plus / 2 % B));
        fin = std::min(fin, debut + plus);
    }
    if (fin <= position) return false;  // past the end of the file
    char *octets = morceaux_->place(fin - debut);
    int64_t lus = 0;
    if (!e_lire_a(fd_, debut, octets, fin - debut, lus)) return false;
    if (lus < fin - debut && ecriture_) {
        std::memset(octets + lus, 0, static_cast<size_t>(fin - debut - lus));
        lus = fin - debut;
    }
    bool de_suite = debut >= debut_du_morceau_ && debut <= fin_du_morceau_;
    morceaux_de_suite_ = de_suite ? morceaux_de_suite_ + 1 : 0;
    debut_du_morceau_ = debut;
    fin_du_morceau_ = debut + lus;
    if (morceaux_de_suite_ >= 8) {
        confiance_ = 2;
        morceaux_de_suite_ = 0;
    }
    morceaux_->tenir(debut, lus);
    int64_t d = 0, n = 0;
    octets = morceaux_->trouver(position, prevu_debut_, d, n);
    if (octets == nullptr) return false;  // the file ended before it
    rendre_morceau_courant(octets, d, n);
    return true;
}

// A piece as the current page: read only, nothing of it to write back.
void t_flux::rendre_morceau_courant(char *octets, int64_t debut, int64_t longueur) {
    courante_ = -1;
    buf_ = octets;
    base_ = debut;
    long_ = longueur;
    sale_debut_ = sale_fin_ = 0;
    fin_ecriture_ = debut;
}

// Whole pages are not used again: they make room for the pieces, written
// back first; NB_PAGES_MORCEAUX of them stay, all free.
bool t_flux::prendre_les_morceaux() {
    if (!vider()) return false;
    refaire_les_pages(std::min(nb_pages_, NB_PAGES_MORCEAUX));
    morceaux_ = new t_morceaux(place_des_morceaux_);
    return true;
}

// Back to whole pages (the file is about to change, or whole pages pay
// again): no piece stays. The pages are clean: writes leave the pieces
// first.
void t_flux::laisser_les_morceaux() {
    if (morceaux_ == nullptr) return;
    delete morceaux_;
    morceaux_ = nullptr;
    refaire_les_pages(nb_pages_pleins_);
}

bool t_flux::garder_une_page() {
    if (!vider()) return false;
    delete morceaux_;
    morceaux_ = nullptr;
    nb_pages_pleins_ = 1;
    refaire_les_pages(1);
    return true;
}
