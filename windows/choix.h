// The conversion choices of the Windows program: what its Options menu
// shows, in the core's option record, turned into the console's arguments
// for each run (so that the core reads them as it reads a command line),
// kept per user in the registry, and read from the program's own command
// line by the core's reading.
#pragma once

#include <string>
#include <vector>

#include "../core/support/etat.h"

// The choices are the core's own option record, t_options, filled by the
// core's reading of one argument; its name of the input stays unset here
// (each run's command line gives it).

// The long options of the menu, in its order: the item, the flag, the
// console's spelling and the name of the saved value.
struct t_option_longue_du_menu {
    int identifiant;  // the menu item (kerdwin.rc)
    bool t_options::*champ;
    const char *argument;
    const char *valeur;
};
extern const t_option_longue_du_menu OPTIONS_LONGUES_DU_MENU[];
extern const int NB_OPTIONS_LONGUES_DU_MENU;

// The arguments after the input's name that ask the console for these
// choices: the option code ("a", "l", "r", "ar", "lr"; "?" for the analysis
// alone, which takes no letter), then the long options. None for the
// default choice.
std::vector<std::string> arguments_du_choix(const t_options &choix, bool e_analyse_seule);

// The choices saved for this user (HKEY_CURRENT_USER\Software\Kerdan\Kerdan
// Windows): each value missing, of another type or out of its range stays at
// its default. Never reports anything.
t_options choix_enregistres();
// Saves every choice for this user; a failure is silent (the choices then
// hold for this session only).
void enregistrer_choix(const t_options &choix);

// What the program's command line asks for: the files to convert at start,
// in their order; the choices of the run (those given, or the saved ones);
// whether the files are only analysed ("?"). erreur is not empty when the
// line cannot be read for sure (more than one option code).
struct t_depart {
    std::vector<std::string> fichiers;
    t_options choix;
    bool e_analyse_seule = false;
    bool e_choix_donnes = false;  // the line named an option: the saved choices do not apply
    std::string erreur;
};
// Reads the arguments (argv[0] the program) as the console reads them: the
// long options and one option code anywhere, every other argument a file.
t_depart lire_ligne_de_commande(int argc, char **argv, const t_options &enregistres);
