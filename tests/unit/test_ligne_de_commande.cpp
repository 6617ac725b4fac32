// The command line: the option table, a single argument, the birthday. Every expected text is written out here from the rules, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/conduite/espace_travail.h"
#include "../../core/conduite/ligne_de_commande.h"
#include "../../core/conduite/noms_fichiers.h"
#include "../../core/conduite/phases.h"
#include "../../core/ecriture/fichiers_travail.h"
#include "../../core/lecture/lecture_e00.h"
#include "../../core/lecture/type_couverture.h"
#include "../../core/support/arret.h"
#include "../../core/support/ecran.h"
#include "../../core/support/fichiers.h"
#include "../../core/support/memoire.h"
#include "../../core/support/messages.h"
#include "../../core/support/plateforme.h"
#include "../../core/support/textes.h"
#include "../support/banc.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

// Checks how the words after the program name become fields of the run's state, and how the clock
// alters what a run shows. The first tests call the argument readers directly on a fresh bench,
// then compare the option fields, the name pointer and the captured text; a refusal is seen as a
// thrown exit carrying a status. The birthday test gives the date predicate ready-made texts,
// while the last test drives whole conversions of one fixture with the clock set by hand. That
// clock is state shared by the process, so it is put back after each run.
TEST(LigneDeCommande, TableDesOptions) {
    struct {
        const char *parametre;
        bool conversion;
        int option, option_2;
    } cas[] = {
        {"?", true, OPTION_INFORMATION, OPTION_AUCUNE},
        {"a", true, OPTION_ARCS_FERMES, OPTION_AUCUNE},
        {"A", true, OPTION_ARCS_FERMES, OPTION_AUCUNE},
        {"l", true, OPTION_LIGNES, OPTION_AUCUNE},
        {"L", true, OPTION_LIGNES, OPTION_AUCUNE},
        {"r", true, OPTION_AUCUNE, OPTION_REDUCTION},
        {"R", true, OPTION_AUCUNE, OPTION_REDUCTION},
        {"ar", true, OPTION_ARCS_FERMES, OPTION_REDUCTION},
        {"AR", true, OPTION_ARCS_FERMES, OPTION_REDUCTION},
        {"ra", true, OPTION_ARCS_FERMES, OPTION_REDUCTION},
        {"rA", true, OPTION_ARCS_FERMES, OPTION_REDUCTION},
        {"Ra", true, OPTION_ARCS_FERMES, OPTION_REDUCTION},
        {"lr", true, OPTION_LIGNES, OPTION_REDUCTION},
        {"LR", true, OPTION_LIGNES, OPTION_REDUCTION},
        {"rl", true, OPTION_LIGNES, OPTION_REDUCTION},
        {"Rl", true, OPTION_LIGNES, OPTION_REDUCTION},
        {"x", false, OPTION_AUCUNE, OPTION_AUCUNE}, {"aa", false, OPTION_AUCUNE, OPTION_AUCUNE},
        {"rr", false, OPTION_AUCUNE, OPTION_AUCUNE}, {"al", false, OPTION_AUCUNE, OPTION_AUCUNE},
        {"la", false, OPTION_AUCUNE, OPTION_AUCUNE}, {"-a", false, OPTION_AUCUNE, OPTION_AUCUNE},
        {"", false, OPTION_AUCUNE, OPTION_AUCUNE}, {"ar?", false, OPTION_AUCUNE, OPTION_AUCUNE},
        {"??", false, OPTION_AUCUNE, OPTION_AUCUNE}, {"a ", false, OPTION_AUCUNE, OPTION_AUCUNE},
        {"arl", false, OPTION_AUCUNE, OPTION_AUCUNE}, {"é", false, OPTION_AUCUNE, OPTION_AUCUNE},
    };
    for (const auto &c : cas) {
        t_banc b;
        // 99 is a value no row expects, so a field left unwritten shows up. Refused rows expect
        // OPTION_AUCUNE in both fields: the call has to write them before it leaves by the
        // exception.
        b.e.i_option = 99;
        b.e.i_option_2 = 99;
        b.e.t_ptr_argv_1 = nullptr;
        // Strings owned here supply the writable char * that argv needs, and they must outlive the
        // checks below, since t_ptr_argv_1 ends up pointing into nom.
        std::string prog = "kerdan", nom = "ROADS", parametre = c.parametre;
        char *argv[] = {prog.data(), nom.data(), parametre.data(), nullptr};
        // A refused option takes the clean exit, status 1: nothing is converted.
        bool reponse = false;
        // Stays 0 unless the exit is thrown; in that case the assignment to reponse never
        // completes and it stays false, so each row checks both outcomes.
        int statut = 0;
        try {
            reponse = e_teste_usage(b.e, b.e, 3, argv);
        } catch (const t_fin_de_course &arret) {
            statut = arret.statut;
        }
        EXPECT_EQ(reponse, c.conversion) << c.parametre;
        EXPECT_EQ(statut, c.conversion ? 0 : 1) << c.parametre;
        EXPECT_EQ(b.e.i_option, c.option) << c.parametre;
        EXPECT_EQ(b.e.i_option_2, c.option_2) << c.parametre;
        if (c.conversion) {
            EXPECT_EQ(b.e.t_ptr_argv_1, argv[1]);  // refers to the argument, no copy
            EXPECT_EQ(b.e.i_longueur_argv_1, 5);
            EXPECT_EQ(b.texte(), "");
        } else {
            std::string majuscules = c.parametre;
            // Raises a to z alone, as the message is expected to do: "arl" is shown as "ARL", "a "
            // as "A ", and "é" stays as typed because its bytes fall outside that range.
            for (char &ch : majuscules) {
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            }
            EXPECT_EQ(b.e.t_ptr_argv_1, nullptr);
            EXPECT_EQ(b.texte(), "\"" + majuscules + "\" paramètre inconnu\n") << c.parametre;
        }
    }
}

// One argument read alone, as the Windows program reads its own command
// line: an option code in either case (the text left as it is) or a long
// option sets its fields; any other text changes nothing.
TEST(LigneDeCommande, UnArgumentLuSeul) {
    struct {
        const char *argument;
        bool code, longue;
        // Written as numbers, so a change in the values of the option constants would be noticed.
        // "Lr" gives 7 and 8; "a" gives 6 and 0, which shows that a code writes both fields; 99
        // means untouched.
        int option, option_2;
        bool projection, double_precision;
    } cas[] = {
        {"a", true, false, 6, 0, false, false},          {"Lr", true, false, 7, 8, false, false},
        {"?", true, false, 5, 0, false, false},          {"rA", true, false, 6, 8, false, false},
        {"--projection", false, true, 99, 99, true, false}, {"--double", false, true, 99, 99, false, true},
        {"--Double", false, false, 99, 99, false, false}, {"arl", false, false, 99, 99, false, false},
        {"x", false, false, 99, 99, false, false},       {"", false, false, 99, 99, false, false},
        {"C:\\essai\\a", false, false, 99, 99, false, false},
    };
    for (const auto &c : cas) {
        t_banc b;
        b.e.i_option = 99;
        b.e.i_option_2 = 99;
        const std::string avant = c.argument;
        // Both readers run in turn on the same state, so each must leave alone what belongs to the
        // other: "--double" passes through this one with 99 still in both fields, and "a" keeps
        // its 6 through the next.
        EXPECT_EQ(e_code_d_option_lu(b.e, c.argument), c.code) << c.argument;
        EXPECT_EQ(e_option_longue_lue(b.e, c.argument), c.longue) << c.argument;
        EXPECT_EQ(b.e.i_option, c.option) << c.argument;
        EXPECT_EQ(b.e.i_option_2, c.option_2) << c.argument;
        EXPECT_EQ(b.e.e_option_projection, c.projection) << c.argument;
        EXPECT_EQ(b.e.e_option_double, c.double_precision) << c.argument;
        EXPECT_EQ(avant, c.argument);
        EXPECT_EQ(b.texte(), "");
    }
}

TEST(LigneDeCommande, UnSeulArgument) {
    t_banc b;
    std::string prog = "kerdan", nom = "roads";
    char *argv[] = {prog.data(), nom.data(), nullptr};
    // With a count of 2 there is no option word: argv[2] is already the closing null.
    EXPECT_TRUE(e_teste_usage(b.e, b.e, 2, argv));
    EXPECT_EQ(b.e.i_option, 0);
    EXPECT_EQ(b.e.i_option_2, 0);
    EXPECT_EQ(b.e.t_ptr_argv_1, argv[1]);
    EXPECT_EQ(b.e.i_longueur_argv_1, 5);
}

// Month and day decide, whatever the weekday, hour or year. The refused texts include the days on
// either side, the 25th of another month, and "Feb  2", whose day shares its first digit with 25.
TEST(LigneDeCommande, DateAnniversaire) {
    EXPECT_TRUE(e_date_anniversaire("Sun Feb 25 12:00:00 2024\n"));
    EXPECT_TRUE(e_date_anniversaire("Tue Feb 25 00:00:00 2025\n"));
    EXPECT_FALSE(e_date_anniversaire("Sat Feb 24 23:59:59 2024\n"));
    EXPECT_FALSE(e_date_anniversaire("Mon Feb 26 00:00:00 2024\n"));
    EXPECT_FALSE(e_date_anniversaire("Fri Feb  2 12:00:00 2024\n"));
    EXPECT_FALSE(e_date_anniversaire("Mon Mar 25 12:00:00 2024\n"));
}

// The greeting reads the core's clock: set through the platform's test hook,
// a whole conversion on 25 February (UTC) begins with the three lines, each
// followed by a pause of 3 seconds, and ends with the farewell; on the days
// around it, and at the date the tests run under, neither.
TEST(LigneDeCommande, SalutSelonLHorlogeDuNoyau) {
    struct t_console_sans_pause : t_sortie_console {
        using t_sortie_console::t_sortie_console;
        std::vector<int> pauses;
        // Notes the length instead of waiting; otherwise the three greeting cases would hold the
        // test for 27 seconds.
        void pause(int secondes) override { pauses.push_back(secondes); }
    };
    const std::string salut =
        "Aujourd'hui, c'est mon anniversaire ...\n... alors je fais ce que je veux !\n"
        "( le stagiaire fou a encore frappé )\n\n";
    const std::string adieu = "\nA l'année prochaine.\n";
    const std::string source = lire_fichier(std::string(KERDAN_FIXTURES) + "/lignes/index.e00");
    ASSERT_FALSE(source.empty());
    struct t_cas {
        int64_t l_date;
        bool e_salut;
    };
    // Seconds since 1970, UTC. 1803513600 is 20874 times 86400, the first second of the day, and
    // 1803599999 is its last; one second beyond either end must give no greeting.
    const t_cas cas[] = {
        {1803546000, true},           // 2027-02-25 09:00:00
        {1803513600, true},           // 2027-02-25 00:00:00
        {1803599999, true},           // 2027-02-25 23:59:59
        {1803513599, false},          // 2027-02-24 23:59:59
        {1803600000, false},          // 2027-02-26 00:00:00
        {L_DATE_DES_ESSAIS, false},
    };
    // Filled by the first case, a greeting day once its extra lines are cut off, then used as the
    // reference for the others.
    std::string sans_salut;
    for (const t_cas &c : cas) {
        std::string rep = repertoire_temporaire("salut" + std::to_string(c.l_date));
        ecrire_fichier(rep + "index.e00", source);
        // Declared before the console so that it is destroyed after it: the terminal writes
        // through this address.
        std::string ecran;
        auto *faux = new t_terminal_factice(false);
        faux->rediriger(&ecran);
        t_console_sans_pause sortie(faux, t_page_de_code::UTF8);
        fixer_horloge_pour_essais(c.l_date);
        int statut = executer_dans(sortie, {rep + "index.e00"});
        // Put back before any check, because a failed ASSERT leaves the test at once and would let
        // later tests run on the birthday.
        fixer_horloge_pour_essais(L_DATE_DES_ESSAIS);
        EXPECT_EQ(statut, 0) << c.l_date;
        if (c.e_salut) {
            EXPECT_EQ(sortie.pauses, std::vector<int>({3, 3, 3})) << c.l_date;
            // Guards the subtractions below: on a shorter screen the unsigned sizes would wrap and
            // substr would throw.
            ASSERT_GT(ecran.size(), salut.size() + adieu.size()) << c.l_date;
            EXPECT_EQ(ecran.substr(0, salut.size()), salut) << c.l_date;
            EXPECT_EQ(ecran.substr(ecran.size() - adieu.size()), adieu) << c.l_date;
            // The farewell's first line end closes the last row.
            ecran = ecran.substr(salut.size(), ecran.size() - salut.size() - adieu.size()) + "\n";
        } else {
            EXPECT_TRUE(sortie.pauses.empty()) << c.l_date;
        }
        // The directory name holds the date and so differs from case to case; its occurrences are
        // removed to make the screens comparable. The loop ends because each pass shortens the
        // text, which requires rep not to be empty.
        for (size_t i; (i = ecran.find(rep)) != std::string::npos;) ecran.replace(i, rep.size(), "");
        // Between the greeting and the farewell, the screen of any other day.
        if (sans_salut.empty()) sans_salut = ecran;
        EXPECT_EQ(ecran, sans_salut) << c.l_date;
    }
    // Equal screens alone would prove little if none of them showed a conversion, so the reference
    // must contain the MID caption.
    EXPECT_NE(sans_salut.find("Création du  fichier  index.MID"), std::string::npos) << sans_salut;
}
