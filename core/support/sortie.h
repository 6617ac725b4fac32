// What a conversion shows and asks goes through this interface: the console
// program (terminal or pipe), the Windows program (lines on the window,
// message boxes) and the test recorder each implement it. The core never asks
// which program it runs in; each implementation holds the difference.
//
// Texts reach the interface as UTF-8; each implementation writes them in its
// own code page.
#pragma once

#include <cstdint>

enum class t_genre { REMARQUE, AVERTISSEMENT, ERREUR_SYSTEME, ERREUR_TRAITEMENT };

// The two rows of counts under the caption of the MIF phase: the objects
// written, then the open polygons or closed arcs found.
enum class t_rang_de_compte { OBJETS, OUVERTS };

class t_sortie {
public:
    virtual ~t_sortie() = default;

    // Plain text on the standard output, unchanged. Answers false when the
    // write failed (the caller reports it).
    virtual bool texte(const char *texte) = 0;
    // A framed message of one of the four kinds; the frame is given with it
    // (the console's "\nRemarque : %s\n" already filled in) next to the bare
    // text, for the forms that frame it otherwise.
    virtual bool message(t_genre genre, const char *cadre_rempli, const char *texte) = 0;

    // Opens a phase: its caption, in the console's text (its line ends
    // included) and in the window's. The running value and the counts of
    // the phase then go where this output keeps them; decalage is the
    // columns by which a long base name pushes the caption's colon, and the
    // value with it, to the right (0 for a caption of the usual width).
    virtual bool legende(const char *console, const char *fenetre, int decalage) = 0;
    // The running percentage of the open phase: shown when it differs from
    // the value the phase shows already, or whatever it shows when toujours.
    virtual bool pourcentage(int valeur, bool toujours) = 0;
    // A count of the MIF phase on its row under the caption, behind its
    // legend: the objects row writes the legend with the first object
    // (valeur 1), the row of open objects the first time it is shown.
    virtual bool compte(t_rang_de_compte rang, const char *legende, int64_t valeur) = 0;
    // A line of the analysis report (a type word, a conversion choice),
    // without its line end.
    virtual bool ligne_de_rapport(const char *texte) = 0;
    // The end of a phase that the window closes with its "100 %" line.
    virtual void fin_de_phase() = 0;

    // Whether the end-of-run reports of the MIF phase, and the blanks that
    // follow the analysis value, are shown at all.
    virtual bool e_etat_affiche() const = 0;
    // Whether a user at the console can stop the run: the run then takes
    // the stop handler.
    virtual bool e_arret_possible() const = 0;

    // The overwrite question: answers true for yes. At the end of the input
    // the answer is no. Forms that never ask answer yes at once.
    virtual bool question(const char *texte) = 0;
    // The birthday greeting is shown only by forms that talk on a console.
    virtual bool e_anniversaire_permis() const = 0;
    // Pause between the greeting lines.
    virtual void pause(int secondes) = 0;
    // The columns that a name takes on the display (its characters).
    virtual int i_colonnes(const char *texte) const = 0;
    // Writes out what is still held back (a pipe keeps the rows that a
    // running value may still change).
    virtual void vider() = 0;
};
