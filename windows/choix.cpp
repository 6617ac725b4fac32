// The conversion choices of the Windows program (see choix.h).
#include "choix.h"

#include <windows.h>

#include <cstring>

#include "../core/conduite/ligne_de_commande.h"
#include "identifiants.h"

// Moves the user's conversion choices between three forms: a t_options record, a list of console
// arguments, and values in the registry. This table is the shared part: building the arguments,
// loading and saving each walk its rows, reaching the flag through its member pointer, so a new
// row is picked up by the three loops. At start the saved record is meant to be passed to the
// command line reader, which returns it unchanged unless the line named an option.
const t_option_longue_du_menu OPTIONS_LONGUES_DU_MENU[] = {
    {CM_PROJECTION, &t_options::e_option_projection, "--projection", "Projection"},
    {CM_DOUBLE, &t_options::e_option_double, "--double", "Double"},
    {CM_COMPRESSE, &t_options::e_option_compresse, "--compresse", "Compresse"},
    {CM_SANS_TABLE, &t_options::e_option_sans_table, "--sans-table", "SansTable"},
};
// Counted here, where the bounds of the array are known; the header declares it without a size, so
// other files cannot compute this.
const int NB_OPTIONS_LONGUES_DU_MENU = sizeof OPTIONS_LONGUES_DU_MENU / sizeof OPTIONS_LONGUES_DU_MENU[0];

namespace {

const char *const CLE = "Software\\Kerdan\\Kerdan Windows";
// The saved values besides the long options': the conversion (0 by the
// file's type, 1 closed arcs, 2 lines) and the reduction (0 or 1).
const char *const VALEUR_CONVERSION = "Conversion";
const char *const VALEUR_REDUCTION = "Reduction";
// The position in this array is the number stored in the registry, so reordering it would change
// the meaning of values already saved. A fourth entry would also need the maximum of 2 in
// choix_enregistres and the loop bound of 3 in enregistrer_choix raised.
const int CONVERSIONS[] = {OPTION_AUCUNE, OPTION_ARCS_FERMES, OPTION_LIGNES};

// A DWORD value of the key, when it is one and not above its maximum.
bool e_valeur_lue(HKEY cle, const char *nom, DWORD maximum, DWORD &valeur) {
    DWORD type = 0, lu = 0, taille = sizeof lu;
    if (RegQueryValueExA(cle, nom, nullptr, &type, reinterpret_cast<BYTE *>(&lu), &taille) != ERROR_SUCCESS) {
        return false;
    }
    // A shorter value of another type can still be read successfully, hence the checks on type and
    // size. valeur is written only after they pass, so a refused value leaves the caller's
    // variable as it was.
    if (type != REG_DWORD || taille != sizeof lu || lu > maximum) return false;
    valeur = lu;
    return true;
}

void ecrire_valeur(HKEY cle, const char *nom, DWORD valeur) {
    RegSetValueExA(cle, nom, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&valeur), sizeof valeur);
}

// A name the console would read as its help or version request, not as a
// file, when it stands alone: the same file through the current folder.
std::string nom_de_fichier(const char *argument) {
    for (const char *mot : {"--help", "-h", "--version"}) {
        // For example "-h" becomes ".\-h", which names the same file but no longer equals the
        // option word.
        if (std::strcmp(argument, mot) == 0) return std::string(".\\") + argument;
    }
    return argument;
}

}  // namespace

std::vector<std::string> arguments_du_choix(const t_options &choix, bool e_analyse_seule) {
    std::vector<std::string> arguments;
    std::string code;
    if (e_analyse_seule) {
        code = "?";
    } else {
        // The letter of the conversion comes first and "r" is appended to it: lines with reduction
        // give "lr", reduction alone gives "r". With no letter at all, no code is pushed.
        if (choix.i_option == OPTION_ARCS_FERMES) code = "a";
        if (choix.i_option == OPTION_LIGNES) code = "l";
        if (choix.i_option_2 == OPTION_REDUCTION) code += "r";
    }
    if (!code.empty()) arguments.push_back(code);
    for (int i = 0; i < NB_OPTIONS_LONGUES_DU_MENU; ++i) {
        if (choix.*OPTIONS_LONGUES_DU_MENU[i].champ) arguments.push_back(OPTIONS_LONGUES_DU_MENU[i].argument);
    }
    return arguments;
}

t_options choix_enregistres() {
    t_options choix;
    HKEY cle;
    // On a first run the key does not exist, and the default record is returned.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CLE, 0, KEY_QUERY_VALUE, &cle) != ERROR_SUCCESS) return choix;
    DWORD valeur = 0;
    // The maximum of 2 also keeps the index inside CONVERSIONS: a stored 2 selects OPTION_LIGNES,
    // while a stored 3 is refused and the default stays.
    if (e_valeur_lue(cle, VALEUR_CONVERSION, 2, valeur)) choix.i_option = CONVERSIONS[valeur];
    if (e_valeur_lue(cle, VALEUR_REDUCTION, 1, valeur)) {
        choix.i_option_2 = valeur != 0 ? OPTION_REDUCTION : OPTION_AUCUNE;
    }
    for (int i = 0; i < NB_OPTIONS_LONGUES_DU_MENU; ++i) {
        const t_option_longue_du_menu &option = OPTIONS_LONGUES_DU_MENU[i];
        if (e_valeur_lue(cle, option.valeur, 1, valeur)) choix.*option.champ = valeur != 0;
    }
    RegCloseKey(cle);
    return choix;
}

void enregistrer_choix(const t_options &choix) {
    HKEY cle;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, CLE, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &cle, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    // An i_option found nowhere in CONVERSIONS, such as OPTION_INFORMATION, is saved as 0, the
    // choice by file type.
    DWORD conversion = 0;
    for (DWORD i = 0; i < 3; ++i) {
        if (CONVERSIONS[i] == choix.i_option) conversion = i;
    }
    ecrire_valeur(cle, VALEUR_CONVERSION, conversion);
    ecrire_valeur(cle, VALEUR_REDUCTION, choix.i_option_2 == OPTION_REDUCTION ? 1 : 0);
    for (int i = 0; i < NB_OPTIONS_LONGUES_DU_MENU; ++i) {
        const t_option_longue_du_menu &option = OPTIONS_LONGUES_DU_MENU[i];
        ecrire_valeur(cle, option.valeur, choix.*option.champ ? 1 : 0);
    }
    RegCloseKey(cle);
}

t_depart lire_ligne_de_commande(int argc, char **argv, const t_options &enregistres) {
    t_depart depart;
    t_options lus;
    std::string codes;
    for (int i = 1; i < argc; ++i) {
        // The order of the tests matters: an argument counts as a file only after both option
        // readers have refused it. Both fill the same record, so long options and a code add up.
        if (e_option_longue_lue(lus, argv[i])) {
            depart.e_choix_donnes = true;
        } else if (e_code_d_option_lu(lus, argv[i])) {
            depart.e_choix_donnes = true;
            // The separator carries the quotes that the message needs: "a" then "l" gives a" et
            // "l, which the outer quotes of the message complete. Its quote character is also what
            // reveals below that a second code was given.
            if (!codes.empty()) codes += "\" et \"";
            codes += argv[i];
        } else {
            depart.fichiers.push_back(nom_de_fichier(argv[i]));
        }
    }
    if (codes.find('"') != std::string::npos) {
        depart.erreur = "une seule option à la fois sur la ligne de commande : \"" + codes + "\".";
    }
    // One option on the line sets aside the whole saved record; the two are not merged.
    if (!depart.e_choix_donnes) {
        depart.choix = enregistres;
        return depart;
    }
    // "?" asks for the analysis alone, not for a conversion choice.
    depart.choix = lus;
    // The request for analysis moves from i_option into its own flag, which arguments_du_choix
    // takes as a separate parameter to produce "?" again.
    depart.e_analyse_seule = lus.i_option == OPTION_INFORMATION;
    if (depart.e_analyse_seule) depart.choix.i_option = OPTION_AUCUNE;
    return depart;
}
