// The MID file: one row of attribute values per MIF object, from the records
// of the attribute table in their fixed-width layout (lines of 80). A record
// is read a line piece at a time (the wrap at column 80 undone as it is
// read), in place in the input's page where the line lies whole in it, then
// each used item is cut from it at its width, where it stands when the line
// holds it whole: blanks trimmed, dates rewritten day/month/year, values
// holding a comma or a double quote enclosed in double quotes.
//
// The file gets what it always got, byte for byte and at the same moments:
// a value was once written as its characters came, then moved back over
// where it was trimmed or rewritten, so a value may leave bytes past the end
// of its row (until a later row covers them or the last row cuts the file),
// and a fault in the middle of a value leaves the characters read so far.
// Those bytes are kept here (t_ombre) and the file is written a row at a
// time, and at once wherever a write reaches a new page of the file, so that
// a full disk is found at the same value and named by the same byte. The
// usual rewritings (a date of eight digits, a text put between double
// quotes) are put together at once as that writing left them; the others go
// through the character-at-a-time steps (t_valeur).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "ecriture/lignes_mid.h"
#include "lecture/lecture_e00.h"
#include "support/arret.h"
#include "support/ecran.h"
#include "support/fichiers.h"
#include "support/textes.h"
#include "support/messages.h"
#include "support/sortie.h"

// Steps of this piece only, defined below.
static void preliminaires_du_fichier_mid(t_session &e, const t_couverture &cv);
static void affiche_pourcent_conver_mid(t_session &e, const t_couverture &cv, int64_t r);
static void montre_probleme_virgule_guil(t_session &e);

namespace {

constexpr int LARGEUR_LIGNE = 80;
constexpr int LARGEUR_MAX = 4096;          // the widest item the analysis lets through
constexpr int64_t FENETRE = 64 * 1024;     // bytes of rows held before they are written
constexpr unsigned char TYPE_DATE = 1;
constexpr unsigned char TYPE_CARACTERES = 2;

// One value of a MID row as it was once written into the file, for the
// values that are rewritten (dates, values enclosed in quotes, values with
// a NUL) and for a value cut by a fault: what stands from the value's start
// (texte: taille bytes, ici the writing position) and, in order, the bytes
// that first reached each place past the start. Both are one until a move
// back rewrites the value (retoucher); the bytes first written are then
// kept apart.
struct t_valeur {
    std::vector<char> texte;
    std::vector<char> premiers;
    size_t taille = 0;
    size_t ici = 0;
    bool retouche = false;

    // A value of at most `largeur` characters read (each may be doubled)
    // finds room without growing.
    void commencer(int largeur) {
        size_t place = 2 * static_cast<size_t>(largeur > 0 ? largeur : 0) + 32;
        if (texte.size() < place) texte.resize(place);
        taille = ici = 0;
        retouche = false;
    }
    void ecrire(char c) {
        if (c == '\0') return;  // an empty text: nothing is written
        if (ici == taille) {
            if (taille == texte.size()) grandir();
            if (retouche) premiers[taille] = c;
            ++taille;
        }
        texte[ici++] = c;
    }
    void ecrire(const char *t) {
        for (; *t != '\0'; ++t) ecrire(*t);
    }
    void grandir() {
        texte.resize(2 * texte.size() + 32);
        if (retouche) premiers.resize(texte.size());
    }
    // Before a move back: the bytes written so far are kept as first written.
    void retoucher() {
        if (retouche) return;
        if (premiers.size() < texte.size()) premiers.resize(texte.size());
        std::memcpy(premiers.data(), texte.data(), taille);
        retouche = true;
    }
    const char *octets_premiers() const { return retouche ? premiers.data() : texte.data(); }
    // The n characters of an item as they were written one by one: from the
    // first that is not a blank, a double quote doubled, a NUL as nothing.
    // Answers where the value ends without its closing blanks; special is
    // set by a comma or a double quote.
    size_t remplir(const char *brut, int n, bool &special) {
        size_t fin = 0;
        bool non_blanc = false;
        for (int k = 0; k < n; ++k) {
            char c = brut[k];
            if (c != ' ') {
                non_blanc = true;
                if (c == ',' || c == '"') special = true;
            }
            if (non_blanc) {
                ecrire(c);
                if (c == '"') ecrire('"');
            }
            if (c != ' ') fin = ici;
        }
        return fin;
    }
};

// What the writing of an item needs of its n characters at c: where the
// first that is not a blank stands (n when all are), where the last one
// ends, whether one is a comma or a double quote (special), whether one is
// a NUL. Sixteen at a time where the processor has the instructions and the
// bytes that may be read from c (lisibles) allow it.
struct t_forme {
    int debut;
    int fin;
    bool special;
    bool nul;
};

t_forme forme_de(const char *c, int n, size_t lisibles) {
    t_forme f{n, 0, false, false};
#if defined(__SSE2__) && defined(__GNUC__)
    if (static_cast<size_t>(n + 15) / 16 * 16 <= lisibles) {
        const __m128i blanc = _mm_set1_epi8(' ');
        const __m128i virgule = _mm_set1_epi8(',');
        const __m128i guillemet = _mm_set1_epi8('"');
        const __m128i nul = _mm_setzero_si128();
        for (int b = 0; b < n; b += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + b));
            unsigned garde = n - b >= 16 ? 0xFFFFu : (1u << (n - b)) - 1u;
            unsigned texte = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanc))) & garde;
            __m128i speciaux = _mm_or_si128(_mm_cmpeq_epi8(v, virgule), _mm_cmpeq_epi8(v, guillemet));
            if (texte != 0) {
                if (f.debut == n) f.debut = b + __builtin_ctz(texte);
                f.fin = b + 32 - __builtin_clz(texte);
            }
            f.special = f.special || (static_cast<unsigned>(_mm_movemask_epi8(speciaux)) & garde) != 0;
            f.nul = f.nul || (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul))) & garde) != 0;
        }
        return f;
    }
#else
    (void)lisibles;
#endif
    for (int k = 0; k < n; ++k) {
        char x = c[k];
        if (x == ' ') continue;
        if (f.debut == n) f.debut = k;
        f.fin = k + 1;
        f.special = f.special || x == ',' || x == '"';
        f.nul = f.nul || x == '\0';
    }
    return f;
}

// n bytes that do not overlap, the short ones of the values by fixed copies.
void copier_court(char *destination, const char *source, size_t n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(destination, source, 8);
        std::memcpy(destination + n - 8, source + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(destination, source, 4);
        std::memcpy(destination + n - 4, source + n - 4, 4);
    } else if (n < 4) {
        for (size_t k = 0; k < n; ++k) destination[k] = source[k];
    } else if (n <= 32) {
        std::memcpy(destination, source, 16);
        std::memcpy(destination + n - 16, source + n - 16, 16);
    } else {
        copier_octets(destination, source, n);
    }
}

// A date (yyyymmdd) rewritten day/month/year, its parts that read as zero
// left blank; nothing at all when every part is zero.
void cas_particulier_de_la_date(t_valeur &v) {
    v.retoucher();
    v.ecrire("        ");
    char parties[3][8];
    const int longueurs[3] = {4, 2, 2};
    bool vide = true;
    size_t p0 = 0;
    for (int p = 0; p < 3; ++p) {
        std::memcpy(parties[p], v.texte.data() + p0, static_cast<size_t>(longueurs[p]));
        parties[p][longueurs[p]] = '\0';
        p0 += static_cast<size_t>(longueurs[p]);
        bool lu = false;
        if (lire_entier(parties[p], 0, longueurs[p], lu) == 0) {
            std::memset(parties[p], ' ', static_cast<size_t>(longueurs[p]));
        } else {
            vide = false;
        }
    }
    v.ici = 0;
    if (!vide) {
        char date[16];
        std::memcpy(date, parties[2], 2);
        date[2] = '/';
        std::memcpy(date + 3, parties[1], 2);
        date[5] = '/';
        std::memcpy(date + 6, parties[0], 4);
        date[10] = '\0';
        v.ecrire(date);
    }
}

// A value holding a comma or a double quote: enclosed in double quotes, by
// the same shifts one place to the right that were once made in the file.
void cas_particuliers_champ_car(t_session &e, t_valeur &v) {
    ++e.l_nb_virgules_ou_guillemets;
    v.retoucher();
    v.ecrire(" \"");
    size_t p = v.ici;
    size_t longueur = p - 2;
    for (size_t i = 0; i < longueur; ++i) {
        v.ici -= 3;
        char c = v.texte[v.ici++];
        v.ecrire(c);
    }
    v.ici -= 2;
    v.ecrire('"');
    v.ici = p;
}

// The MID file from the start of the row being made (debut, where the file
// stands) to the furthest byte the run wrote (haut): the rows made since the
// last writing, then what longer values first put past them. Values go in at
// ici; change ends what differs from the file. The first byte of the run to
// reach a page edge of the file is noted (where the write that brought it
// started, and whether it was a line end), for the file to get it first.
struct t_ombre {
    std::vector<char> octets;
    int64_t debut = 0;
    int64_t ici = 0;
    int64_t haut = 0;
    int64_t change = 0;
    bool passage = false;
    int64_t bord = 0;
    char octet_bord = 0;
    bool ligne_bord = false;
    int64_t sans_bord = 0;  // up to here the window has room and no page edge is reached

    char *a(int64_t position) { return octets.data() + (position - debut); }
    static int64_t bord_de_page(int64_t position) { return (position + t_flux::PAGE - 1) / t_flux::PAGE * t_flux::PAGE; }
    void recadrer() { sans_bord = std::min(bord_de_page(haut), debut + static_cast<int64_t>(octets.size())); }
    // n bytes at ici, which does not move.
    void poser(const char *source, size_t n, bool fin_de_ligne) {
        int64_t fin = ici + static_cast<int64_t>(n);
        if (fin <= sans_bord) {
            copier_court(a(ici), source, n);
            if (fin > haut) haut = fin;
            if (fin > change) change = fin;
            return;
        }
        auto besoin = static_cast<size_t>(fin - debut);
        if (octets.size() < besoin) octets.resize(std::max(besoin, 2 * octets.size()));
        if (fin > haut) {
            int64_t neuf = std::max(ici, haut);
            int64_t bord_page = bord_de_page(neuf);
            if (bord_page < fin) {
                passage = true;
                ligne_bord = fin_de_ligne;
                bord = fin_de_ligne ? ici : bord_page;
                octet_bord = source[bord_page - ici];
            }
            haut = fin;
        }
        copier_court(a(ici), source, n);
        if (fin > change) change = fin;
        recadrer();
    }
};

// Bytes de to a of the window into the file, which stands at de; each line
// end the window holds (CR LF, the only LF in it) as a "\n". When the
// file's current page has room for them all, they go there as they stand
// (the same bytes, by one copy).
void ecrire_plage(t_session &e, t_ombre &o, int64_t de, int64_t a) {
    const char *p = o.a(de);
    const char *fin = o.a(a);
    auto n = static_cast<size_t>(fin - p);
    char *page = n > 0 ? e.mid_info.s_flux->place(n) : nullptr;
    if (page != nullptr) {
        verifier_arret(e);
        std::memcpy(page, p, n);
        e.mid_info.s_flux->ecrits(n);
        return;
    }
    while (p < fin) {
        const auto *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(fin - p)));
        if (lf == nullptr) {
            FPRINTF_OCTETS(e, e.mid_info.s_flux, p, static_cast<size_t>(fin - p));
            return;
        }
        FPRINTF_OCTETS(e, e.mid_info.s_flux, p, static_cast<size_t>(lf > p ? lf - 1 - p : 0));
        FPRINTF_CARACTERE(e, e.mid_info.s_flux, '\n');
        p = lf + 1;
    }
}

// What the window changed goes into the file (the byte that reached a page
// edge first, by the write that once brought it, so that a failure is found
// and named there); the file is left at ici, the window starts there.
void envoyer(t_session &e, t_ombre &o) {
    if (o.passage) {
        ecrire_plage(e, o, o.debut, o.bord);
        if (o.ligne_bord) {
            FPRINTF_CARACTERE(e, e.mid_info.s_flux, '\n');
        } else {
            FPRINTF_OCTETS(e, e.mid_info.s_flux, &o.octet_bord, 1);
        }
        FSEEK(e, e.mid_info.s_flux, o.bord);
        ecrire_plage(e, o, o.bord, o.change);
    } else {
        ecrire_plage(e, o, o.debut, o.change);
    }
    if (o.change != o.ici) FSEEK(e, e.mid_info.s_flux, o.ici);
    if (o.haut > o.ici) std::memmove(o.octets.data(), o.a(o.ici), static_cast<size_t>(o.haut - o.ici));
    o.debut = o.change = o.ici;
    o.passage = false;
    o.recadrer();
}

// After a value or a separator: the window is written when a page edge was
// reached, or when it holds many rows' worth.
void envoyer_s_il_faut(t_session &e, t_ombre &o) {
    if (o.passage || o.change - o.debut > FENETRE) envoyer(e, o);
}

// The state of the MID phase, reused from record to record: the window, the
// characters of the item being read, the value being rewritten, a piece of
// line; where the record's reading stands.
struct t_mid {
    t_ombre ombre;
    std::vector<char> brut;
    t_valeur valeur;
    char morceau[LARGEUR_LIGNE + 4] = {};
    bool ecrire = false;
    int item = 0;    // the item being read
    int lus = 0;     // its characters read
    int colonne = 0;  // column of the layout the next character belongs to
    bool lire = true;  // false once the line ended early: blanks stand for the rest
};

// A date of eight digits: what the writing of its characters and their
// rewriting (cas_particulier_de_la_date) put at the value's place, at once:
// the digits and eight blanks first, then day/month/year over them (its
// parts of zeros blank), nothing when all are zeros.
bool poser_une_date_de_chiffres(t_mid &m, const char *brut, int largeur) {
    if (largeur != 8) return false;
    for (int k = 0; k < 8; ++k) {
        if (brut[k] < '0' || brut[k] > '9') return false;
    }
    char premiers[16];
    std::memcpy(premiers, brut, 8);
    std::memset(premiers + 8, ' ', 8);
    m.ombre.poser(premiers, sizeof premiers, false);
    auto zeros = [brut](int de, int n) { return std::memcmp(brut + de, "0000", static_cast<size_t>(n)) == 0; };
    bool annee = zeros(0, 4), mois = zeros(4, 2), jour = zeros(6, 2);
    if (annee && mois && jour) return true;
    char date[10];
    std::memcpy(date, jour ? "  " : brut + 6, 2);
    date[2] = '/';
    std::memcpy(date + 3, mois ? "  " : brut + 4, 2);
    date[5] = '/';
    std::memcpy(date + 6, annee ? "    " : brut, 4);
    m.ombre.poser(date, sizeof date, false);
    m.ombre.ici += 10;
    return true;
}

// A text value holding a comma or a double quote and no NUL (f its form):
// what the writing of its characters one at a time, each double quote
// doubled, and the shifts that enclosed it in double quotes
// (cas_particuliers_champ_car) put at the value's place, at once. The text
// E from its first character to its last that is not a blank was written,
// then its closing blanks; a blank and a double quote after E, where they
// lay past what was written; then "E".
void poser_entre_guillemets(t_session &e, t_mid &m, const char *brut, int largeur, const t_forme &f) {
    ++e.l_nb_virgules_ou_guillemets;
    // Room for both: each is at most twice the value and two more.
    std::vector<char> &place = m.valeur.texte;
    if (place.size() < 4 * static_cast<size_t>(largeur) + 8) place.resize(4 * static_cast<size_t>(largeur) + 8);
    char *premiers = place.data();
    size_t k = 0;
    for (int i = f.debut; i < f.fin; ++i) {
        premiers[k++] = brut[i];
        if (brut[i] == '"') premiers[k++] = '"';
    }
    size_t texte = k;
    int blancs = largeur - f.fin;
    premiers[k++] = ' ';
    if (blancs >= 2) {
        std::memset(premiers + k, ' ', static_cast<size_t>(blancs - 1));
        k += static_cast<size_t>(blancs - 1);
    } else {
        premiers[k++] = '"';
    }
    m.ombre.poser(premiers, k, false);
    char *entre = premiers + k;
    entre[0] = '"';
    std::memcpy(entre + 1, premiers, texte);
    entre[texte + 1] = '"';
    m.ombre.poser(entre, texte + 2, false);
    m.ombre.ici += static_cast<int64_t>(texte + 2);
}

// A value (its characters at brut, from which lisibles bytes may be read)
// as it was written, and where it stood once trimmed or rewritten.
void poser_la_valeur(t_session &e, t_mid &m, const char *brut, size_t lisibles, unsigned char type, int largeur) {
    t_forme f = forme_de(brut, largeur, lisibles);
    if (type == TYPE_DATE && poser_une_date_de_chiffres(m, brut, largeur)) return;
    if (type == TYPE_CARACTERES && f.special && !f.nul) {
        poser_entre_guillemets(e, m, brut, largeur, f);
        return;
    }
    if (type != TYPE_DATE && !f.special && !f.nul) {
        if (f.debut == largeur) return;  // a blank value: nothing
        int fin = type == TYPE_CARACTERES ? f.fin : largeur;
        m.ombre.poser(brut + f.debut, static_cast<size_t>(largeur - f.debut), false);
        m.ombre.ici += fin - f.debut;
        return;
    }
    t_valeur &v = m.valeur;
    v.commencer(largeur);
    bool special = false;
    size_t fin = v.remplir(brut, largeur, special);
    if (type == TYPE_DATE) cas_particulier_de_la_date(v);
    if (type == TYPE_CARACTERES) v.ici = fin;
    if (special) cas_particuliers_champ_car(e, v);
    m.ombre.poser(v.octets_premiers(), v.taille, false);
    m.ombre.poser(v.texte.data(), v.ici, false);
    m.ombre.ici += static_cast<int64_t>(v.ici);
}

void poser_un_separateur(t_session &e, t_ombre &o) {
    o.poser(",", 1, false);
    o.ici += 1;
    envoyer_s_il_faut(e, o);
}

// The item being read is done with, its characters at brut: when the
// record is written, its value with its separator.
void finir_l_item(t_session &e, const t_couverture &cv, t_mid &m, const char *brut, size_t lisibles) {
    if (m.ecrire) {
        poser_la_valeur(e, m, brut, lisibles, cv.b_attribut_arc_info[m.item], cv.i_longueur_attribut_arc_info[m.item]);
        envoyer_s_il_faut(e, m.ombre);
        if (m.item + 1 < cv.i_nb_attributs_utilises) poser_un_separateur(e, m.ombre);
    }
    ++m.item;
    m.lus = 0;
}

// The items read whole are done with, up to the one being read.
void passer_les_items_lus(t_session &e, const t_couverture &cv, t_mid &m) {
    while (m.item < cv.i_nb_attributs_utilises && m.lus == cv.i_longueur_attribut_arc_info[m.item]) {
        finir_l_item(e, cv, m, m.brut.data(), m.brut.size());
    }
}

// A fault at a line end or at the end of the file while an item was read:
// when the record is written, what that value had written so far goes into
// the file first; then the fault is told.
void faute_dans_l_item(t_session &e, t_mid &m, bool fin_de_fichier) {
    if (m.ecrire) {
        t_valeur &v = m.valeur;
        v.commencer(m.lus);
        bool special = false;
        v.remplir(m.brut.data(), m.lus, special);
        m.ombre.poser(v.texte.data(), v.taille, false);
        envoyer(e, m.ombre);
    }
    if (fin_de_fichier) erreur_traitement(e, "fin de fichier atteinte");
    teste_longueur_de_ligne(e);
}

// n characters of the record, from c (nullptr: blanks; lisibles bytes may be
// read from it), to the items; an item that lies whole among them is taken
// where it stands.
void donner_aux_items(t_session &e, const t_couverture &cv, t_mid &m, const char *c, int n, size_t lisibles) {
    while (n > 0) {
        passer_les_items_lus(e, cv, m);
        int largeur = cv.i_longueur_attribut_arc_info[m.item];
        int prendre = std::min(n, largeur - m.lus);
        if (c != nullptr && m.lus == 0 && prendre == largeur) {
            finir_l_item(e, cv, m, c, lisibles);
            c += prendre;
            lisibles -= static_cast<size_t>(prendre);
            n -= prendre;
            continue;
        }
        if (c != nullptr) {
            std::memcpy(m.brut.data() + m.lus, c, static_cast<size_t>(prendre));
            c += prendre;
            lisibles -= static_cast<size_t>(prendre);
        } else {
            std::memset(m.brut.data() + m.lus, ' ', static_cast<size_t>(prendre));
        }
        m.lus += prendre;
        n -= prendre;
    }
}

// At most n characters of the line (n up to its column 80), fewer when the
// line ends first (its end read: fin_de_ligne) or the file does. Answers
// the characters read; a NUL among them is one of them.
int lire_un_morceau(t_mid &m, t_flux *flux, int n, bool &fin_de_ligne) {
    fin_de_ligne = false;
    char *t = m.morceau;
    // The reader ends what it read with a zero: on a ground of LF, the first
    // LF tells the count, followed by that zero when it is the line's own.
    std::memset(t, '\n', static_cast<size_t>(n) + 3);
    if (!flux->lire_ligne(t, n + 1)) return 0;
    auto j = static_cast<int>(static_cast<const char *>(std::memchr(t, '\n', static_cast<size_t>(n) + 3)) - t);
    if (t[j + 1] == '\0') {
        fin_de_ligne = true;
        return j;
    }
    return j - 1;
}

// The character after column 80 of a line read to its end: its line end
// (anything else is passed over), where the line's length is tested.
void lire_apres_la_colonne_80(t_session &e, t_mid &m) {
    int c = e.s_arc_info->lire_caractere();
    if (c < 0) faute_dans_l_item(e, m, true);
    if (c == '\n' && e.s_arc_info->e_texte_apres_colonne_80()) faute_dans_l_item(e, m, false);
}

// The number of characters before the blanks that end the n at ligne.
size_t l_sans_blancs_finals(const char *ligne, size_t n) {
    while (n > 0 && ligne[n - 1] == ' ') --n;
    return n;
}

// The piece of n columns from the line in place, when the input's page holds
// it with its end (no fault can then arise in it): what the line reader
// would give, the line end taken as soon as only blanks stand before it.
// Answers false, nothing read, otherwise.
bool lire_un_morceau_en_place(t_session &e, const t_couverture &cv, t_mid &m, int n) {
    t_flux::t_vue_e00 vue{};
    if (!e.s_arc_info->voir_ligne_e00(static_cast<size_t>(m.colonne), vue)) return false;
    size_t texte = l_sans_blancs_finals(vue.octets, vue.longueur);
    auto lus = static_cast<int>(std::min(texte, static_cast<size_t>(n)));
    donner_aux_items(e, cv, m, vue.octets, lus, vue.lisibles);
    if (texte > static_cast<size_t>(n)) {
        e.s_arc_info->avancer(static_cast<size_t>(n));  // the next record follows in the line
    } else {
        passer_les_items_lus(e, cv, m);
        e.s_arc_info->prendre_ligne_e00(vue.longueur, vue.fin);
        donner_aux_items(e, cv, m, nullptr, n - lus, 0);
        m.lire = false;
    }
    m.colonne += n;
    if (m.colonne == LARGEUR_LIGNE) {
        m.lire = true;
        m.colonne = 0;
    }
    return true;
}

// The record's `reste` characters for its items, a piece of line at a time:
// a line that ends before column 80 gives blanks up to it.
void lire_les_items(t_session &e, const t_couverture &cv, t_mid &m, int64_t reste) {
    while (reste > 0) {
        int n = static_cast<int>(std::min<int64_t>(reste, LARGEUR_LIGNE - m.colonne));
        if (m.lire && lire_un_morceau_en_place(e, cv, m, n)) {
            reste -= n;
            continue;
        }
        int lus = 0;
        if (m.lire) {
            bool fin_de_ligne = false;
            lus = lire_un_morceau(m, e.s_arc_info, n, fin_de_ligne);
            donner_aux_items(e, cv, m, m.morceau, lus, sizeof m.morceau);
            if (fin_de_ligne || lus < n) passer_les_items_lus(e, cv, m);
            if (lus < n && !fin_de_ligne) faute_dans_l_item(e, m, true);
            if (fin_de_ligne && e.s_arc_info->e_texte_apres_colonne_80()) faute_dans_l_item(e, m, false);
            m.lire = !fin_de_ligne;
        }
        donner_aux_items(e, cv, m, nullptr, n - lus, 0);
        m.colonne += n;
        reste -= n;
        if (m.colonne == LARGEUR_LIGNE) {
            if (m.lire) lire_apres_la_colonne_80(e, m);
            m.lire = true;
            m.colonne = 0;
        }
    }
}

// The record's n bookkeeping characters from the line in place, when it
// holds them before its closing blanks (what the reader copies then, into
// t_ligne_lue); false, nothing read, otherwise.
bool lire_les_comptables_en_place(t_session &e, int n) {
    t_flux::t_vue_e00 vue{};
    if (n <= 0 || !e.s_arc_info->voir_ligne_e00(0, vue) || l_sans_blancs_finals(vue.octets, vue.longueur) < static_cast<size_t>(n)) {
        return false;
    }
    verifier_arret(e);
    std::memcpy(e.t_ligne_lue, vue.octets, static_cast<size_t>(n));
    e.t_ligne_lue[n] = '\0';
    e.s_arc_info->avancer(static_cast<size_t>(n));
    return true;
}

// One record: its bookkeeping values passed over, its used items written,
// one empty field for each trailing item, the line end. Answers whether
// the record ends inside a line that nothing has read to its end.
bool ecrire_un_enregistrement(t_session &e, const t_couverture &cv, t_mid &m, bool ecrire, int64_t largeur) {
    int fixes = cv.i_largeur_comptables;  // as their definitions say: 69 and 39 with 4-byte reals
    bool en_place = lire_les_comptables_en_place(e, fixes);
    if (!en_place) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, fixes, e.s_arc_info);
    teste_longueur_de_ligne(e);
    m.ecrire = ecrire;
    m.item = 0;
    m.lus = 0;
    m.colonne = fixes;
    // A line that ended inside the bookkeeping values: the rest is blank.
    m.lire = en_place || std::strchr(e.t_ligne_lue, '\n') == nullptr;
    lire_les_items(e, cv, m, largeur);
    passer_les_items_lus(e, cv, m);
    if (!ecrire) return m.lire && m.colonne != 0;
    static const char virgules[] = ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,";
    for (int reste = cv.i_nb_attributs_reels - std::max(cv.i_nb_attributs_utilises, 0); reste > 0;) {
        int n = reste < 32 ? reste : 32;
        m.ombre.poser(virgules, static_cast<size_t>(n), false);
        m.ombre.ici += n;
        envoyer_s_il_faut(e, m.ombre);
        reste -= n;
    }
    m.ombre.poser("\r\n", 2, true);
    m.ombre.ici += 2;
    envoyer(e, m.ombre);
    return m.lire && m.colonne != 0;
}

// After the last record: the rest of its line, which no record reads, is
// passed over so that its length is tested too.
void finir_la_ligne(t_session &e) {
    int c = 0;
    do c = e.s_arc_info->lire_caractere();
    while (c >= 0 && c != '\n');
    teste_longueur_de_ligne(e);
}

// The characters of a record's used items, each item's width checked
// against what the analysis lets through and the bookkeeping values
// against a line: a table beyond them is refused, not read.
int64_t l_largeur_des_items(t_session &e, const t_couverture &cv, t_mid &m) {
    int fixes = cv.i_largeur_comptables;
    int64_t largeur = 0;
    int plus_large = 0;
    bool bon = fixes >= 0 && fixes < LARGEUR_LIGNE;
    for (int i = 0; i < cv.i_nb_attributs_utilises; ++i) {
        int l = cv.i_longueur_attribut_arc_info[i];
        bon = bon && l >= 0 && l <= LARGEUR_MAX;
        plus_large = std::max(plus_large, l);
        largeur += l;
    }
    if (!bon) {
        const char *table = cv.i_type_voulu_de_fichier == TYPE_LIGNES ? ".AAT" : ".PAT";
        erreur_traitement(e, "l'en-tête de la table \"%s\" est illisible dans le fichier ARC/INFO", table);
    }
    m.brut.resize(static_cast<size_t>(plus_large) + 16);  // the scan of a value reads by sixteen
    return largeur;
}

// The number of rings of the next polygon of the section, as the closed-arc
// conversion wrote them: each run of non-zero arc numbers is one Pline, an
// arc without points neither begins nor ends a ring (the arc index is still
// there to tell).
// A polygon header read by the ring reader: its count of arc entries, the
// header's second line passed over in double precision.
int64_t lire_en_tete_d_anneaux(t_session &e, const t_couverture &cv) {
    int64_t entrees = lire_ligne_et_son_entier(e, e.s_anneaux, TAILLE_LIGNE_LUE);
    if (entrees != -1 && cv.e_polygones_en_double) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, TAILLE_LIGNE_LUE, e.s_anneaux);
    }
    return entrees;
}

int64_t l_anneaux_du_polygone_suivant(t_session &e, const t_couverture &cv, bool &fin_de_section) {
    if (fin_de_section) return 0;
    int64_t entrees = lire_en_tete_d_anneaux(e, cv);
    if (entrees == -1) {
        fin_de_section = true;
        return 0;
    }
    int64_t anneaux = 0;
    bool dans_un_anneau = false;
    for (int64_t i = 0; i < entrees; ++i) {
        lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_anneaux);
        bool arc_lu = false;
        bool non_nul = lire_entier(e.t_ligne_lue, 0, 10, arc_lu) != 0;
        if (non_nul && !dans_un_anneau) ++anneaux;
        dans_un_anneau = non_nul;
    }
    return anneaux;
}

void ouvrir_lecteur_d_anneaux(t_session &e, const t_couverture &cv) {
    e_FOPEN(e, &e.s_anneaux, e.t_fichier_arc_info, "rt", true);
    e.s_anneaux->lignes_e00();
    FSEEK(e, e.s_anneaux, cv.l_pos_debut_table_poly);
    int64_t entrees = lire_en_tete_d_anneaux(e, cv);
    for (int64_t i = 0; i < entrees; ++i) lire_sauf_eol_et_test_eof(e, e.t_ligne_lue, 30, e.s_anneaux);
}

}  // namespace

void creation_du_fichier_mid(t_session &e, const t_couverture &cv) {
    preliminaires_du_fichier_mid(e, cv);
    e.l_nb_virgules_ou_guillemets = 0;
    t_mid m;  // reused from record to record
    int64_t largeur = l_largeur_des_items(e, cv, m);
    m.ombre.debut = m.ombre.ici = m.ombre.haut = m.ombre.change = e.mid_info.s_flux->position();
    bool polygones = cv.i_type_voulu_de_fichier == TYPE_POLYGONES || cv.i_type_voulu_de_fichier == TYPE_ARCS_FERMES;
    bool par_anneau = cv.i_type_voulu_de_fichier == TYPE_ARCS_FERMES;
    if (par_anneau) ouvrir_lecteur_d_anneaux(e, cv);
    bool fin_de_section = false;
    bool ligne_entamee = false;
    for (int64_t r = 0; r < cv.l_nb_labels; ++r) {
        affiche_pourcent_conver_mid(e, cv, r);
        if (r == 0 && polygones) {
            ligne_entamee = ecrire_un_enregistrement(e, cv, m, false, largeur);
        } else if (par_anneau) {
            // One row for each Pline of the polygon, none when it gave none.
            int64_t fois = l_anneaux_du_polygone_suivant(e, cv, fin_de_section);
            int64_t debut = e.s_arc_info->position();
            if (fois == 0) ligne_entamee = ecrire_un_enregistrement(e, cv, m, false, largeur);
            for (int64_t k = 0; k < fois; ++k) {
                if (k > 0) FSEEK(e, e.s_arc_info, debut);
                ligne_entamee = ecrire_un_enregistrement(e, cv, m, true, largeur);
            }
        } else {
            ligne_entamee = ecrire_un_enregistrement(e, cv, m, true, largeur);
        }
    }
    if (ligne_entamee) finir_la_ligne(e);
    FCLOSE(e, &e.s_anneaux);
    // What longer values put past the last row must not stay after it. The
    // rows still held are written first, so that a full disk is told as such.
    FFLUSH(e, e.mid_info.s_flux);
    if (!e.mid_info.s_flux->tronquer()) {
        erreur_systeme(e, "écriture de \"%s\" sur fichier", "");
    }
    e.sortie->fin_de_phase();
    if (e.l_nb_virgules_ou_guillemets > 0) montre_probleme_virgule_guil(e);
}

static void preliminaires_du_fichier_mid(t_session &e, const t_couverture &cv) {
    legende_avec_nom_de_base(e, e.t_nom_de_base, "MID", "\n");
    FSEEK(e, e.s_arc_info, cv.l_pos_debut_donnees_label);
}

static void affiche_pourcent_conver_mid(t_session &e, const t_couverture &cv, int64_t r) {
    POURCENTAGE(e, cv.l_nb_labels > 0 ? static_cast<int>((r + 1) * 100 / cv.l_nb_labels) : 100);
}

static void montre_probleme_virgule_guil(t_session &e) {
    bool un = e.l_nb_virgules_ou_guillemets == 1;
    avertissement(e, "%lld %s%s%s", static_cast<long long>(e.l_nb_virgules_ou_guillemets),
                  un ? "champ de type caractère contient un ou plusieurs\n"
                     : "champs de type caractère contiennent un ou plusieurs\n",
                  "   virgules et guillemets. MAPINFO 2.0 peut avoir des problèmes,\n",
                  un ? "   modifiez-le avec un éditeur de texte si nécessaire"
                     : "   modifiez-les avec un éditeur de texte si nécessaire");
}
