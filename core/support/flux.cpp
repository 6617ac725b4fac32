// The pages and the text of the file layer (see flux.h): opening, the pages
// kept in memory and their writing back, text and raw bytes read and
// written, seeks, truncation. The E00 line mode is in flux_e00.cpp, the
// pieces of a file read all over in flux_morceaux.cpp.
#include "support/flux.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "support/morceaux.h"
#include "support/plateforme.h"

t_flux *t_flux::ouvrir(const char *nom, t_mode mode, int64_t page_de_lecture) {
    bool cree = false;
    int64_t taille = 0;
    int fd = -1;
    switch (mode) {
    case LECTURE: fd = i_ouvrir_fichier(nom, t_acces::LECTURE, taille); break;
    case ECRITURE_LECTURE: fd = i_ouvrir_fichier(nom, t_acces::CREATION, taille); break;
    // Exclusive (CREATE_NEW on Windows): a name taken meanwhile is never emptied.
    case CREATION_EXCLUSIVE:
    case SORTIE_NOUVELLE:
        fd = i_ouvrir_fichier(nom, t_acces::CREATION_EXCLUSIVE, taille);
        cree = fd >= 0;
        break;
    }
    if (fd < 0) return nullptr;
    // A file found empty is not cut: on some file systems cutting a file
    // makes its closing wait for its bytes to reach the disk.
    if (mode == ECRITURE_LECTURE && taille > 0) {
        if (!e_fixer_taille_fichier(fd, 0)) {
            int e = errno;
            e_fermer_fichier(fd);
            errno = e;
            return nullptr;
        }
        taille = 0;
    }
    int64_t page = PAGE;
    int nb_pages = static_cast<int>(CAPACITE / PAGE);
    if (mode == LECTURE) {
        page = page_de_lecture;
        nb_pages = NB_PAGES_ENTREE;
    } else if (mode == CREATION_EXCLUSIVE) {
        page = PAGE_TRAVAIL;
        nb_pages = NB_PAGES_TRAVAIL;
    }
    auto *flux = new t_flux(fd, taille, mode != LECTURE, page, nb_pages);
    flux->cree_ = cree;
    return flux;
}

t_flux::t_flux(int descripteur, int64_t taille, bool ecriture, int64_t page, int nb_pages)
    : fd_(descripteur), ecriture_(ecriture), page_(page), nb_pages_(nb_pages), nb_pages_pleins_(nb_pages),
      memoire_(new char[static_cast<size_t>(page * nb_pages)]), pages_(new t_page[static_cast<size_t>(nb_pages)]),
      taille_(taille) {}

t_flux::~t_flux() {
    if (fd_ >= 0) e_fermer_fichier(fd_);
    delete[] memoire_;
    delete[] pages_;
    delete morceaux_;
}

int64_t t_flux::taille() const { return taille_; }

// The current page's figures go back into its record.
void t_flux::ranger_courante() {
    if (courante_ < 0) return;
    t_page &p = pages_[courante_];
    p.long_ = long_;
    p.sale_debut = sale_debut_;
    p.sale_fin = sale_fin_;
}

void t_flux::rendre_courante(int indice) {
    ranger_courante();
    courante_ = indice;
    t_page &p = pages_[indice];
    p.usage = ++horloge_;
    buf_ = memoire_ + static_cast<int64_t>(indice) * page_;
    base_ = p.debut;
    long_ = p.long_;
    sale_debut_ = p.sale_debut;
    sale_fin_ = p.sale_fin;
    fin_ecriture_ = morceaux_ != nullptr ? base_ : base_ + page_;
}

bool t_flux::ecrire_page(t_page &page, int indice) {
    if (page.sale_fin > page.sale_debut) {
        const char *octets = memoire_ + static_cast<int64_t>(indice) * page_;
        if (!e_ecrire_a(fd_, page.debut + page.sale_debut, octets + page.sale_debut, page.sale_fin - page.sale_debut)) {
            defaut_ = true;
            return false;
        }
    }
    page.sale_debut = page.sale_fin = 0;
    return true;
}

bool t_flux::vider() {
    if (defaut_) return false;
    ranger_courante();
    // In file order, so that what was appended goes out as it came.
    for (;;) {
        int suivante = -1;
        for (int k = 0; k < nb_pages_; ++k) {
            const t_page &p = pages_[k];
            if (p.sale_fin > p.sale_debut && (suivante < 0 || p.debut < pages_[suivante].debut)) suivante = k;
        }
        if (suivante < 0) break;
        if (!ecrire_page(pages_[suivante], suivante)) return false;
    }
    if (courante_ >= 0) sale_debut_ = sale_fin_ = 0;
    return true;
}

bool t_flux::tronquer() {
    if (!vider()) return false;
    laisser_les_morceaux();
    if (!e_fixer_taille_fichier(fd_, pos_)) return false;
    taille_ = pos_;
    for (int k = 0; k < nb_pages_; ++k) {
        t_page &p = pages_[k];
        if (p.debut < 0) continue;
        if (p.debut >= pos_) {
            p.debut = -1;
            p.long_ = 0;
        } else if (p.debut + p.long_ > pos_) {
            p.long_ = pos_ - p.debut;
        }
    }
    if (courante_ >= 0) {
        const t_page &p = pages_[courante_];
        if (p.debut < 0) {
            courante_ = -1;
            buf_ = nullptr;
            base_ = long_ = fin_ecriture_ = 0;
        } else {
            long_ = p.long_;
        }
    }
    return true;
}

bool t_flux::fermer() {
    bool bon = vider();
    int e = errno;
    if (!e_fermer_fichier(fd_) && bon) {
        bon = false;
        e = errno;
    }
    fd_ = -1;
    errno = e;
    return bon;
}

// Makes current the page that holds the position: one in memory or a piece
// (e_deja_en_memoire), else a page read into a free page or in place of the
// least recently used one (written back first if it was changed). What lies
// within the file's size but not yet on disk (a hole) reads as zeros. For a
// read foreseen by prevoir, where whole pages are not used again, only the
// bytes foreseen are read (a piece); a write takes a whole page.
bool t_flux::charger(int64_t position, bool pour_ecrire) {
    if (defaut_) return false;
    if (e_deja_en_memoire(position, pour_ecrire)) return true;
    int64_t debut = position - position % page_;
    bool prevue = position >= prevu_debut_ && position < prevu_fin_;
    if (e_morceau_voulu(position, pour_ecrire)) {
        if (morceaux_ == nullptr && !prendre_les_morceaux()) return false;
        return charger_un_morceau(position);
    }
    int libre = -1;
    int ancienne = 0;
    for (int k = 0; k < nb_pages_; ++k) {
        const t_page &p = pages_[k];
        if (p.debut < 0) {
            if (libre < 0) libre = k;
        } else if (p.usage < pages_[ancienne].usage || pages_[ancienne].debut < 0) {
            ancienne = k;
        }
    }
    int k = libre >= 0 ? libre : ancienne;
    t_page &p = pages_[k];
    if (p.debut >= 0) {
        if (!ecrire_page(p, k)) return false;
        juger_la_page(p);
    }
    p.debut = -1;
    p.long_ = 0;
    if (courante_ == k) courante_ = -1;  // its figures are those set below
    char *octets = memoire_ + static_cast<int64_t>(k) * page_;
    int64_t lus = 0;
    if (debut < taille_ && !e_lire_a(fd_, debut, octets, std::min<int64_t>(page_, taille_ - debut), lus)) return false;
    int64_t attendus = std::max<int64_t>(0, std::min<int64_t>(page_, taille_ - debut));
    // Only a file this run writes has holes; an input found shorter than at
    // its opening (cut under the run) ends where its bytes end, never in
    // zeros taken for data.
    if (lus < attendus && ecriture_) {
        std::memset(octets + lus, 0, static_cast<size_t>(attendus - lus));
        lus = attendus;
    }
    p.debut = debut;
    p.long_ = lus;
    p.sale_debut = p.sale_fin = 0;
    p.prevue = prevue;
    p.servi = prevue ? prevu_fin_ - prevu_debut_ : 0;
    rendre_courante(k);
    return true;
}

// The steps of charger that read nothing: the current page's figures put
// back, the pieces let go before a write or once whole pages pay again, then
// the page or (for a read) the piece in memory that holds the position made
// current. Answers whether one did.
bool t_flux::e_deja_en_memoire(int64_t position, bool pour_ecrire) {
    int64_t debut = position - position % page_;
    ranger_courante();
    if (morceaux_ != nullptr && (pour_ecrire || confiance_ > 0)) laisser_les_morceaux();
    bool prevue = position >= prevu_debut_ && position < prevu_fin_;
    for (int k = 0; k < nb_pages_; ++k) {
        if (pages_[k].debut == debut) {
            if (prevue) pages_[k].servi += prevu_fin_ - prevu_debut_;
            rendre_courante(k);
            return true;
        }
    }
    if (pour_ecrire || morceaux_ == nullptr) return false;
    int64_t d = 0, n = 0;
    char *octets = morceaux_->trouver(position, prevue ? prevu_debut_ : position, d, n);
    if (octets != nullptr) rendre_morceau_courant(octets, d, n);
    return octets != nullptr;
}

// nb free pages in new memory; nothing is current.
void t_flux::refaire_les_pages(int nb) {
    char *memoire = new char[static_cast<size_t>(page_ * nb)];
    delete[] memoire_;
    memoire_ = memoire;
    nb_pages_ = nb;
    for (int k = 0; k < nb_pages_pleins_; ++k) pages_[k] = t_page();
    courante_ = -1;
    buf_ = nullptr;
    base_ = long_ = sale_debut_ = sale_fin_ = fin_ecriture_ = 0;
}

int t_flux::lire_caractere_lent() { return e00_ ? lire_caractere_e00() : lire_caractere_texte(); }

int t_flux::lire_caractere_texte() {
    if (pos_ >= taille_ && !(pos_ >= base_ && pos_ < base_ + long_)) {
        fin_ = true;
        return -1;
    }
    if (!(pos_ >= base_ && pos_ < base_ + long_)) {
        if (!charger(pos_) || !(pos_ < base_ + long_)) {
            fin_ = true;
            return -1;
        }
    }
    char c = buf_[pos_ - base_];
    ++pos_;
    if (c != '\r') return static_cast<unsigned char>(c);
    // CR: a line end when a LF follows it, else an ordinary character.
    if (!(pos_ >= base_ && pos_ < base_ + long_)) {
        if (pos_ >= taille_ || !charger(pos_) || !(pos_ < base_ + long_)) return '\r';
    }
    if (buf_[pos_ - base_] == '\n') {
        ++pos_;
        return '\n';
    }
    return '\r';
}

// The characters of the current page are taken by runs up to the next CR or
// LF; the line end itself goes through lire_caractere.
bool t_flux::lire_ligne(char *tampon, int n) {
    if (e00_) return lire_ligne_e00(tampon, n);
    int i = 0;
    while (i < n - 1) {
        if (pos_ >= base_ && pos_ < base_ + long_) {
            const char *debut = buf_ + (pos_ - base_);
            size_t dispo = static_cast<size_t>(std::min<int64_t>(base_ + long_ - pos_, n - 1 - i));
            const char *bout = debut + dispo;
            const char *q = jusqu_a_une_fin_de_ligne(debut, bout);
            size_t avant = static_cast<size_t>(q - debut);
            bool cr = q < bout && *q == '\r';
            std::memcpy(tampon + i, debut, avant);
            i += static_cast<int>(avant);
            pos_ += static_cast<int64_t>(avant);
            if (avant == dispo) continue;  // the run ends with the page or the buffer
            // A CR LF inside the page: the line end, without the slow reader.
            if (cr && pos_ + 1 < base_ + long_ && buf_[pos_ + 1 - base_] == '\n') {
                pos_ += 2;
                tampon[i++] = '\n';
                break;
            }
        }
        int c = lire_caractere();
        if (c < 0) break;
        tampon[i++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (i == 0) return false;
    tampon[i] = '\0';
    return true;
}

// Page by page, in the order the line reader would load them.
bool t_flux::lire_octets_lent(char *destination, size_t n) {
    if (e00_ || pos_ < 0 || static_cast<int64_t>(n) > taille_ - pos_) return false;
    int64_t p = pos_;
    size_t copies = 0;
    while (copies < n) {
        if (!(p >= base_ && p < base_ + long_) && (!charger(p) || !(p < base_ + long_))) return false;
        auto morceau = static_cast<size_t>(std::min<int64_t>(base_ + long_ - p, static_cast<int64_t>(n - copies)));
        std::memcpy(destination + copies, buf_ + (p - base_), morceau);
        copies += morceau;
        p += static_cast<int64_t>(morceau);
    }
    pos_ = p;
    return true;
}

bool t_flux::aller_a(int64_t position) {
    if (position < 0) {
        errno = EINVAL;
        return false;
    }
    if (e00_) quitter_la_ligne_e00(position, source_ == nullptr);
    pos_ = position;
    fin_ = false;
    return true;
}

// Raw bytes at the current position, page by page. Writing past the end of
// the file leaves a hole of zeros.
bool t_flux::ecrire_brut(const char *octets, size_t n) {
    while (n > 0) {
        if (!(pos_ >= base_ && pos_ <= base_ + long_ && pos_ < fin_ecriture_ && buf_ != nullptr)) {
            if (!charger(pos_, true)) return false;
            if (pos_ - base_ > long_) {
                std::memset(buf_ + long_, 0, static_cast<size_t>(pos_ - base_ - long_));
                long_ = pos_ - base_;
            }
        }
        int64_t i = pos_ - base_;
        int64_t k = std::min<int64_t>(static_cast<int64_t>(n), page_ - i);
        std::memcpy(buf_ + i, octets, static_cast<size_t>(k));
        compter_ecrits(i, k);
        octets += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Whether the stream takes writes: not when opened for reading (EBADF),
// nor once a write-back failed (ENOSPC).
bool t_flux::e_ecriture_permise() const {
    if (!ecriture_) {
        errno = EBADF;
        return false;
    }
    if (defaut_) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

bool t_flux::ecrire_octets_lent(const char *octets, size_t n) { return e_ecriture_permise() && ecrire_brut(octets, n); }

bool t_flux::ecrire(const char *texte, size_t longueur) {
    if (!e_ecriture_permise()) return false;
    // Each run up to a "\n" is copied as it stands, the "\n" as CR LF;
    // straight into the current page when it has room.
    const char *p = texte;
    const char *fin = texte + longueur;
    while (p < fin) {
        const char *bout = jusqu_a_un_lf(p, fin);
        bool lf = bout < fin;
        int64_t k = bout - p;
        int64_t total = k + (lf ? 2 : 0);
        if (buf_ != nullptr && pos_ >= base_ && pos_ <= base_ + long_ && pos_ + total <= fin_ecriture_) {
            int64_t i = pos_ - base_;
            std::memcpy(buf_ + i, p, static_cast<size_t>(k));
            if (lf) {
                buf_[i + k] = '\r';
                buf_[i + k + 1] = '\n';
            }
            compter_ecrits(i, total);
        } else {
            if (k > 0 && !ecrire_brut(p, static_cast<size_t>(k))) return false;
            if (lf && !ecrire_brut("\r\n", 2)) return false;
        }
        if (!lf) break;
        p = bout + 1;
    }
    return true;
}
