// Lines of a compressed E00 text decoded ahead by helper threads (see
// lignes_d_avance.h).
#include "support/lignes_d_avance.h"

#include <algorithm>
#include <cstring>

#include "support/decodeur_compresse.h"
#include "support/plateforme.h"

namespace {

// Bytes a helper reads at once; the longest line it keeps.
constexpr int64_t LECTURE = 64 * 1024;
constexpr size_t LIGNE_MAX = 1024 * 1024;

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

// The stretch that holds the offset, among those decoded; when none, the
// helpers are set to decode from there if their stretches do not come
// there already. Looks under the lock only when a stretch was added, the
// offset left the stretches planned, or it went a stretch further.
bool t_lignes_d_avance::e_trouver(int64_t disque) {
    if (nb_faits_.load(std::memory_order_acquire) == vus_ && base_vue_ >= 0 && disque >= base_vue_ &&
        disque < plan_vu_ + MORCEAU && disque < ici_vu_ + MORCEAU) {
        return false;
    }
    std::unique_lock<std::mutex> verrou(verrou_);
    vus_ = nb_faits_.load(std::memory_order_relaxed);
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
    for (const std::shared_ptr<t_morceau> &m : faits_) {
        if (m->debut <= disque && disque < m->l_fin()) {
            courant_ = m;
            prochaine_ = 0;
            base_vue_ = base_;
            plan_vu_ = plan_;
            ici_vu_ = ici_;
            verrou.unlock();
            if (avance) pour_les_fils_.notify_all();
            return true;
        }
    }
    if (base_ < 0 || disque < base_ || disque >= plan_ + MORCEAU) {
        // Elsewhere (a seek, or the helpers far behind): from here.
        ++generation_;
        base_ = plan_ = ici_ = disque;
        for (std::shared_ptr<t_morceau> &m : faits_) libres_.push_back(std::move(m));
        faits_.clear();
        avance = true;
    }
    base_vue_ = base_;
    plan_vu_ = plan_;
    ici_vu_ = ici_;
    verrou.unlock();
    if (avance) pour_les_fils_.notify_all();
    return false;
}

int64_t t_lignes_d_avance::l_prendre(int64_t disque, char *sortie, int64_t place, int64_t &fin_disque) {
    if (courant_ == nullptr || disque < courant_->debut || disque >= courant_->l_fin()) {
        if (!e_trouver(disque)) return 0;
    }
    const std::vector<int64_t> &d = courant_->disques;
    size_t j = prochaine_;
    if (j + 1 >= d.size() || d[j] > disque) j = 0;
    if (j + 1 < d.size() && d[j] < disque) {
        j = static_cast<size_t>(std::lower_bound(d.begin() + static_cast<std::ptrdiff_t>(j), d.end() - 1, disque) - d.begin());
    }
    prochaine_ = j;
    if (j + 1 >= d.size() || d[j] != disque) return 0;
    const std::vector<uint32_t> &decales = courant_->decales;
    auto n = static_cast<int64_t>(decales[j + 1] - decales[j]);
    if (n > place) return 0;
    std::memcpy(sortie, courant_->texte.data() + decales[j], static_cast<size_t>(n));
    fin_disque = d[j + 1];
    prochaine_ = j + 1;
    return n;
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
        std::shared_ptr<t_morceau> morceau;
        if (!libres_.empty()) {
            morceau = std::move(libres_.back());
            libres_.pop_back();
        } else {
            morceau = std::make_shared<t_morceau>();
        }
        verrou.unlock();
        decoder_le_morceau(*morceau, fd, debut, connu, brut);
        verrou.lock();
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
    std::vector<char> &texte = morceau->texte;
    if (texte.size() < static_cast<size_t>(2 * MORCEAU)) texte.resize(static_cast<size_t>(2 * MORCEAU));
    size_t ecrits = 0, ligne = 0;
    int64_t lu = depart, bloc = -1, bloc_n = 0;
    morceau->disques.push_back(depart);
    morceau->decales.push_back(0);
    while (lu < taille_) {
        if (lu < bloc || lu >= bloc + bloc_n) {
            int64_t lus = 0;
            if (!e_lire_a(fd, lu, brut.data(), std::min(LECTURE, taille_ - lu), lus) || lus <= 0) break;
            bloc = lu;
            bloc_n = lus;
        }
        if (texte.size() - ecrits < 4096) texte.resize(texte.size() * 2);
        size_t pris = 0;
        size_t n = decodeur.decoder(brut.data() + (lu - bloc), static_cast<size_t>(bloc + bloc_n - lu), pris,
                                    texte.data() + ecrits, texte.size() - ecrits - 1, true);
        lu += static_cast<int64_t>(pris);
        ecrits += n;
        if (decodeur.faute() != t_decodeur_compresse::AUCUNE) break;
        if (n > 0 && texte[ecrits - 1] == '\n' && decodeur.e_sans_etat()) {
            texte[ecrits - 1] = '\r';
            texte[ecrits++] = '\n';
            ligne = ecrits;
            morceau->disques.push_back(lu);
            morceau->decales.push_back(static_cast<uint32_t>(ecrits));
            if (lu >= fin_voulue) break;
        } else if (ecrits - ligne > LIGNE_MAX) {
            break;
        }
    }
    morceau->debut = depart;
}
