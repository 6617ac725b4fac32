// Lines of a compressed E00 text decoded ahead by helper threads (see
// lignes_d_avance.h).
#include "support/lignes_d_avance.h"

#include <algorithm>

#include "support/decodeur_compresse.h"
#include "support/plateforme.h"

namespace {

// Bytes a helper reads at once; the longest line it keeps.
constexpr int64_t LECTURE = 64 * 1024;
constexpr size_t LIGNE_MAX = 1024 * 1024;
// Decoded bytes a helper asks of its decoder at once.
constexpr int64_t SORTIE = 8 * 1024;

}  // namespace

t_lignes_d_avance::t_lignes_d_avance(int fd, int64_t taille, int64_t debut_du_texte, int fils)
    : fd_source_(fd), taille_(taille), debut_du_texte_(debut_du_texte), nb_fils_(fils) {}

t_lignes_d_avance::~t_lignes_d_avance() {
    {
        std::lock_guard<std::mutex> garde(verrou_);
        arret_ = true;
    }
    pour_les_fils_.notify_all();
    fils_.joindre();
}

bool t_lignes_d_avance::e_demarrer() {
    return fils_.e_demarrer(fd_source_, nb_fils_, [this](int fd) { travailler(fd); });
}

// Under verrou_: the decoded stretch that holds the offset, made current.
bool t_lignes_d_avance::e_chercher(int64_t disque) {
    for (const std::shared_ptr<t_morceau> &m : faits_) {
        if (m->debut <= disque && disque < m->l_fin()) {
            courant_ = m;
            prochaine_ = 0;
            return true;
        }
    }
    return false;
}

// The stretch that holds the offset, among those decoded; a stretch a
// helper is decoding there is waited for (it ends without waiting on
// anything); when none, the helpers are set to decode from there if their
// stretches do not come there already. Looks under the lock only when a
// stretch was added, the offset left the stretches planned, or it went
// into another stretch.
bool t_lignes_d_avance::e_trouver(int64_t disque) {
    if (nb_faits_.load(std::memory_order_acquire) == vus_ && base_vue_ >= 0 && disque >= base_vue_ &&
        disque < plan_vu_ + MORCEAU && disque < ici_vu_ + MORCEAU &&
        (disque - base_vue_) / MORCEAU == (ici_vu_ - base_vue_) / MORCEAU) {
        return false;
    }
    std::unique_lock<std::mutex> verrou(verrou_);
    courant_.reset();
    // The stretches wholly behind go, their memory kept.
    for (auto m = faits_.begin(); m != faits_.end();) {
        if ((*m)->l_fin() > disque) {
            ++m;
            continue;
        }
        libres_.push_back(std::move(*m));
        m = faits_.erase(m);
    }
    bool avance = disque >= ici_ + MORCEAU;
    ici_ = std::max(ici_, disque);
    bool trouve = e_chercher(disque);
    if (!trouve && (base_ < 0 || disque < base_ || disque >= plan_ + MORCEAU)) {
        // Elsewhere (a seek, or the helpers far behind): from here.
        ++generation_;
        base_ = plan_ = ici_ = disque;
        for (std::shared_ptr<t_morceau> &m : faits_) libres_.push_back(std::move(m));
        faits_.clear();
        avance = true;
    }
    if (!trouve) {
        // The stretch of the offset, while a helper decodes it or is about
        // to take it next.
        const int64_t debut = base_ + (disque - base_) / MORCEAU * MORCEAU;
        auto a_venir = [&] {
            return debut == plan_ || std::find(en_cours_.begin(), en_cours_.end(), debut) != en_cours_.end();
        };
        if (a_venir()) {
            pour_les_fils_.notify_all();
            avance = false;
            const uint64_t generation = generation_;
            pour_l_ordre_.wait(verrou, [&] { return arret_ || generation_ != generation || !a_venir(); });
            trouve = e_chercher(disque);
        }
    }
    vus_ = nb_faits_.load(std::memory_order_relaxed);
    base_vue_ = base_;
    plan_vu_ = plan_;
    ici_vu_ = ici_;
    verrou.unlock();
    if (avance) pour_les_fils_.notify_all();
    return trouve;
}

bool t_lignes_d_avance::e_prendre_la_suite(int64_t disque, int64_t place, t_suite &suite) {
    if (courant_ == nullptr || disque < courant_->debut || disque >= courant_->l_fin()) {
        if (!e_trouver(disque)) return false;
    }
    const std::vector<int64_t> &d = courant_->disques;
    size_t j = prochaine_;
    if (j + 1 >= d.size() || d[j] != disque) {
        j = static_cast<size_t>(std::lower_bound(d.begin(), d.end() - 1, disque) - d.begin());
    }
    prochaine_ = j;
    if (j + 1 >= d.size() || d[j] != disque) return false;
    // The last line that fits: the last end within place bytes of the first start.
    const std::vector<uint32_t> &decales = courant_->decales;
    const auto limite = static_cast<uint64_t>(decales[j]) + static_cast<uint64_t>(place);
    auto fin = std::upper_bound(decales.begin() + static_cast<std::ptrdiff_t>(j) + 1, decales.end(), limite,
                                [](uint64_t l, uint32_t v) { return l < v; });
    size_t k = static_cast<size_t>(fin - decales.begin()) - 1;  // the last end that fits
    if (k <= j) return false;
    suite.texte = courant_->texte.data() + decales[j];
    suite.n = k - j;
    suite.disques = d.data() + j;
    suite.decales = decales.data() + j;
    prochaine_ = k;
    return true;
}

// A helper: takes the next stretch of the plan while it lies within
// AVANCE of the decoding in order, decodes it, keeps it for this
// generation.
void t_lignes_d_avance::travailler(int fd) noexcept {
    std::vector<char> brut(static_cast<size_t>(LECTURE));
    std::unique_lock<std::mutex> verrou(verrou_);
    for (;;) {
        pour_les_fils_.wait(verrou, [&] { return arret_ || (plan_ >= 0 && plan_ < taille_ && plan_ < ici_ + AVANCE); });
        if (arret_) return;
        const int64_t debut = plan_;
        const bool connu = debut == base_;
        const uint64_t generation = generation_;
        plan_ += MORCEAU;
        en_cours_.push_back(debut);
        std::shared_ptr<t_morceau> morceau = prendre_dans_les_libres(libres_);
        verrou.unlock();
        decoder_le_morceau(*morceau, fd, debut, connu, brut);
        verrou.lock();
        en_cours_.erase(std::find(en_cours_.begin(), en_cours_.end(), debut));
        pour_l_ordre_.notify_all();
        if (generation == generation_ && morceau->debut >= 0 && morceau->disques.size() > 1) {
            auto ou = std::upper_bound(faits_.begin(), faits_.end(), morceau->debut,
                                       [](int64_t p, const std::shared_ptr<t_morceau> &m) { return p < m->debut; });
            faits_.insert(ou, std::move(morceau));
            nb_faits_.fetch_add(1, std::memory_order_release);
        } else {
            libres_.push_back(std::move(morceau));
        }
    }
}

// The lines of the stretch from debut (a line start when connu, else the
// first place after it where one may start) up to the first line end at or
// past debut + MORCEAU; none from a place where no line may start.
void t_lignes_d_avance::decoder_le_morceau(t_morceau &m, int fd, int64_t debut, bool connu,
                                           std::vector<char> &brut) const {
    t_morceau *morceau = &m;
    morceau->debut = -1;
    morceau->disques.clear();
    morceau->decales.clear();
    int64_t depart = debut;
    if (!connu) {
        // After a "}" opened by an odd run of "~" (the physical line ends in
        // between dropped): the run before it seen whole. In the first
        // bytes of the stretch, where one stands but in a text of few lines.
        const int64_t avant = std::max(debut_du_texte_, debut - 64);
        int64_t lus = 0;
        if (!e_lire_a(fd, avant, brut.data(), std::min<int64_t>(LECTURE, taille_ - avant), lus) || lus <= 0) {
            return;
        }
        depart = -1;
        for (int64_t i = debut - avant; i < lus && depart < 0; ++i) {
            if (brut[static_cast<size_t>(i)] != '}') continue;
            int64_t tildes = 0, j = i - 1;
            for (; j >= 0; --j) {
                char c = brut[static_cast<size_t>(j)];
                if (c == '~') {
                    ++tildes;
                } else if (c != '\r' && c != '\n') {
                    break;
                }
            }
            if (tildes % 2 == 1 && (j >= 0 || avant == debut_du_texte_)) depart = avant + i + 1;
        }
        if (depart < 0) return;
    }
    const int64_t fin_voulue = debut + MORCEAU;
    t_decodeur_compresse decodeur;
    // The line ends of each call noted, then its text copied after the
    // lines kept, each line end made a CR LF (one byte more a line).
    std::vector<char> clair(static_cast<size_t>(SORTIE));
    std::vector<uint32_t> fins(2 * static_cast<size_t>(SORTIE));
    t_decodeur_compresse::t_fins notees;
    notees.entrees = fins.data();
    notees.sorties = fins.data() + SORTIE;
    decodeur.noter_les_fins(&notees);
    std::vector<char> &texte = morceau->texte;
    if (texte.size() < static_cast<size_t>(2 * MORCEAU)) texte.resize(static_cast<size_t>(2 * MORCEAU));
    size_t ecrits = 0, ligne = 0;
    int64_t lu = depart, bloc = -1, bloc_n = 0;
    morceau->disques.push_back(depart);
    morceau->decales.push_back(0);
    bool fini = false;
    while (lu < taille_ && !fini) {
        if (lu < bloc || lu >= bloc + bloc_n) {
            int64_t lus = 0;
            if (!e_lire_a(fd, lu, brut.data(), std::min(LECTURE, taille_ - lu), lus) || lus <= 0) break;
            bloc = lu;
            bloc_n = lus;
        }
        while (texte.size() - ecrits < 2 * static_cast<size_t>(SORTIE) + 2) texte.resize(texte.size() * 2);
        // Past the end wanted, a little at a time: the line end sought is near.
        int64_t a_lire = std::min(bloc + bloc_n - lu, std::max(fin_voulue - lu, int64_t{4096}));
        size_t pris = 0;
        notees.n = 0;
        size_t n = decodeur.decoder(brut.data() + (lu - bloc), static_cast<size_t>(a_lire), pris, clair.data(),
                                    static_cast<size_t>(SORTIE), false);
        auto k_texte = static_cast<int64_t>(ecrits);  // the room above holds it all
        t_decodeur_compresse::e_copier_en_lignes(clair.data(), n, notees, texte.data(), k_texte,
                                                 static_cast<int64_t>(texte.size()));
        for (size_t k = 0; k < notees.n; ++k) {
            ligne = ecrits + notees.sorties[k] + k + 1;
            int64_t disque = lu + notees.entrees[k];
            morceau->disques.push_back(disque);
            morceau->decales.push_back(static_cast<uint32_t>(ligne));
            if (disque >= fin_voulue) {
                fini = true;
                break;
            }
        }
        if (fini) break;
        lu += static_cast<int64_t>(pris);
        ecrits += n + notees.n;
        if (decodeur.faute() != t_decodeur_compresse::AUCUNE || ecrits - ligne > LIGNE_MAX) break;
    }
    morceau->debut = depart;
}
