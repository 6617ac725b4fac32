// The window of the MID rows written into the file (see ombre_mid.h).
#include <cstring>

#include "ecriture/ombre_mid.h"
#include "support/arret.h"
#include "support/fichiers.h"

namespace {

// Bytes de to a of the window into the file, which stands at de; each line
// end the window holds (CR LF, the only LF in it) as a "\n". When the
// file's current page has room for them all, they go there as they stand
// (the same bytes, by one copy).
void ecrire_plage(t_contexte &e, t_ombre &o, int64_t de, int64_t a) {
    const char *p = o.a(de);
    const char *fin = o.a(a);
    auto n = static_cast<size_t>(fin - p);
    char *page = n > 0 ? o.flux->place(n) : nullptr;
    if (page != nullptr) {
        verifier_arret(e);
        std::memcpy(page, p, n);
        o.flux->ecrits(n);
        return;
    }
    while (p < fin) {
        const auto *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(fin - p)));
        if (lf == nullptr) {
            FPRINTF_OCTETS(e, o.flux, p, static_cast<size_t>(fin - p));
            return;
        }
        FPRINTF_OCTETS(e, o.flux, p, static_cast<size_t>(lf > p ? lf - 1 - p : 0));
        FPRINTF_CARACTERE(e, o.flux, '\n');
        p = lf + 1;
    }
}

}  // namespace

void t_ombre::poser_au_bord(const char *source, size_t n, bool fin_de_ligne) {
    int64_t fin = ici + static_cast<int64_t>(n);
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

void envoyer(t_contexte &e, t_ombre &o) {
    if (o.passage) {
        ecrire_plage(e, o, o.debut, o.bord);
        if (o.ligne_bord) {
            FPRINTF_CARACTERE(e, o.flux, '\n');
        } else {
            FPRINTF_OCTETS(e, o.flux, &o.octet_bord, 1);
        }
        FSEEK(e, o.flux, o.bord);
        ecrire_plage(e, o, o.bord, o.change);
    } else {
        ecrire_plage(e, o, o.debut, o.change);
    }
    if (o.change != o.ici) FSEEK(e, o.flux, o.ici);
    if (o.haut > o.ici) std::memmove(o.octets.data(), o.a(o.ici), static_cast<size_t>(o.haut - o.ici));
    o.debut = o.change = o.ici;
    o.passage = false;
    o.recadrer();
}
