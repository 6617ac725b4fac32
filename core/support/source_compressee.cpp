// The lines of a compressed E00 file (see source_compressee.h): the header,
// the decoding thread and its windows, what the reader is given.
#include "support/source_compressee.h"

#include <algorithm>
#include <cstring>
#include <system_error>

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

t_source_compressee::t_source_compressee(t_contexte &e, const char *nom, bool sur_un_fil)
    : e_(e), sur_un_fil_(sur_un_fil) {
    fd_ = i_ouvrir_fichier(nom, t_acces::LECTURE, taille_);
    if (fd_ < 0) erreur_systeme(e, "ouverture de \"%s\"", nom);
    debut_du_texte_ = l_apres_la_ligne(fd_, taille_, 0, nullptr);
    if (debut_du_texte_ < 0) debut_du_texte_ = taille_;
    // The thread reads through a descriptor of its own where it can (a read
    // at an offset moves the descriptor's position on some systems); else
    // the windows are made on the reader's thread.
    fd_fil_ = i_rouvrir_en_lecture(fd_);
    if (fd_fil_ < 0 && !e_lectures_a_plusieurs_fils()) sur_un_fil_ = false;
    // e00conv's decoding writes the header with a LF alone.
    char fin[2] = {};
    int64_t lus = 0;
    bool crlf = debut_du_texte_ >= 2 && e_lire_a(fd_, debut_du_texte_ - 2, fin, 2, lus) && lus == 2 &&
                fin[0] == '\r' && fin[1] == '\n';
    prefixe_ = debut_du_texte_;
    taille_prefixe_ = debut_du_texte_ - (crlf ? 1 : 0);
    fenetres_ = std::make_unique<t_fenetres_compressees>(fd_fil_ >= 0 ? fd_fil_ : fd_, taille_, debut_du_texte_,
                                                         taille_prefixe_);
    reperes_ = fenetres_->reperes();
    fenetre_debut_ = fenetre_fin_ = reperes_.front();
}

t_source_compressee::~t_source_compressee() {
    segments_.reset();
    arreter();
    fenetres_.reset();
    if (fd_fil_ >= 0) e_fermer_fichier(fd_fil_);
    if (fd_ >= 0) e_fermer_fichier(fd_);
}

void t_source_compressee::prendre_les_reperes(const t_source_compressee &autre) {
    if (fil_.joinable() || segments_essayes_) return;
    if (autre.taille_ != taille_ || autre.debut_du_texte_ != debut_du_texte_) return;
    if (autre.reperes_.size() <= reperes_.size()) return;
    reperes_ = autre.reperes_;
    fenetres_->prendre_les_reperes(reperes_);
    if (autre.fin_connue_ >= 0 && autre.mesuree_) {
        fin_connue_ = autre.fin_connue_;
        mesuree_ = true;
    }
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

// ---- The thread

// The thread starts with the first read of the text, holding no user-stop
// signal; when none can be started the windows are made on this thread.
void t_source_compressee::demarrer() {
    if (!sur_un_fil_ || fil_.joinable()) return;
    // The thread's helpers: all processors but the reader's and the thread's, four at most.
    unsigned processeurs = i_processeurs_disponibles();
    int aides = processeurs > 2 ? static_cast<int>(std::min(processeurs - 2, 4u)) : 0;
    if (aides > 0) {
        avance_ = std::make_unique<t_lignes_d_avance>(fd_, taille_, debut_du_texte_, aides);
        if (!avance_->e_demarrer()) avance_.reset();
    }
    fenetres_->prendre_l_avance(avance_.get());
    try {
        fil_ = fil_sans_signaux([this] { decoder_en_avance(); });
    } catch (const std::system_error &) {
        sur_un_fil_ = false;
        fenetres_->prendre_l_avance(nullptr);
        avance_.reset();
    }
}

void t_source_compressee::arreter() noexcept {
    if (!fil_.joinable()) return;
    {
        std::lock_guard<std::mutex> garde(verrou_);
        arret_ = true;
        generation_voulue_.store(generation_ + 1, std::memory_order_relaxed);
    }
    pour_le_fil_.notify_one();
    fil_.join();
    fenetres_->prendre_l_avance(nullptr);
    avance_.reset();
    // Ready to start again, the cases' memory given back.
    arret_ = false;
    pretes_.clear();
    suite_ = -1;
    for (t_case &c : cases_) {
        c.etat = t_case::LIBRE;
        std::vector<char>().swap(c.octets);
    }
}

int t_source_compressee::i_case_libre() const {
    for (int c = 0; c < CASES; ++c) {
        if (cases_[c].etat == t_case::LIBRE) return c;
    }
    return -1;
}

// The thread's loop: the windows from suite_ on, each into a free case,
// while the generation lasts; a new generation first keeps the reader's
// marks and starts again from the mark before its position.
void t_source_compressee::decoder_en_avance() noexcept {
    std::unique_lock<std::mutex> verrou(verrou_);
    uint64_t vue = generation_;
    bool repartir = true;
    for (;;) {
        pour_le_fil_.wait(verrou, [&] { return arret_ || generation_ != vue || (suite_ >= 0 && i_case_libre() >= 0); });
        if (arret_) return;
        if (generation_ != vue) {
            vue = generation_;
            repartir = true;
        }
        int c = i_case_libre();
        if (suite_ < 0 || c < 0) continue;
        t_case &ca = cases_[c];
        ca.etat = t_case::FAITE;
        const int64_t position = suite_;
        const int64_t capacite = capacite_;
        const size_t garder = nb_reperes_;
        verrou.unlock();
        if (repartir) fenetres_->oublier_reperes_apres(garder);
        if (ca.octets.size() < static_cast<size_t>(capacite)) ca.octets.resize(static_cast<size_t>(capacite));
        fenetres_->surveiller(&generation_voulue_, vue);
        size_t avant = fenetres_->reperes().size();
        t_produit produit = fenetres_->produire(position, ca.octets.data(), capacite, repartir);
        const std::vector<t_repere> &reperes = fenetres_->reperes();
        ca.nouveaux.assign(reperes.begin() + static_cast<std::ptrdiff_t>(std::min(avant, reperes.size())), reperes.end());
        verrou.lock();
        if (produit.sorte == t_produit::ABANDON || generation_ != vue) {
            ca.etat = t_case::LIBRE;
            repartir = true;
            continue;
        }
        ca.produit = produit;
        ca.generation = vue;
        ca.etat = t_case::PRETE;
        pretes_.push_back(c);
        repartir = false;
        suite_ = produit.sorte == t_produit::FENETRE ? position + produit.longueur : -1;
        pour_le_lecteur_.notify_one();
    }
}

// Under verrou_: the windows from the position on, with this room; those
// made ahead are dropped.
void t_source_compressee::demander(int64_t position, int64_t capacite) {
    for (int c : pretes_) cases_[c].etat = t_case::LIBRE;
    pretes_.clear();
    ++generation_;
    generation_voulue_.store(generation_, std::memory_order_relaxed);
    suite_ = position;
    capacite_ = capacite;
    nb_reperes_ = reperes_.size();
    pour_le_fil_.notify_one();
}

// ---- What the reader is given

// The reader takes what was made at the position: the marks made with it,
// the decoded size of the lines in order, the window (its bytes already in
// the reader's buffer). A fault is refused here.
bool t_source_compressee::e_donner(const t_produit &produit, const t_repere *nouveaux, size_t n,
                                   t_fenetre_e00 &fenetre) {
    reperes_.insert(reperes_.end(), nouveaux, nouveaux + n);
    prefixe_ = produit.prefixe;
    taille_prefixe_ = produit.taille_prefixe;
    switch (produit.sorte) {
    case t_produit::FENETRE:
        fenetre_debut_ = produit.debut;
        fenetre_fin_ = produit.fin;
        fenetre.longueur = produit.longueur;
        fenetre.suivante = produit.position + produit.longueur;
        return true;
    case t_produit::FIN:
        fenetre_debut_ = produit.debut;
        fenetre_fin_ = produit.fin;
        fin_connue_ = produit.position;
        return false;
    case t_produit::FAUTE: refuser(produit);
    case t_produit::FIN_AVANT:
    case t_produit::ABANDON: break;
    }
    return false;
}

bool t_source_compressee::lire_sur_ce_fil(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) {
    size_t avant = fenetres_->reperes().size();
    t_produit produit = fenetres_->produire(position, tampon, capacite, false);
    const std::vector<t_repere> &reperes = fenetres_->reperes();
    size_t n = reperes.size() > avant ? reperes.size() - avant : 0;
    return e_donner(produit, reperes.data() + avant, n, fenetre);
}

bool t_source_compressee::lire_du_fil(int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) {
    std::unique_lock<std::mutex> verrou(verrou_);
    for (;;) {
        if (!pretes_.empty()) {
            t_case &c = cases_[pretes_.front()];
            if (c.produit.position == position && c.produit.capacite == capacite) {
                pretes_.pop_front();
                c.etat = t_case::PRISE;
                verrou.unlock();
                const t_produit produit = c.produit;
                if (produit.sorte == t_produit::FENETRE) {
                    std::memcpy(tampon, c.octets.data(), static_cast<size_t>(produit.longueur));
                }
                reperes_.insert(reperes_.end(), c.nouveaux.begin(), c.nouveaux.end());
                verrou.lock();
                c.etat = t_case::LIBRE;
                verrou.unlock();
                pour_le_fil_.notify_one();
                return e_donner(produit, nullptr, 0, fenetre);
            }
        } else if (suite_ == position && capacite_ == capacite) {
            pour_le_lecteur_.wait(verrou);
            continue;
        }
        demander(position, capacite);
    }
}

// Once the end of the text is known: the window from the segments (the
// decoding thread stopped first); false when they cannot give it, the
// segments then dropped for good.
bool t_source_compressee::e_lire_des_segments(int64_t position, char *tampon, int64_t capacite,
                                              t_fenetre_e00 &fenetre) {
    if (!segments_essayes_) {
        segments_essayes_ = true;
        if (!sur_un_fil_) return false;
        auto segments = std::make_unique<t_segments_compresses>(
            fd_, taille_, reperes_, fin_connue_, t_segments_compresses::i_fils_pour(i_processeurs_disponibles()));
        if (!segments->e_demarrer()) return false;
        arreter();
        segments_ = std::move(segments);
    }
    if (segments_ == nullptr) return false;
    int64_t longueur = 0;
    if (!segments_->e_fenetre(position, tampon, capacite, longueur)) {
        segments_.reset();
        return false;
    }
    fenetre_debut_ = fenetre_fin_ = {position, t_fenetres_compressees::repere_avant(reperes_, position).disque};
    fenetre.longueur = longueur;
    fenetre.suivante = position + longueur;
    return true;
}

bool t_source_compressee::lire(int64_t, int64_t position, char *tampon, int64_t capacite, t_fenetre_e00 &fenetre) {
    if (position < debut_du_texte_) return lire_en_tete(position, tampon, capacite, fenetre);
    if (mesuree_ && fin_connue_ >= 0 && e_lire_des_segments(position, tampon, capacite, fenetre)) return fenetre.longueur > 0;
    demarrer();
    if (!fil_.joinable()) return lire_sur_ce_fil(position, tampon, capacite, fenetre);
    return lire_du_fil(position, tampon, capacite, fenetre);
}

int64_t t_source_compressee::l_sur_disque(int64_t position) const {
    if (position < debut_du_texte_) return position;
    if (position >= fenetre_debut_.position && position <= fenetre_fin_.position &&
        fenetre_fin_.position > fenetre_debut_.position) {
        return fenetre_debut_.disque + (position - fenetre_debut_.position) *
                                           (fenetre_fin_.disque - fenetre_debut_.disque) /
                                           (fenetre_fin_.position - fenetre_debut_.position);
    }
    return t_fenetres_compressees::repere_avant(reperes_, position).disque;
}

void t_source_compressee::refuser(const t_produit &produit) {
    erreur_traitement(e_, "fichier ARC/INFO compressé illisible, ligne %lld : %s",
                      static_cast<long long>(produit.ligne), t_decodeur_compresse::texte_de_la_faute(produit.faute));
}

int64_t t_source_compressee::l_taille_decodee() {
    // Windows as large as the reader's: each one a hand-over between threads.
    constexpr int64_t FENETRE = 1 << 20;
    std::vector<char> tampon(static_cast<size_t>(FENETRE));
    t_fenetre_e00 fenetre;
    int64_t position = prefixe_;
    while (lire(position, position, tampon.data(), FENETRE, fenetre)) position = fenetre.suivante;
    mesuree_ = true;
    return taille_prefixe_;
}
