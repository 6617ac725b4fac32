// The console display (see sortie_console.h).
#include "sortie_console.h"

#include <cstdio>
#include <cstring>

#include <thread>

#include "support/entiers.h"

namespace {

// A byte that is not part of a UTF-8 character (a file name's own bytes)
// travels as a cell of its own, 0xDC00 + the byte, and goes out unchanged.
constexpr char32_t OCTET_BRUT = 0xDC00;

std::u32string decoder(const char *texte) {
    std::u32string resultat;
    const auto *p = reinterpret_cast<const unsigned char *>(texte);
    while (*p) {
        unsigned char octet = *p;
        char32_t c = octet;
        int suite = 0;
        if (octet >= 0xF8 || (octet >= 0x80 && octet < 0xC0)) {
            suite = -1;
        } else if (octet >= 0xF0) {
            c &= 0x07;
            suite = 3;
        } else if (octet >= 0xE0) {
            c &= 0x0F;
            suite = 2;
        } else if (octet >= 0xC0) {
            c &= 0x1F;
            suite = 1;
        }
        const unsigned char *q = p + 1;
        int k = 0;
        for (; k < suite && (*q & 0xC0) == 0x80; ++k, ++q) c = (c << 6) | (*q & 0x3F);
        if (suite < 0 || k < suite) {
            resultat += OCTET_BRUT | octet;
            ++p;
            continue;
        }
        p = q;
        resultat += c;
    }
    return resultat;
}

std::string encoder(const std::u32string &texte) {
    std::string r;
    for (char32_t c : texte) {
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else if (c >= (OCTET_BRUT | 0x80) && c <= (OCTET_BRUT | 0xFF)) {
            r += static_cast<char>(c & 0xFF);
        } else if (c < 0x800) {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            r += static_cast<char>(0xE0 | (c >> 12));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            r += static_cast<char>(0xF0 | (c >> 18));
            r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

constexpr long LIGNES_GARDEES = 64;  // no running value goes further up

}  // namespace

t_sortie_console::t_sortie_console(t_terminal *terminal, t_page_de_code page)
    : terminal_(terminal), page_(page), curseur_mobile_(terminal->e_curseur_mobile()),
      largeur_(terminal->i_largeur()), lignes_(1) {}

t_sortie_console::~t_sortie_console() { vider(); }

// What poser does for each character of an ASCII text without a line end:
// on one row at once when the text does not reach past its width.
void t_sortie_console::poser_ascii(const char *texte) {
    size_t n = std::strlen(texte);
    if (n == 0 || (largeur_ > 0 && colonne_ + static_cast<int>(n) - 1 > largeur_)) {
        for (const char *p = texte; *p != '\0'; ++p) poser(static_cast<unsigned char>(*p));
        return;
    }
    while (ligne_ - premiere_ >= static_cast<long>(lignes_.size())) lignes_.emplace_back();
    std::u32string &rang = lignes_[static_cast<size_t>(ligne_ - premiere_)];
    size_t fin = static_cast<size_t>(colonne_ - 1) + n;
    if (rang.size() < fin) rang.resize(fin, U' ');
    for (size_t k = 0; k < n; ++k) rang[static_cast<size_t>(colonne_ - 1) + k] = static_cast<unsigned char>(texte[k]);
    colonne_ += static_cast<int>(n);
}

void t_sortie_console::poser(char32_t c) {
    if (c == '\n') {
        ++ligne_;
        colonne_ = 1;
    } else {
        if (largeur_ > 0 && colonne_ > largeur_) {
            ++ligne_;
            colonne_ = 1;
        }
        while (ligne_ - premiere_ >= static_cast<long>(lignes_.size())) lignes_.emplace_back();
        std::u32string &rang = lignes_[static_cast<size_t>(ligne_ - premiere_)];
        if (static_cast<int>(rang.size()) < colonne_) rang.resize(static_cast<size_t>(colonne_), U' ');
        rang[static_cast<size_t>(colonne_ - 1)] = c;
        ++colonne_;
    }
    while (ligne_ - premiere_ >= static_cast<long>(lignes_.size())) lignes_.emplace_back();
}

// The last row that holds written text.
long t_sortie_console::l_derniere_ligne_ecrite() const {
    long derniere = premiere_ + static_cast<long>(lignes_.size()) - 1;
    while (derniere >= premiere_ && lignes_[static_cast<size_t>(derniere - premiere_)].empty()) --derniere;
    return derniere;
}

// Whether the text is ASCII without a line end: a running value, put in
// place character by character as it stands, in every code page.
static bool e_ascii_sans_fin(const char *texte) {
    for (const char *p = texte; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80 || *p == '\n') return false;
    }
    return true;
}

bool t_sortie_console::texte(const char *texte) {
    if (defaut_) return false;
    if (e_ascii_sans_fin(texte)) {  // what the steps below do with such a text, without decoding it
        poser_ascii(texte);
        if (curseur_mobile_) en_attente_ += texte;
        garder_peu_de_lignes();
        if (curseur_mobile_) return envoyer(false) && !defaut_;
        return !defaut_;
    }
    // Text goes on line by line. A line end met while the cursor stands
    // above rows already written (a running value was put in place higher
    // up) goes on below the last of them, so that nothing shown is
    // written over.
    const char *debut = texte;
    for (;;) {
        const char *fin = std::strchr(debut, '\n');
        std::string morceau(debut, fin ? static_cast<size_t>(fin - debut) : std::strlen(debut));
        for (char32_t c : decoder(morceau.c_str())) poser(c);
        if (curseur_mobile_) en_attente_ += convertir_depuis_utf8(morceau.c_str(), page_);
        if (fin == nullptr) break;
        long saut = l_derniere_ligne_ecrite() - ligne_;
        poser('\n');
        if (curseur_mobile_) en_attente_ += "\n";
        if (saut > 0) {
            ligne_ += saut;
            while (ligne_ - premiere_ >= static_cast<long>(lignes_.size())) lignes_.emplace_back();
            if (curseur_mobile_) {
                std::string sequence;
                if (terminal_->e_deplacement_en_texte(static_cast<int>(saut), 1, sequence)) {
                    en_attente_ += sequence;
                } else if (!envoyer(true) || !terminal_->deplacer(static_cast<int>(saut), 1)) {
                    defaut_ = true;
                }
            }
        }
        debut = fin + 1;
    }
    garder_peu_de_lignes();
    if (curseur_mobile_) return envoyer(false) && !defaut_;
    return !defaut_;
}

bool t_sortie_console::message(t_genre, const char *cadre_rempli, const char *) { return texte(cadre_rempli); }

bool t_sortie_console::legende(const char *console, const char *, int decalage) {
    bool bon = texte(console);
    // The caption ends with its line ends: the value stands on the row above
    // them, in column 42 (two blanks after the colon of column 39).
    size_t longueur = std::strlen(console);
    long fins = 0;
    while (fins < static_cast<long>(longueur) && console[longueur - 1 - static_cast<size_t>(fins)] == '\n') ++fins;
    ligne_valeur_ = ligne_ - fins;
    colonne_valeur_ = colonne_ + 41 + decalage;
    valeur_montree_ = -1;
    legende_ouverts_ecrite_ = false;
    return bon;
}

bool t_sortie_console::pourcentage(int valeur, bool toujours) {
    if (valeur == valeur_montree_ && !toujours) return true;
    aller_a(colonne_valeur_, static_cast<int>(ligne_valeur_));
    char t[16];
    std::snprintf(t, sizeof t, "%3d %%", valeur);
    if (!texte(t)) return false;
    valeur_montree_ = valeur;
    return true;
}

// The objects on the row under the caption, the open ones on the next; the
// legend from column 4, its colon in column 39, the count from column 41.
bool t_sortie_console::compte(t_rang_de_compte rang, const char *legende, int64_t valeur) {
    bool objets = rang == t_rang_de_compte::OBJETS;
    int ligne = static_cast<int>(ligne_valeur_ + (objets ? 1 : 2));
    if (objets ? valeur == 1 : !legende_ouverts_ecrite_) {
        aller_a(4, ligne);
        if (!texte(legende)) return false;
        aller_a(39, ligne);
        if (!texte(":")) return false;
        if (!objets) legende_ouverts_ecrite_ = true;
    }
    char t[32];
    *formater_entier(t, valeur, 4, false) = '\0';  // as "%4lld"
    if (e_compte_en_place(ligne, t)) return true;
    aller_a(41, ligne);
    return texte(t);
}

// On a pipe, the count's digits put in its row, as aller_a(41, ligne) and
// texte would put them, when that row is kept and nothing else is due (no
// width to wrap at, no row to write out): every object of a phase but the
// first. false, nothing done, otherwise.
bool t_sortie_console::e_compte_en_place(int ligne, const char *chiffres) {
    long rang_vu = ligne - premiere_;
    if (curseur_mobile_ || defaut_ || largeur_ > 0 || chiffres[0] == '\0' || rang_vu < 0 || rang_vu > LIGNES_GARDEES ||
        rang_vu >= static_cast<long>(lignes_.size())) {
        return false;
    }
    ligne_ = ligne;
    colonne_ = 41;
    poser_ascii(chiffres);
    return true;
}

bool t_sortie_console::ligne_de_rapport(const char *t) { return texte(t) && texte("\n"); }

bool t_sortie_console::aller_a(int colonne, int ligne) {
    if (colonne < 1) colonne = 1;
    if (ligne < premiere_) ligne = static_cast<int>(premiere_);
    long ecart = ligne - ligne_;
    ligne_ = ligne;
    colonne_ = colonne;
    while (ligne_ - premiere_ >= static_cast<long>(lignes_.size())) lignes_.emplace_back();
    if (!curseur_mobile_) return true;
    std::string sequence;
    if (terminal_->e_deplacement_en_texte(static_cast<int>(ecart), colonne, sequence)) {
        en_attente_ += sequence;
        return envoyer(false);
    }
    if (!envoyer(true)) return false;
    return terminal_->deplacer(static_cast<int>(ecart), colonne);
}

bool t_sortie_console::envoyer(bool tout) {
    if (en_attente_.empty()) return true;
    auto maintenant = std::chrono::steady_clock::now();
    // Many short writes (a count after every object) are sent together.
    if (!tout && en_attente_.size() < 4096 && maintenant - dernier_envoi_ < std::chrono::milliseconds(40)) return true;
    dernier_envoi_ = maintenant;
    bool bon = terminal_->ecrire(en_attente_);
    en_attente_.clear();
    if (!bon) defaut_ = true;
    return bon;
}

// The pipe form writes out the rows that lie too far above the cursor to be
// changed again, so the memory kept stays small.
// The first row as text, from what is not yet written out; the row is
// dropped unless it is kept (the cursor's own row).
std::string t_sortie_console::rang_avant(bool garder) {
    std::u32string &rang = lignes_.front();
    std::u32string reste = deja_ecrit_ < rang.size() ? rang.substr(deja_ecrit_) : std::u32string();
    if (garder) {
        deja_ecrit_ = rang.size();
    } else {
        lignes_.pop_front();
        ++premiere_;
        deja_ecrit_ = 0;
    }
    return convertir_depuis_utf8(encoder(reste).c_str(), page_);
}

void t_sortie_console::garder_peu_de_lignes() {
    std::string sortie;
    while (ligne_ - premiere_ > LIGNES_GARDEES && lignes_.size() > 1) {
        std::string rang = rang_avant(false);
        if (!curseur_mobile_) sortie += rang + "\n";
    }
    if (!sortie.empty() && !terminal_->ecrire(sortie)) defaut_ = true;
}

void t_sortie_console::vider() {
    if (curseur_mobile_) {
        envoyer(true);
        return;
    }
    // Every row up to the cursor's; the cursor's own row when it holds text.
    std::string sortie;
    while (premiere_ < ligne_ && !lignes_.empty()) sortie += rang_avant(false) + "\n";
    if (lignes_.empty()) lignes_.emplace_back();
    // What is already out of the cursor's row stays out; the row goes on.
    sortie += rang_avant(true);
    if (!sortie.empty() && !terminal_->ecrire(sortie)) defaut_ = true;
}

bool t_sortie_console::question(const char *t) {
    if (!texte(t)) return false;
    vider();
    for (;;) {
        int touche = terminal_->lire_touche();
        if (touche == -2) return false;  // the stop: the caller takes the exit
        if (touche == 'o' || touche == 'O') {
            texte("oui\n");
            return true;
        }
        // Not from a keyboard (a pipe, a file, a loop's list), one byte is
        // the whole answer: anything but o or O is no.
        if (touche == 'n' || touche == 'N' || touche == -1 || !terminal_->e_clavier()) {
            texte("non\n");
            return false;
        }
    }
}

void t_sortie_console::terminer() {
    // A value put in place higher up leaves the cursor above rows already
    // written (a warning shown during the analysis): the output ends below
    // the last of them, so that nothing written is hidden by what follows.
    long derniere = premiere_ + static_cast<long>(lignes_.size()) - 1;
    while (derniere > ligne_ && lignes_[static_cast<size_t>(derniere - premiere_)].empty()) --derniere;
    if (derniere >= ligne_ && !lignes_.empty()) {
        int fin = static_cast<int>(lignes_[static_cast<size_t>(derniere - premiere_)].size());
        if (derniere > ligne_ || fin >= colonne_) aller_a(fin + 1, static_cast<int>(derniere));
    }
    if (colonne_ != 1) texte("\n");
    vider();
}

void t_sortie_console::pause(int secondes) { std::this_thread::sleep_for(std::chrono::seconds(secondes)); }

// The core's texts, names included, are UTF-8 whatever the code page they
// are shown in: a character takes one column.
int t_sortie_console::i_colonnes(const char *t) const {
    return i_nb_caracteres_utf8(t, std::char_traits<char>::length(t));
}
