// The command line of the console program: whether a conversion runs, the
// option codes, and the fixed texts shown outside the conversion proper
// (usage, the long options that --help adds, information, the version line, the two complaints, the birthday
// greeting and farewell). The fixed texts are checked against alteration.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "kerdan_version.h"
#include "conduite/ligne_de_commande.h"
#include "ecriture/fichiers_travail.h"
#include "support/ecran.h"
#include "support/messages.h"
#include "support/plateforme.h"
#include "support/sortie.h"
#include "support/textes.h"

// Steps of this piece only, defined below.
static void test_du_deuxieme_parametre(t_contexte &e, t_options &o, bool &reponse, char **argv);
static void parametres_corrects(t_options &o, bool &reponse, const char *argument);
static void montre_usage(t_contexte &e);
static void montre_informations(t_contexte &e);

namespace {

// The rows are counted by hand elsewhere: a row added or removed here must be matched in
// TEXTES_FIXES and in the 15 of montre_usage, or it is neither summed nor shown.
constexpr const char *USAGE[] = {
    "Usage :\n",
    "KERDAN ?               : informations sur KERDAN.",
    "KERDAN nomfich[.E00]   : conversion du fichier au format ARC/INFO :",
    "                         nomfich.E00 (non compressé) en fichiers au",
    "                         format MAPINFO : nomfich.MIF et nomfich.MID.",
    "KERDAN nomfich[.E00] ? : information sur le type du fichier ARC/INFO.",
    "KERDAN nomfich[.E00] a : force un fichier de polygones (ou de lignes et",
    "                         polygones) à être converti en fichier d'arcs",
    "                         fermés.",
    "KERDAN nomfich[.E00] l : force un fichier de lignes et polygones à être",
    "                         converti en fichier de lignes.",
    "KERDAN nomfich[.E00] r : réduit à 1 point les polygones contenant plus de",
    "                         4092 points et les lignes en contenant plus de 8126",
    "                         car MAPINFO 2.0 ne peut les afficher. Cette option",
    "                         peut être combinée avec l'option \"a\" ou \"l\".",
};

// What --help and -h add after the usage: the long options.
constexpr const char *OPTIONS_LONGUES[] = {
    "",
    "Options longues, placées n'importe où parmi les paramètres (avec \"?\",",
    "l'analyse dit aussi ce qu'elles feraient) :",
    "--projection           : écrit dans nomfich.MIF la projection de la section",
    "                         PRJ (GEOGRAPHIC, UTM, TRANSVERSE, LAMBERT, ALBERS) ;",
    "                         sinon, la ligne habituelle et une remarque.",
    "--double               : convertit aussi les fichiers exportés en double",
    "                         précision (ARC 3, LAB 3, PAL 3...) ; les",
    "                         coordonnées sont recopiées telles quelles.",
    "--compresse            : lit aussi les fichiers exportés compressés",
    "                         (EXP 1, compression partielle ou complète).",
    "--sans-table           : convertit aussi les couvertures de lignes sans",
    "                         \".AAT\" et de points sans \".PAT\" : une seule",
    "                         colonne, le numéro de chaque arc ou point.",
    "KERDAN --help          : ce mode d'emploi (aussi KERDAN -h).",
    "KERDAN --version       : version du programme.",
};
// Taken from the array itself, so that the display and the sum both follow when a row is added.
constexpr int NB_OPTIONS_LONGUES = sizeof OPTIONS_LONGUES / sizeof OPTIONS_LONGUES[0];

// As for USAGE, the number of rows is repeated by hand, in TEXTES_FIXES and in the 14 of
// montre_informations.
constexpr const char *INFORMATIONS[] = {
    "Nom         : Kerdan Dos",
    "Auteur      : l'équipe du projet Kerdan",
    "Version     : 1.01",
    "Date        : Mai 1995",
    "Description : Programme de conversion de fichiers au format ARC/INFO",
    "              en fichiers au format MAPINFO :",
    "              nomfich.E00 (non compressé) -> nomfich.MIF + nomfich.MID",
    "",
    "              ",
    "                                Projet Kerdan",
    "                             Contact : voir le fichier README",
    "                                 du projet, rubrique Contact",
    "                               Logiciel libre de conversion",
    "                                    SIG",
};

// The answer to --version: the program's name and the package's version.
constexpr const char *VERSION = "kerdan " KERDAN_VERSION "\n";

// Six characters in the layout of a ctime line, month then day on two columns; e_date_anniversaire
// compares exactly that many.
constexpr const char *DATE_ANNIVERSAIRE = "Feb 25";
constexpr const char *SALUT[] = {
    "Aujourd'hui, c'est mon anniversaire ...\n",
    "... alors je fais ce que je veux !\n",
    "( le stagiaire fou a encore frappé )\n",
};
constexpr const char *ADIEU = "\nA l'année prochaine.\n";

// 32-bit FNV-1a, with h carrying the sum from one text to the next, so the order of the texts
// counts. The multiplication wraps modulo 2^32, which is defined for unsigned values. The cast
// gives the accented bytes the same value whether char is signed or not.
constexpr uint32_t fnv(uint32_t h, std::string_view texte) {
    for (char c : texte) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Every fixed text, in one list, read through a volatile view so that the
// sum is made over the bytes the program really holds.
constexpr const char *TEXTES_FIXES[] = {
    USAGE[0], USAGE[1], USAGE[2], USAGE[3], USAGE[4], USAGE[5], USAGE[6], USAGE[7],
    USAGE[8], USAGE[9], USAGE[10], USAGE[11], USAGE[12], USAGE[13], USAGE[14],
    INFORMATIONS[0], INFORMATIONS[1], INFORMATIONS[2], INFORMATIONS[3], INFORMATIONS[4],
    INFORMATIONS[5], INFORMATIONS[6], INFORMATIONS[7], INFORMATIONS[8], INFORMATIONS[9],
    INFORMATIONS[10], INFORMATIONS[11], INFORMATIONS[12], INFORMATIONS[13],
    VERSION, DATE_ANNIVERSAIRE, SALUT[0], SALUT[1], SALUT[2], ADIEU,
};

// The sum the fixed texts had when the program was built.
constexpr uint32_t somme_attendue() {
    // The start value and the order of the lists below must stay the same as in
    // verifie_textes_fixes, or the two sums differ on every run.
    uint32_t h = 2166136261u;
    for (const char *t : TEXTES_FIXES) h = fnv(h, t);
    for (const char *t : OPTIONS_LONGUES) h = fnv(h, t);
    for (const char *t : TEXTES_TETE_ARCS) h = fnv(h, t);
    return fnv(h, TEXTE_TETE_INDEX);
}

}  // namespace

// Makes the sum of somme_attendue again at run time, list by list in the same order, and stops at
// one error for all the texts: a difference does not tell which text changed.
void verifie_textes_fixes(t_contexte &e) {
    const char *const volatile *liste = TEXTES_FIXES;
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < sizeof TEXTES_FIXES / sizeof TEXTES_FIXES[0]; ++i) h = fnv(h, liste[i]);
    const char *const volatile *options = OPTIONS_LONGUES;
    for (int i = 0; i < NB_OPTIONS_LONGUES; ++i) h = fnv(h, options[i]);
    const char *const volatile *tetes = TEXTES_TETE_ARCS;
    // Two entries are named here, while somme_attendue goes through the whole array: an entry
    // added to TEXTES_TETE_ARCS needs its own line here.
    h = fnv(h, tetes[0]);
    h = fnv(h, tetes[1]);
    const char *volatile index = TEXTE_TETE_INDEX;
    h = fnv(h, index);
    // constexpr forces this sum to be made during compilation, so it needs no update by hand when
    // a text is edited.
    constexpr uint32_t SOMME = somme_attendue();
    if (h != SOMME) erreur_traitement(e, "les textes du programme ont été altérés");
}

// Takes the long options (--projection, --double, --compresse, --sans-table)
// out of the arguments, wherever they stand,
// and records them; the other arguments keep their order in argv, whose
// count is answered.
static int i_sans_options_longues(t_options &o, int argc, char **argv) {
    // The next free place in argv. It never passes i, so the arguments are moved down in place
    // without overwriting one that is still to be read.
    int gardes = 0;
    for (int i = 0; i < argc; ++i) {
        // argv[0] is kept unread, whatever the program is called. "KERDAN --double carte a"
        // becomes "KERDAN carte a", and the count goes from 4 to 3.
        if (i == 0 || !e_option_longue_lue(o, argv[i])) argv[gardes++] = argv[i];
    }
    // Keeps the list ended by a null pointer after it has become shorter.
    if (gardes < argc) argv[gardes] = nullptr;
    return gardes;
}

// Answers whether a conversion is to run, and shows the fixed texts when it is not. The long
// options are taken out first, so the cases below count only what is left: "KERDAN --double" alone
// shows the usage, as if nothing had been typed. reponse becomes true only through
// parametres_corrects, reached with a file name alone or with a file name and a known option code.
bool e_teste_usage(t_contexte &e, t_options &o, int argc, char **argv) {
    argc = i_sans_options_longues(o, argc, argv);
    bool reponse = false;
    if (argc == 1) {
        montre_usage(e);
    } else if (argc == 2) {
        if (std::strcmp(argv[1], "?") == 0) {
            montre_informations(e);
        } else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            montre_usage(e);
            afficher_tableau_de_lignes(e, OPTIONS_LONGUES, NB_OPTIONS_LONGUES);
        } else if (std::strcmp(argv[1], "--version") == 0) {
            FPRINTF_STDOUT(e, VERSION);
        } else {
            // With a single argument the option codes in o are left as the caller set them.
            parametres_corrects(o, reponse, argv[1]);
        }
    } else if (argc == 3) {
        test_du_deuxieme_parametre(e, o, reponse, argv);
    } else {
        FPRINTF_STDOUT(e, "Trop de paramètres !\n");
        montre_usage(e);
        sortie_propre(e);  // nothing converted: a script must see it
    }
    return reponse;
}

// The comparison is exact, capitals included. Options only switch on, so repeating one changes
// nothing. --help and --version are not known here and therefore stay in argv for e_teste_usage.
bool e_option_longue_lue(t_options &o, const char *argument) {
    if (std::strcmp(argument, "--projection") == 0) {
        o.e_option_projection = true;
    } else if (std::strcmp(argument, "--double") == 0) {
        o.e_option_double = true;
    } else if (std::strcmp(argument, "--compresse") == 0) {
        o.e_option_compresse = true;
    } else if (std::strcmp(argument, "--sans-table") == 0) {
        o.e_option_sans_table = true;
    } else {
        return false;
    }
    return true;
}

// Sets both option fields together on a match and leaves o untouched otherwise. The argument is
// put in capitals in a copy, so "ar" and "AR" both give OPTION_ARCS_FERMES with OPTION_REDUCTION.
bool e_code_d_option_lu(t_options &o, const char *argument) {
    struct t_code {
        const char *texte;
        int option, option_2;
    };
    // i_option says how the file is treated and i_option_2 whether large objects are reduced,
    // which is why R combines with A or L. Each pair is listed in both orders; A with L is not a
    // code.
    static const t_code CODES[] = {
        {"?", OPTION_INFORMATION, OPTION_AUCUNE}, {"A", OPTION_ARCS_FERMES, OPTION_AUCUNE},
        {"L", OPTION_LIGNES, OPTION_AUCUNE},      {"R", OPTION_AUCUNE, OPTION_REDUCTION},
        {"AR", OPTION_ARCS_FERMES, OPTION_REDUCTION}, {"RA", OPTION_ARCS_FERMES, OPTION_REDUCTION},
        {"LR", OPTION_LIGNES, OPTION_REDUCTION},      {"RL", OPTION_LIGNES, OPTION_REDUCTION},
    };
    // Every code has at most two letters: a longer text is none of them.
    char majuscules[4] = {};
    // Makes the strcpy below fit: at most 3 characters and the final zero. A text of 3 characters
    // gets through but matches no code.
    if (std::strlen(argument) >= sizeof majuscules) return false;
    std::strcpy(majuscules, argument);
    mise_en_majuscules(majuscules, static_cast<int64_t>(std::strlen(majuscules)));
    for (const t_code &code : CODES) {
        if (std::strcmp(majuscules, code.texte) == 0) {
            o.i_option = code.option;
            o.i_option_2 = code.option_2;
            return true;
        }
    }
    return false;
}

// Both codes are reset first, so an unknown option leaves none set. argv[2] is changed in place
// and must be writable. On the unknown path reponse is not touched and stays false, as
// e_teste_usage set it.
static void test_du_deuxieme_parametre(t_contexte &e, t_options &o, bool &reponse, char **argv) {
    o.i_option = OPTION_AUCUNE;
    o.i_option_2 = OPTION_AUCUNE;
    // The complaint below shows the argument in capitals.
    mise_en_majuscules(argv[2], static_cast<int64_t>(std::strlen(argv[2])));
    if (e_code_d_option_lu(o, argv[2])) {
        parametres_corrects(o, reponse, argv[1]);
        return;
    }
    FPRINTF_STDOUT(e, "\"");
    FPRINTF_STDOUT(e, argv[2]);
    FPRINTF_STDOUT(e, "\" paramètre inconnu\n");
    sortie_propre(e);  // nothing converted: a script must see it
}

// The one place that accepts a conversion: it records the file name as typed, extension or not,
// without checking that the file exists.
static void parametres_corrects(t_options &o, bool &reponse, const char *argument) {
    reponse = true;
    o.t_ptr_argv_1 = argument;
    size_t n = std::strlen(argument);
    // The length is in bytes. The ceiling keeps the conversion from size_t to int in range.
    o.i_longueur_argv_1 = n > 1000000 ? 1000000 : static_cast<int>(n);
}

static void montre_usage(t_contexte &e) { afficher_tableau_de_lignes(e, USAGE, 15); }

static void montre_informations(t_contexte &e) { afficher_tableau_de_lignes(e, INFORMATIONS, 14); }

// Expects a line laid out like ctime's, "Sat Feb 25 09:05:00 1995": the month starts at offset 4
// and the six characters from there hold month and day. Both sides are put in capitals, so case
// does not matter.
bool e_date_anniversaire(const char *date_du_jour) {
    char ligne[32];
    // strncpy adds no final zero when the source fills the space, hence the line after it. A
    // longer date is cut at 31 characters, well past the ten that are compared.
    std::strncpy(ligne, date_du_jour, sizeof ligne - 1);
    ligne[sizeof ligne - 1] = '\0';
    char date[8];
    std::strncpy(date, DATE_ANNIVERSAIRE, sizeof date - 1);
    date[sizeof date - 1] = '\0';
    mise_en_majuscules(date, 6);
    mise_en_majuscules(ligne, static_cast<int64_t>(std::strlen(ligne)));
    // Ten is the offset 4 plus the six characters compared; a shorter line is refused before it is
    // looked at.
    return std::strlen(ligne) >= 10 && std::strncmp(ligne + 4, date, 6) == 0;
}

void teste_anniversaire_debut(t_contexte &e) {
    // Cleared before any early return, so that teste_anniversaire_fin says goodbye only after a
    // greeting was given.
    e.e_anniversaire = false;
    if (!e.sortie->e_anniversaire_permis()) return;
    static const char *const JOURS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const MOIS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The day is taken in UTC, so near midnight it can differ from the user's local date.
    std::time_t maintenant = static_cast<std::time_t>(l_secondes_depuis_1970());
    std::tm *utc = std::gmtime(&maintenant);
    if (utc == nullptr) return;
    char ligne[64];
    // Built by hand from English names, so the comparison does not depend on the locale. %3d puts
    // the blank before the day and pads a single digit, which keeps the day on its two columns.
    std::snprintf(ligne, sizeof ligne, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", JOURS[utc->tm_wday % 7],
                  MOIS[utc->tm_mon % 12], utc->tm_mday, utc->tm_hour, utc->tm_min, utc->tm_sec,
                  1900 + utc->tm_year);
    if (!e_date_anniversaire(ligne)) return;
    e.e_anniversaire = true;
    for (const char *salut : SALUT) {
        FPRINTF_STDOUT(e, salut);
        // Pushes the text out before the wait; otherwise the display could still hold it during
        // the pause. Three texts of 3 seconds each delay the start by about 9 seconds.
        e.sortie->vider();
        e.sortie->pause(3);
    }
    FPRINTF_STDOUT(e, "\n");
}

// Relies on the flag left by teste_anniversaire_debut and does not look at the date again, so a
// run that passes midnight still ends as it began.
void teste_anniversaire_fin(t_contexte &e) {
    if (e.e_anniversaire) FPRINTF_STDOUT(e, ADIEU);
}
