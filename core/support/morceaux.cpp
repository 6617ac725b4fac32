// The cache of pieces (see morceaux.h): room blocks filled in turn, from
// the first to the last and again from the first, so that the oldest piece
// always goes first and a piece's blocks stay side by side; a table with
// open addressing finds the room block of a block of the file.
#include "support/morceaux.h"

#include <algorithm>

namespace {
int64_t l_bloc_pour(int64_t capacite) {
    int64_t bloc = 64;
    while (bloc * 8192 < capacite && bloc < 4096) bloc *= 2;
    return bloc;
}
}  // namespace

t_morceaux::t_morceaux(int64_t capacite)
    : bloc_(l_bloc_pour(capacite)), nb_(static_cast<int32_t>(std::max<int64_t>(capacite / bloc_, 4))),
      octets_(new char[static_cast<size_t>(static_cast<int64_t>(nb_) * bloc_)]), bloc_de_(new int64_t[static_cast<size_t>(nb_)]),
      fin_de_(new int64_t[static_cast<size_t>(nb_)]) {
    int32_t taille = 1;
    while (taille < 2 * nb_) taille *= 2;
    masque_ = taille - 1;
    table_ = new int32_t[static_cast<size_t>(taille)];
    std::fill(bloc_de_, bloc_de_ + nb_, -1);
    std::fill(table_, table_ + taille, -1);
}

t_morceaux::~t_morceaux() {
    delete[] octets_;
    delete[] bloc_de_;
    delete[] fin_de_;
    delete[] table_;
}

int64_t t_morceaux::cle(int64_t bloc) const {
    uint64_t h = static_cast<uint64_t>(bloc) * uint64_t{0x9E3779B97F4A7C15ULL};
    return static_cast<int64_t>((h >> 32) & static_cast<uint64_t>(masque_));
}

char *t_morceaux::trouver(int64_t position, int64_t depuis, int64_t &debut, int64_t &longueur) {
    if (tenus_ == 0 || position < 0) return nullptr;
    int64_t bloc = position / bloc_;
    int32_t s = table_[l_case(bloc)];
    if (s < 0) return nullptr;
    if (position >= fin_de_[s]) return nullptr;  // the piece ended within the block
    longueur = fin_de_[s];
    // Back over the blocks before it in memory that are the file's whole
    // blocks before it.
    int64_t premier = bloc;
    while (premier * bloc_ > depuis && s > 0 && bloc_de_[s - 1] == premier - 1 && fin_de_[s - 1] >= premier * bloc_) {
        --s;
        --premier;
    }
    debut = premier * bloc_;
    longueur -= debut;
    return octets_ + static_cast<int64_t>(s) * bloc_;
}

// The entry of the table for a block of the file: the one that leads to the
// room block holding it, else the empty entry where its search stops (the
// table is never full: twice the room blocks at least).
int64_t t_morceaux::l_case(int64_t bloc) const {
    int64_t i = cle(bloc);
    while (table_[i] >= 0 && bloc_de_[table_[i]] != bloc) i = (i + 1) & masque_;
    return i;
}

// The block now held by the room block s goes into the table (in place of
// an older copy of it, if any).
void t_morceaux::inscrire(int64_t bloc, int32_t s) { table_[l_case(bloc)] = s; }

// Room block s forgets its block; the table forgets it when it led there
// (the entries after it move back, so that no search stops short).
void t_morceaux::effacer(int32_t s) {
    int64_t bloc = bloc_de_[s];
    if (bloc < 0) return;
    int64_t i = l_case(bloc);
    if (table_[i] == s) {
        for (int64_t j = (i + 1) & masque_; table_[j] >= 0; j = (j + 1) & masque_) {
            int64_t k = cle(bloc_de_[table_[j]]);
            // Entry j stays unless its own place is not in (i, j], cyclically.
            bool reste = i <= j ? (k > i && k <= j) : (k > i || k <= j);
            if (!reste) {
                table_[i] = table_[j];
                i = j;
            }
        }
        table_[i] = -1;
    }
    bloc_de_[s] = -1;
    --tenus_;
}

char *t_morceaux::place(int64_t n) {
    auto k = static_cast<int32_t>((std::min(n, capacite() / 4) + bloc_ - 1) / bloc_);
    if (tete_ + k > nb_) tete_ = 0;
    for (int32_t s = tete_; s < tete_ + k; ++s) effacer(s);
    tete_piece_ = tete_;
    return octets_ + static_cast<int64_t>(tete_) * bloc_;
}

void t_morceaux::tenir(int64_t debut, int64_t lus) {
    auto k = static_cast<int32_t>(std::min<int64_t>((lus + bloc_ - 1) / bloc_, nb_ - tete_piece_));
    for (int32_t i = 0; i < k; ++i) {
        int32_t s = tete_piece_ + i;
        effacer(s);  // room place gave: already free, unless it was given twice
        int64_t bloc = debut / bloc_ + i;
        bloc_de_[s] = bloc;
        fin_de_[s] = debut + std::min<int64_t>(lus, static_cast<int64_t>(k) * bloc_);
        inscrire(bloc, s);
        ++tenus_;
    }
    tete_ = tete_piece_ + k;
}

// A piece that goes on from one held (the block before it is held: a
// reading that moves forwards through this part of the file, as a column
// of arcs read row after row) reads ahead; a piece on its own does not.
int64_t t_morceaux::l_avance(int64_t debut) {
    int64_t bloc = debut / bloc_ - 1;
    if (tenus_ == 0 || bloc < 0) return 0;
    return table_[l_case(bloc)] >= 0 ? capacite() / 2048 : 0;
}
