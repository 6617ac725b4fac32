// The file wrappers: writes, opening, line reads, removal, sizes, positions, free space. Every expected text is written out here from the rules, byte for byte.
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

// Cases that need messages build a t_banc, allocate its workspace, call one wrapper on b.e and
// compare b.texte() with an exact string. A failure that ends the run goes through
// sortie_attendue, which is expected to give 1. Streams stored in a field of b.e are left to the
// bench to close, while the two cases without a bench delete their own. Cases that touch files
// work in a directory named for them by repertoire_temporaire.
TEST(Fichiers, FprintfEcritLeTexteSansLInterpreter) {
    t_banc b;
    b.allouer();
    // The count is of characters written: 10 with the final "\n", the % signs included as plain
    // text.
    EXPECT_EQ(FPRINTF_STDOUT(b.e, "100 %d %s\n"), 10);
    EXPECT_EQ(FPRINTF_ENTIER_STDOUT(b.e, -42), 3);
    const char *const lignes[] = {"un", "", "trois"};
    afficher_tableau_de_lignes(b.e, lignes, 3);
    // Nothing separates -42 from "un" because the integer is written without a line end; the empty
    // entry still gives its own blank line.
    EXPECT_EQ(b.texte(), "100 %d %s\n-42un\n\ntrois\n");
}

// A stream opened with LECTURE refuses the write, so FPRINTF reports it and ends the run instead
// of returning a short count.
TEST(Fichiers, EcritureImpossibleSurFichier) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-ecriture");
    b.allouer();
    ecrire_fichier(rep + "a", "x");
    t_flux *lecture = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(lecture, nullptr);
    b.e.map_info.s_flux = lecture;  // closed by fin
    EXPECT_EQ(sortie_attendue(b.e, [&] { FPRINTF(b.e, lecture, "Pline 3\n"); }), 1);
    // The message quotes the refused text whole, its "\n" included, so the closing quote falls on
    // the next line.
    EXPECT_EQ(b.texte(), "\nErreur système : écriture de \"Pline 3\n\" sur fichier impossible\n");
}

// The last argument of e_FOPEN chooses what a failure does: false gives a silent false with f
// still null, true gives the message and ends the run.
TEST(Fichiers, OuvertureDUnFichierAbsent) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-fopen");
    b.allouer();
    t_flux *f = nullptr;
    EXPECT_FALSE(e_FOPEN(b.e, &f, (rep + "A.E00").c_str(), "rt", false));
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(b.texte(), "");
    EXPECT_EQ(sortie_attendue(b.e, [&] { e_FOPEN(b.e, &f, (rep + "A.E00").c_str(), "rt", true); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur système : ouverture du fichier \"" + rep + "A.E00\" impossible\n");
    // Neither failed opening may leave an empty file behind.
    EXPECT_FALSE(fichier_existe(rep + "A.E00"));
}

// A field that fills its width exactly leaves its line end in the stream, so the next call meets
// that end first and must pass over it to reach the following field.
TEST(Fichiers, LireSaufEolSauteLesFinsDeLigneRestantes) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-lire");
    b.allouer();
    // Fields of exactly 4 characters on lines of exactly 4, an empty line,
    // CR LF and LF alike.
    ecrire_fichier(rep + "a", "abcd\r\nefgh\n\r\nijkl\r\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    b.e.s_arc_info = f;
    char t[TAILLE_LIGNE_LUE];
    // Set to true beforehand, so that the false expected below shows that a successful read clears
    // it.
    bool marque = true;
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_STREQ(t, "abcd");
    EXPECT_FALSE(marque);
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_STREQ(t, "efgh");
    // Two line ends lie before "ijkl": the LF left after "efgh" and the empty CR LF line.
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_STREQ(t, "ijkl");
    EXPECT_FALSE(marque);
    EXPECT_EQ(b.texte(), "");
    // Only the line end is left: read, skipped, then the end of the file.
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_TRUE(marque);
    EXPECT_EQ(b.texte(), "\nAttention : lecture de 4 caractères impossible\n");
}

// Two ways to meet the end. "derniere" is read, but without a line end, so only the end of file is
// reported; the empty file yields no characters, so the warning about the failed read comes first.
TEST(Fichiers, FinDeFichierAtteinte) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-eof");
    b.allouer();
    ecrire_fichier(rep + "a", "derniere");  // a last line without its end
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    b.e.s_arc_info = f;
    EXPECT_EQ(sortie_attendue(b.e, [&] { lire_sauf_eol_et_test_eof(b.e, b.e.t_ligne_lue, 80, f); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur de traitement : fin de fichier atteinte\n");

    t_banc c;
    c.allouer();
    ecrire_fichier(rep + "b", "");
    f = t_flux::ouvrir((rep + "b").c_str(), t_flux::LECTURE);
    c.e.s_arc_info = f;
    EXPECT_EQ(sortie_attendue(c.e, [&] { lire_sauf_eol_et_test_eof(c.e, c.e.t_ligne_lue, 80, f); }), 1);
    EXPECT_EQ(c.texte(), "\nAttention : lecture de 80 caractères impossible\n"
                         "\nErreur de traitement : fin de fichier atteinte\n");
}

// The caller asks for 200, yet the wrapper stops at 81 characters of the 100 on the line. The
// false it returns goes with a successful read.
TEST(Fichiers, EFgetsLitAuPlus81Caracteres) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-81");
    b.allouer();
    ecrire_fichier(rep + "a", std::string(100, 'z') + "\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    b.e.s_arc_info = f;
    EXPECT_FALSE(e_FGETS(b.e, b.e.t_ligne_lue, 200, f));
    EXPECT_EQ(std::string(b.e.t_ligne_lue), std::string(81, 'z'));
}

// A missing file is only a warning carrying the system's reason for ENOENT: the run goes on, and
// the next removal works.
TEST(Fichiers, RemoveDUnFichierAbsent) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-remove");
    b.allouer();
    REMOVE(b.e, (rep + "TMP1.$$$").c_str());
    EXPECT_EQ(b.texte(), std::string("\nAttention : effacement fichier de travail impossible : ") +
                             std::strerror(ENOENT) + "\n");
    ecrire_fichier(rep + "TMP2.$$$", "x");
    REMOVE(b.e, (rep + "TMP2.$$$").c_str());
    EXPECT_FALSE(fichier_existe(rep + "TMP2.$$$"));
}

TEST(Fichiers, TailleDuFluxSansBougerLaPosition) {
    std::string rep = repertoire_temporaire("aides-taille");
    ecrire_fichier(rep + "vide", "");
    t_flux *f = t_flux::ouvrir((rep + "vide").c_str(), t_flux::LECTURE);
    EXPECT_EQ(l_taille_fichier_flux(f), 0);
    EXPECT_EQ(f->position(), 0);
    delete f;
    ecrire_fichier(rep + "a", "12345\r\n789\n");
    f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    f->aller_a(3);
    // Bytes on disk, CR included: 5 + 2 + 3 + 1 = 11.
    EXPECT_EQ(l_taille_fichier_flux(f), 11);
    EXPECT_EQ(f->position(), 3);
    // Reading on from offset 3 gives '4', so the stream itself, and not just the reported
    // position, is where it was.
    EXPECT_EQ(f->lire_caractere(), '4');
    delete f;
}

// The percentage is (position - start) x 100 / (end - start): at 1000 in 500 to 1500, 500 x 100 /
// 1000 = 50.
TEST(Fichiers, PourcentageDeTraitement) {
    std::string rep = repertoire_temporaire("aides-pourcent");
    ecrire_fichier(rep + "a", std::string(2000, 'x'));
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    f->aller_a(500);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 500, 1500), 0);
    f->aller_a(1000);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 500, 1500), 50);
    f->aller_a(1500);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 500, 1500), 100);
    f->aller_a(1499);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 500, 1500), 99);  // truncated toward zero
    // An empty span: no division; the whole span is done.
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 700, 700), 100);
    // Past 21 MB and 2 GiB: the product position x 100 does not overflow.
    f->aller_a(int64_t{30000000});
    // The file has only 2000 bytes, but the position alone counts, so seeking past its end is
    // enough. Here 30000000 x 100 is 3000000000, more than a 32-bit int holds.
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, 40000000), 75);
    f->aller_a(int64_t{3} << 30);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, int64_t{4} << 30), 75);
    delete f;
}

TEST(Fichiers, PlaceLibreDUnRepertoireAbsent) {
    t_banc b;
    b.allouer();
    // The bound counts the terminator; a path longer than it would be cut short.
    std::snprintf(b.e.t_fichier_arc_info, static_cast<size_t>(b.e.i_longueur_argv_1) + 12, "%s", "/nulle/part/r.e00");
    EXPECT_EQ(sortie_attendue(b.e, [&] { l_place_disque_libre(b.e, 2); }), 1);
    // The message numbers the disk one above the argument: 2 is shown as 3.
    EXPECT_EQ(b.texte(), "\nErreur système : récupération de la place libre sur disque n° 3 impossible\n");
}
