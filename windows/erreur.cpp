// TErreur and TMemoire (see erreur.h).
#include "erreur.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../core/support/pages_de_code.h"

// Converts text between UTF-8 and the ANSI code pages, shows the error boxes, and creates memory
// contexts and bitmaps. Messages are composed in UTF-8, often in the texte buffer of a TErreur,
// and pass through ansi just before MessageBoxA. A processing error returns to its caller; a
// system error or a failed creation ends the process. TMemoire owns a TErreur and reports its own
// failures through it.
std::string ansi(const char *utf8) { return convertir_depuis_utf8(utf8, t_page_de_code::CP1252); }

std::string utf8_depuis_ansi(const char *texte_ansi) {
    // A length of -1 makes the system count the terminating zero, so n and m include it and the
    // final resize removes it. Under code page 1252, "é.e00" gives n = 6 and m = 7, then a string
    // of 6 bytes. If a size cannot be obtained, the input comes back unconverted.
    int n = MultiByteToWideChar(CP_ACP, 0, texte_ansi, -1, nullptr, 0);
    if (n <= 0) return texte_ansi;
    std::wstring large(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, texte_ansi, -1, &large[0], n);
    int m = WideCharToMultiByte(CP_UTF8, 0, large.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (m <= 0) return texte_ansi;
    std::string utf8(static_cast<size_t>(m), '\0');
    WideCharToMultiByte(CP_UTF8, 0, large.c_str(), -1, &utf8[0], m, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(m - 1));
    return utf8;
}

void creation_erreur_impossible(const char *texte_fixe) {
    MessageBoxA(nullptr, ansi(texte_fixe).c_str(), ansi("Pas assez de mémoire").c_str(), STYLE_ERREUR_SYSTEME);
    // std::exit does not unwind the stack, so destructors of the callers' local objects do not
    // run.
    std::exit(1);
}

void TErreur::Erreur_traitement(const char *texte_a_montrer) {
    MessageBoxA(nullptr, ansi(texte_a_montrer).c_str(), ansi("Erreur de traitement").c_str(),
                STYLE_ERREUR_TRAITEMENT);
}

void TErreur::Erreur_systeme(const char *texte_a_montrer) {
    MessageBoxA(nullptr, ansi(texte_a_montrer).c_str(), ansi("Erreur système").c_str(), STYLE_ERREUR_SYSTEME);
    std::exit(1);
}

// Meant for the result of new (std::nothrow): a plain new throws instead of giving null, and this
// test would not see the failure.
void TErreur::Verifier_creation(const void *cree, const char *nom, const char *lieu) {
    if (cree != nullptr) return;
    std::snprintf(texte, sizeof texte, "new ( %s ), dans %s", nom, lieu);
    MessageBoxA(nullptr, ansi(texte).c_str(), ansi("Pas assez de mémoire").c_str(), STYLE_ERREUR_SYSTEME);
    std::exit(1);
}

TMemoire::TMemoire() : erreur(new (std::nothrow) TErreur) {
    if (erreur == nullptr) creation_erreur_impossible("new ( TErreur ), dans TMemoire::TMemoire().");
}

TMemoire::~TMemoire() { delete erreur; }

// The result needs no null test, since Erreur_systeme does not return. A new memory context holds
// a one-pixel monochrome bitmap, so the caller selects its own bitmap before drawing.
HDC TMemoire::Contexte_compatible() {
    HDC contexte = CreateCompatibleDC(nullptr);
    if (contexte == nullptr) {
        std::snprintf(erreur->texte, sizeof erreur->texte, "%s", "CreateCompatibleDC() impossible.");
        erreur->Erreur_systeme(erreur->texte);
    }
    return contexte;
}

HBITMAP TMemoire::Bitmap_compatible(HDC contexte, int largeur, int hauteur) {
    HBITMAP bitmap = CreateCompatibleBitmap(contexte, largeur, hauteur);
    if (bitmap == nullptr) {
        // The product as the 32-bit signed number that the report gives.
        long pixels = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(largeur) *
                                                             static_cast<uint32_t>(hauteur)));
        // The product was taken on unsigned values because signed overflow is undefined: 50000 *
        // 50000 is shown as -1794967296.
        std::snprintf(erreur->texte, sizeof erreur->texte, "Il faudrait %d * %d = %ld pixels.\n%s", largeur,
                      hauteur, pixels, "CreateCompatibleBitmap() impossible.");
        erreur->Erreur_traitement(erreur->texte);
    }
    return bitmap;
}
