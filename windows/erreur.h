// Error boxes of the Windows classes and the drawing resources they hand out.
#pragma once

#include <windows.h>

#include <string>

// The texts of the sources are UTF-8; the system shows code page 1252.
std::string ansi(const char *utf8);
// A name in the ANSI code page (the file dialog's, a dropped file's) in
// UTF-8, as the core takes every name.
std::string utf8_depuis_ansi(const char *texte_ansi);

// Box styles: task-modal, one OK button, one icon.
constexpr UINT STYLE_ERREUR_TRAITEMENT = 0x2030;  // exclamation
constexpr UINT STYLE_ERREUR_SYSTEME = 0x2010;     // stop

// A box of the failed-creation kind with a fixed text, then the end of the
// program with status 1 (for the classes that could not create their TErreur).
[[noreturn]] void creation_erreur_impossible(const char *texte_fixe);

class TErreur {
public:
    // Where a report is composed before it is shown: 245 characters.
    char texte[246];

    // A processing error: the box, then the caller goes on.
    void Erreur_traitement(const char *texte_a_montrer);
    // A system error: the box, then the program ends with status 1.
    [[noreturn]] void Erreur_systeme(const char *texte_a_montrer);
    // When nothing was created: "new ( nom ), dans lieu" under
    // "Pas assez de mémoire", then the program ends with status 1.
    void Verifier_creation(const void *cree, const char *nom, const char *lieu);
};

class TMemoire {
public:
    TMemoire();
    ~TMemoire();
    TMemoire(const TMemoire &) = delete;
    TMemoire &operator=(const TMemoire &) = delete;

    // A memory device context compatible with the screen; the caller deletes it.
    HDC Contexte_compatible();
    // A bitmap compatible with the context; the caller deletes it. Null (after
    // a processing-error box) when the system refuses.
    HBITMAP Bitmap_compatible(HDC contexte, int largeur, int hauteur);

private:
    TErreur *erreur;  // owned
};
