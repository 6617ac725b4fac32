// The support layer: the four message frames and their 245-character cut,
// the user stop and the clean exit, the guarded wrappers and their texts,
// the helpers, the work-file heads, the free-space warning, and the option
// codes of the command line. Every expected text is written out here from
// the rules, byte for byte.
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
#include "../../core/support/textes.h"
#include "../../core/support/messages.h"
#include "../../core/support/plateforme.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

namespace {

// A conversion state wired to a console in its pipe form, whose screen is
// kept in `ecran`; keys come from a prepared list, then the end of input.
struct t_banc {
    std::string ecran;
    std::unique_ptr<t_sortie_console> sortie;
    t_etat e;
    std::string argument = "roads.e00";

    explicit t_banc(const std::string &touches = "") {
        auto *faux = new t_terminal_factice(false, touches);
        faux->rediriger(&ecran);
        sortie = std::make_unique<t_sortie_console>(faux, t_page_de_code::UTF8);
        e.sortie = sortie.get();
        e.t_ptr_argv_1 = argument.c_str();
        e.i_longueur_argv_1 = static_cast<int>(argument.size());
        g_arret_demande = 0;
    }
    void allouer() { allocations_memoire(e); }
    // The bench ends as a run that takes the clean exit ends: what it still
    // holds is closed and freed by the one catch.
    ~t_banc() {
        executer_protege(e, [this] { sortie_propre(e); });
        g_arret_demande = 0;
    }
    const std::string &texte() {
        sortie->vider();
        return ecran;
    }
};

// Runs f as a run runs it, under the one catch, and f must take the clean
// exit; answers the status the run ends with.
template <typename F>
int sortie_attendue(t_etat &e, F f) {
    bool fini = false;
    int statut = executer_protege(e, [&] {
        f();
        fini = true;
    });
    if (fini) {
        ADD_FAILURE() << "no clean exit";
        return -1;
    }
    return statut;
}

}  // namespace

// ---- The four frames

TEST(Messages, RemarqueEtAvertissementLaisserentLaSuite) {
    t_banc b;
    b.allouer();
    remarque(b.e, "fichier en coordonnées tablettes");
    avertissement(b.e, "la table \".AAT\" est vide");
    EXPECT_EQ(b.texte(), "\nRemarque : fichier en coordonnées tablettes\n"
                         "\nAttention : la table \".AAT\" est vide\n");
}

TEST(Messages, ErreurSystemeSortAvecLeStatut1) {
    t_banc b;
    b.allouer();
    EXPECT_EQ(sortie_attendue(b.e, [&] { erreur_systeme(b.e, "ouverture du fichier \"A.E00\""); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur système : ouverture du fichier \"A.E00\" impossible\n");
    EXPECT_EQ(b.e.t_ligne_lue, nullptr);  // fin has freed the buffers
}

TEST(Messages, ErreurDeTraitementSortAvecLeStatut1) {
    t_banc b;
    b.allouer();
    EXPECT_EQ(sortie_attendue(b.e, [&] { erreur_traitement(b.e, "fin de fichier atteinte"); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur de traitement : fin de fichier atteinte\n");
}

TEST(Messages, CadreCoupeA245Caracteres) {
    t_banc b;
    b.allouer();
    std::string long_texte(400, 'x');
    avertissement(b.e, "%s", long_texte.c_str());
    // "\nAttention : " is 13 characters: 232 x follow, and no closing line end.
    EXPECT_EQ(b.texte(), "\nAttention : " + std::string(232, 'x'));
    // Before the buffers exist (a failed allocation) the cut is the same.
    t_banc c;
    remarque(c.e, "%s", long_texte.c_str());
    EXPECT_EQ(c.texte(), "\nRemarque : " + std::string(233, 'x'));
}

// ---- composer: 245 bytes at most, never half a character

TEST(Composer, CoupeA245Octets) {
    char t[TAILLE_MESSAGE + 8];
    std::memset(t, '#', sizeof t);
    std::string long_texte(10000, 'a');
    composer(t, "<%s>", long_texte.c_str());
    EXPECT_EQ(std::strlen(t), 245u);
    EXPECT_EQ(t[0], '<');
    EXPECT_EQ(t[246], '#');  // nothing written past the 246 bytes
    composer(t, "%s", std::string(245, 'b').c_str());
    EXPECT_EQ(std::string(t), std::string(245, 'b'));
    composer(t, "%s", std::string(246, 'b').c_str());
    EXPECT_EQ(std::string(t), std::string(245, 'b'));
    composer(t, "court %d", 12);
    EXPECT_STREQ(t, "court 12");
}

TEST(Composer, NeCoupePasUnCaractere) {
    char t[TAILLE_MESSAGE];
    // é (2 bytes) at bytes 244-245: left out whole.
    composer(t, "%s", (std::string(244, 'a') + "é" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(244, 'a'));
    // é at bytes 243-244: fits, kept.
    composer(t, "%s", (std::string(243, 'a') + "é" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(243, 'a') + "é");
    // A 3-byte character (€) at bytes 243-245: left out.
    composer(t, "%s", (std::string(243, 'a') + "€" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(243, 'a'));
    // A 3-byte character at bytes 242-244: kept.
    composer(t, "%s", (std::string(242, 'a') + "€" + "zz").c_str());
    EXPECT_EQ(std::string(t), std::string(242, 'a') + "€");
}

// ---- User stop and clean exit

TEST(Arret, UnArretEnAttenteEstPrisALaProchaineOperationGardee) {
    t_banc b;
    b.allouer();
    g_arret_demande = 1;
    EXPECT_EQ(sortie_attendue(b.e, [&] { FPRINTF_STDOUT(b.e, "jamais écrit"); }), 1);
    EXPECT_EQ(b.texte(), "\nArrêt du programme par l'utilisateur\n");
    EXPECT_EQ(g_arret_demande, 0);
}

TEST(Arret, IgnorePendantLaSortiePropre) {
    // A stop that comes once the error is said (here with its own text) is
    // not taken: the clean exit runs fin silently, which looks for no stop.
    t_banc b;
    b.allouer();
    EXPECT_EQ(sortie_attendue(b.e, [&] {
                  avertissement(b.e, "la table \".AAT\" est vide");
                  g_arret_demande = 1;
                  erreur_traitement(b.e, "fin de fichier atteinte");
              }),
              1);
    EXPECT_EQ(b.texte(), "\nAttention : la table \".AAT\" est vide\n"
                         "\nErreur de traitement : fin de fichier atteinte\n");
    EXPECT_EQ(g_arret_demande, 1);
    EXPECT_EQ(b.e.t_ligne_lue, nullptr);
}

TEST(Arret, SortiePropreFermeEtEffaceLesFichiersDeTravail) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-sortie");
    b.argument = rep + "roads.e00";
    b.e.t_ptr_argv_1 = b.argument.c_str();
    b.e.i_longueur_argv_1 = static_cast<int>(b.argument.size());
    ecrire_fichier(b.argument, "EXP  0\n");
    b.allouer();
    initialiser_noms_de_fichiers(b.e);
    ouvrir_fichiers(b.e);
    // The work files beside the input (their numbers may be taken by files of
    // the current directory).
    std::string arcs = b.e.arcs_tmp.t_nom, index = b.e.idx_arcs.t_nom;
    EXPECT_EQ(arcs.substr(0, rep.size() + 3), rep + "TMP");
    EXPECT_EQ(index.substr(0, rep.size() + 3), rep + "TMP");
    EXPECT_NE(arcs, index);
    EXPECT_TRUE(fichier_existe(arcs));
    EXPECT_TRUE(fichier_existe(index));
    FPRINTF(b.e, b.e.map_info.s_flux, "Version 2\n");
    EXPECT_EQ(sortie_attendue(b.e, [&] { sortie_propre(b.e); }), 1);
    EXPECT_EQ(b.texte(), "");  // the clean exit says nothing of its own
    EXPECT_FALSE(fichier_existe(arcs));
    EXPECT_FALSE(fichier_existe(index));
    EXPECT_EQ(lire_fichier(rep + "roads.MIF"), "Version 2\r\n");  // closed, kept as written
    EXPECT_EQ(lire_fichier(rep + "roads.MID"), "");
    EXPECT_EQ(b.e.map_info.s_flux, nullptr);
    EXPECT_EQ(b.e.s_arc_info, nullptr);
}

// ---- Output wrappers

TEST(Enveloppes, FprintfEcritLeTexteSansLInterpreter) {
    t_banc b;
    b.allouer();
    EXPECT_EQ(FPRINTF_STDOUT(b.e, "100 %d %s\n"), 10);
    EXPECT_EQ(FPRINTF_ENTIER_STDOUT(b.e, -42), 3);
    const char *const lignes[] = {"un", "", "trois"};
    afficher_tableau_de_lignes(b.e, lignes, 3);
    EXPECT_EQ(b.texte(), "100 %d %s\n-42un\n\ntrois\n");
}

TEST(Enveloppes, EcritureImpossibleSurFichier) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-ecriture");
    b.allouer();
    ecrire_fichier(rep + "a", "x");
    t_flux *lecture = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(lecture, nullptr);
    b.e.map_info.s_flux = lecture;  // closed by fin
    EXPECT_EQ(sortie_attendue(b.e, [&] { FPRINTF(b.e, lecture, "Pline 3\n"); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur système : écriture de \"Pline 3\n\" sur fichier impossible\n");
}

TEST(Enveloppes, EcranImpossibleFinitLaCourse) {
    std::string ecran;
    auto *faux = new t_terminal_factice(true);
    faux->rediriger(&ecran);
    faux->faire_echouer();
    t_sortie_console sortie(faux, t_page_de_code::UTF8);
    t_etat e;
    e.sortie = &sortie;
    EXPECT_EQ(sortie_attendue(e, [&] { FPRINTF_STDOUT(e, "Usage :\n"); }), 1);
}

// ---- Memory

TEST(Enveloppes, MallocChaineRefuseeSansTampons) {
    t_banc b;
    char *t = nullptr;
    EXPECT_EQ(sortie_attendue(b.e, [&] { MALLOC_CHAINE(b.e, &t, 0); }), 1);
    EXPECT_EQ(b.texte(), "Erreur système : allocation mémoire d'une chaîne de 0 caractères impossible");
}

TEST(Enveloppes, MallocDonneDesBlocsAZero) {
    t_banc b;
    unsigned char *octets = nullptr;
    int *entiers = nullptr;
    MALLOC_OCTET(b.e, &octets, 5);
    MALLOC_ENTIER(b.e, &entiers, 5);
    ASSERT_NE(octets, nullptr);
    ASSERT_NE(entiers, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(octets[i], 0);
        EXPECT_EQ(entiers[i], 0);
    }
    std::free(octets);
    std::free(entiers);
}

// ---- Files

TEST(Enveloppes, OuvertureDUnFichierAbsent) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-fopen");
    b.allouer();
    t_flux *f = nullptr;
    EXPECT_FALSE(e_FOPEN(b.e, &f, (rep + "A.E00").c_str(), "rt", false));
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(b.texte(), "");
    EXPECT_EQ(sortie_attendue(b.e, [&] { e_FOPEN(b.e, &f, (rep + "A.E00").c_str(), "rt", true); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur système : ouverture du fichier \"" + rep + "A.E00\" impossible\n");
    EXPECT_FALSE(fichier_existe(rep + "A.E00"));
}

TEST(Enveloppes, LireSaufEolSauteLesFinsDeLigneRestantes) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-lire");
    b.allouer();
    // Fields of exactly 4 characters on lines of exactly 4, an empty line,
    // CR LF and LF alike.
    ecrire_fichier(rep + "a", "abcd\r\nefgh\n\r\nijkl\r\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    b.e.s_arc_info = f;
    char t[TAILLE_LIGNE_LUE];
    bool marque = true;
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_STREQ(t, "abcd");
    EXPECT_FALSE(marque);
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_STREQ(t, "efgh");
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_STREQ(t, "ijkl");
    EXPECT_FALSE(marque);
    EXPECT_EQ(b.texte(), "");
    // Only the line end is left: read, skipped, then the end of the file.
    lire_sauf_eol(b.e, t, 4, f, marque);
    EXPECT_TRUE(marque);
    EXPECT_EQ(b.texte(), "\nAttention : lecture de 4 caractères impossible\n");
}

TEST(Enveloppes, FinDeFichierAtteinte) {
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

// The integer of a line's first ten columns, or the line refused as it was
// read; empty lines are passed over.
TEST(Enveloppes, LigneEtSonEntier) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-entier");
    b.allouer();
    ecrire_fichier(rep + "a", "        12         3\n\n        -1\n  ARC 2\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    b.e.s_arc_info = f;
    EXPECT_EQ(lire_ligne_et_son_entier(b.e, f, TAILLE_LIGNE_LUE), 12);
    EXPECT_EQ(lire_ligne_et_son_entier(b.e, f, 30), -1);
    EXPECT_EQ(sortie_attendue(b.e, [&] { lire_ligne_et_son_entier(b.e, f, TAILLE_LIGNE_LUE); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur de traitement : ligne illisible dans le fichier ARC/INFO :\n  ARC 2\n\n");
}

// A wanted type without a description, or without the text a step needs,
// is refused at the level of that step.
TEST(Enveloppes, TypeVouluSansDescription) {
    struct t_cas {
        int type;
        bool texte;  // the caption of open rings, or the description alone
        int niveau;
    };
    const t_cas cas[] = {{TYPE_LIGNES_ET_POLYGONES, false, 2}, {TYPE_INDETERMINE, false, 7},
                         {0, true, 5}, {TYPE_LIGNES, true, 6}, {TYPE_POINTS, true, 6}};
    for (const t_cas &c : cas) {
        t_banc b;
        b.allouer();
        b.e.i_type_voulu_de_fichier = c.type;
        EXPECT_EQ(sortie_attendue(b.e,
                                  [&] {
                                      if (c.texte) texte_voulu(b.e, b.e, &t_type_voulu::t_legende_ouverts, c.niveau);
                                      type_voulu(b.e, b.e, c.niveau);
                                  }),
                  1);
        EXPECT_EQ(b.texte(), "\nErreur de traitement : type de fichier indéfini ( niveau " +
                                 std::to_string(c.niveau) + " )\n");
    }
    t_banc b;
    b.allouer();
    b.e.i_type_voulu_de_fichier = TYPE_ARCS_FERMES;
    EXPECT_STREQ(texte_voulu(b.e, b.e, &t_type_voulu::t_legende_ouverts, 6), "Nombre d'arcs fermés ouverts");
    EXPECT_EQ(type_voulu(b.e, b.e, 4).l_nb_points_max, NB_POINTS_ARCS_MAX);
}

TEST(Enveloppes, EFgetsLitAuPlus81Caracteres) {
    t_banc b;
    std::string rep = repertoire_temporaire("env-81");
    b.allouer();
    ecrire_fichier(rep + "a", std::string(100, 'z') + "\n");
    t_flux *f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    b.e.s_arc_info = f;
    EXPECT_FALSE(e_FGETS(b.e, b.e.t_ligne_lue, 200, f));
    EXPECT_EQ(std::string(b.e.t_ligne_lue), std::string(81, 'z'));
}

TEST(Enveloppes, RemoveDUnFichierAbsent) {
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

// ---- The overwrite question

TEST(Question, AutresTouchesIgnoreesPuisOui) {
    t_banc b("x \r\nNo");  // N answers: the keys after it are never read
    std::string rep = repertoire_temporaire("env-question");
    b.allouer();
    ecrire_fichier(rep + "a.MIF", "ancien");
    std::string nom = rep + "a.MIF";
    EXPECT_EQ(sortie_attendue(b.e, [&] { demander_avant_d_effacer(b.e, nom.c_str()); }), 1);
    EXPECT_EQ(b.texte(), "\"" + nom + "\" existe déjà. Voulez-vous l'effacer (o/n) ? : non\n");
    EXPECT_EQ(lire_fichier(nom), "ancien");
}

TEST(Question, OuiLaisseLeFichierALaConversion) {
    for (const char *touches : {"o", "O", "?o"}) {
        t_banc b(touches);
        std::string rep = repertoire_temporaire("env-question-oui");
        b.allouer();
        std::string nom = rep + "a.MIF";
        ecrire_fichier(nom, "ancien");
        demander_avant_d_effacer(b.e, nom.c_str());
        EXPECT_EQ(b.texte(), "\"" + nom + "\" existe déjà. Voulez-vous l'effacer (o/n) ? : oui\n") << touches;
        // The question opens nothing for writing: the run empties the file
        // once all of its files are open.
        EXPECT_EQ(lire_fichier(nom), "ancien");
    }
}

TEST(Question, FinDeLEntreeVautNon) {
    for (const char *touches : {"", "xyz"}) {
        t_banc b(touches);
        std::string rep = repertoire_temporaire("env-question-eof");
        b.allouer();
        std::string nom = rep + "a.MID";
        ecrire_fichier(nom, "1,2\r\n");
        EXPECT_EQ(sortie_attendue(b.e, [&] { demander_avant_d_effacer(b.e, nom.c_str()); }),
                  1);
        EXPECT_EQ(b.texte(), "\"" + nom + "\" existe déjà. Voulez-vous l'effacer (o/n) ? : non\n");
        EXPECT_EQ(lire_fichier(nom), "1,2\r\n");
    }
}

TEST(Question, FichierVideOuAbsentOuLectureSansQuestion) {
    t_banc b;  // no key at all: a question would answer no
    std::string rep = repertoire_temporaire("env-question-sans");
    b.allouer();
    std::string vide = rep + "vide.MIF", absent = rep + "absent.MID", lu = rep + "lu.E00";
    ecrire_fichier(vide, "");
    ecrire_fichier(lu, "EXP\n");
    demander_avant_d_effacer(b.e, vide.c_str());
    demander_avant_d_effacer(b.e, absent.c_str());
    ouvrir_fichier_test_ecriture(b.e, &b.e.s_arc_info, lu.c_str());
    EXPECT_EQ(b.texte(), "");
    EXPECT_FALSE(fichier_existe(absent));
    ASSERT_NE(b.e.s_arc_info, nullptr);
    EXPECT_EQ(lire_fichier(lu), "EXP\n");
}

// ---- Helpers

TEST(Aides, MiseEnMajuscules) {
    char t[] = "abc-déf9z";
    mise_en_majuscules(t, 0);
    EXPECT_STREQ(t, "abc-déf9z");
    mise_en_majuscules(t, 2);
    EXPECT_STREQ(t, "ABc-déf9z");
    mise_en_majuscules(t, static_cast<int64_t>(std::strlen(t)));
    EXPECT_STREQ(t, "ABC-DéF9Z");  // accented letters stay as they are
}

TEST(Aides, TailleDuFluxSansBougerLaPosition) {
    std::string rep = repertoire_temporaire("aides-taille");
    ecrire_fichier(rep + "vide", "");
    t_flux *f = t_flux::ouvrir((rep + "vide").c_str(), t_flux::LECTURE);
    EXPECT_EQ(l_taille_fichier_flux(f), 0);
    EXPECT_EQ(f->position(), 0);
    delete f;
    ecrire_fichier(rep + "a", "12345\r\n789\n");
    f = t_flux::ouvrir((rep + "a").c_str(), t_flux::LECTURE);
    f->aller_a(3);
    EXPECT_EQ(l_taille_fichier_flux(f), 11);
    EXPECT_EQ(f->position(), 3);
    EXPECT_EQ(f->lire_caractere(), '4');
    delete f;
}

TEST(Aides, ArrondiSuperieur) {
    struct {
        int64_t n;
        int64_t attendu;
    } cas[] = {
        {3703701, 3800000}, {617283, 620000}, {1200000, 1200000}, {95, 95},
        {100, 100},         {101, 110},       {1001, 1010},       {1200012, 1200000},
        {1, 1},             {199, 200},       {3703701000000000LL, 3800000000000000LL},
    };
    for (const auto &c : cas) EXPECT_EQ(l_arrondi_superieur(c.n, 2), c.attendu) << c.n;
}

TEST(Aides, PourcentageDeTraitement) {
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
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, 40000000), 75);
    f->aller_a(int64_t{3} << 30);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, int64_t{4} << 30), 75);
    delete f;
}

TEST(Aides, LireEntier) {
    bool lu = false;
    EXPECT_EQ(lire_entier("         7        12", 0, 10, lu), 7);
    EXPECT_TRUE(lu);
    EXPECT_EQ(lire_entier("         7        12", 10, 10, lu), 12);
    EXPECT_TRUE(lu);
    EXPECT_EQ(lire_entier("-123456", 0, 3, lu), -12);  // the sign counts in the width
    EXPECT_TRUE(lu);
    EXPECT_EQ(lire_entier("+5", 0, 10, lu), 5);
    EXPECT_EQ(lire_entier("  42abc", 0, 10, lu), 42);
    EXPECT_EQ(lire_entier("abc", 0, 10, lu), 0);
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("   -", 0, 10, lu), 0);
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("12", 5, 10, lu), 0);  // beyond the text
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("12", 2, 10, lu), 0);  // at its end
    EXPECT_FALSE(lu);
    EXPECT_EQ(lire_entier("99999999999999999999", 0, 30, lu), 2147483647L);
    EXPECT_EQ(lire_entier("-99999999999999999999", 0, 30, lu), -2147483647L);
}

// ---- Work drive, free space, work-file heads

TEST(EspaceTravail, LecteurDeTravail) {
    t_banc b;
    b.allouer();
    // No drive letters here: the file system of the input stands for the
    // work drive and is called C, whatever the name.
    for (const char *nom : {"roads.e00", "a:roads.e00", "/tmp/x/roads.e00", "Z:"}) {
        b.e.i_disque_de_travail = -1;
        determine_disque_de_travail(b.e, nom);
        EXPECT_EQ(b.e.i_disque_de_travail, 2) << nom;
    }
}

TEST(EspaceTravail, AvertissementDePlace) {
    t_banc b;
    std::string rep = repertoire_temporaire("espace-place");
    b.argument = rep + "roads.e00";
    b.e.t_ptr_argv_1 = b.argument.c_str();
    b.e.i_longueur_argv_1 = static_cast<int>(b.argument.size());
    b.allouer();
    std::snprintf(b.e.t_fichier_arc_info, static_cast<size_t>(b.e.i_longueur_argv_1) + 12, "%s", b.argument.c_str());
    b.e.i_disque_de_travail = 2;
    // An input that no disk can hold three times: 1 234 567 x 10^9 bytes.
    b.e.l_taille_fichier_arc_info = 1234567LL * 1000000000LL;
    teste_place_disque_necessaire(b.e, b.e.l_taille_fichier_arc_info, 3.0f);
    const std::string tete = "\nAttention : Peut-être pas assez de place sur disque C: pour le traitement.\n"
                             "   Il me faudrait environ 3800000000000000 octets, il n'y en a que ";
    std::string ecran = b.texte();
    ASSERT_EQ(ecran.substr(0, tete.size()), tete);
    std::string libre = ecran.substr(tete.size());
    ASSERT_GE(libre.size(), 3u);
    EXPECT_EQ(libre.substr(libre.size() - 2), ".\n");
    libre.resize(libre.size() - 2);
    EXPECT_EQ(libre.find_first_not_of("0123456789"), std::string::npos) << libre;
    // Points: factor 0.5, 617 283 x 10^9 shown as about 620 x 10^12.
    b.ecran.clear();
    teste_place_disque_necessaire(b.e, b.e.l_taille_fichier_arc_info, 0.5f);
    EXPECT_NE(b.texte().find("Il me faudrait environ 620000000000000 octets, il n'y en a que "), std::string::npos);
    // An input of nothing needs nothing: no warning.
    b.ecran.clear();
    b.e.l_taille_fichier_arc_info = 0;
    teste_place_disque_necessaire(b.e, b.e.l_taille_fichier_arc_info, 3.0f);
    EXPECT_EQ(b.texte(), "");
}

TEST(EspaceTravail, PlaceLibreDUnRepertoireAbsent) {
    t_banc b;
    b.allouer();
    std::snprintf(b.e.t_fichier_arc_info, static_cast<size_t>(b.e.i_longueur_argv_1) + 12, "%s", "/nulle/part/r.e00");
    EXPECT_EQ(sortie_attendue(b.e, [&] { l_place_disque_libre(b.e, 2); }), 1);
    EXPECT_EQ(b.texte(), "\nErreur système : récupération de la place libre sur disque n° 3 impossible\n");
}

TEST(EspaceTravail, TetesDesFichiersDeTravail) {
    t_banc b;
    std::string rep = repertoire_temporaire("espace-tetes");
    b.allouer();
    b.e.arcs_tmp.s_flux = t_flux::ouvrir((rep + "TMP1.$$$").c_str(), t_flux::ECRITURE_LECTURE);
    b.e.idx_arcs.s_flux = t_flux::ouvrir((rep + "TMP2.$$$").c_str(), t_flux::ECRITURE_LECTURE);
    messages_dans_fichiers_travail(b.e);
    EXPECT_EQ(b.e.i_longueur_msg_arcs_tmp, 108);
    EXPECT_EQ(b.e.i_longueur_msg_idx_arcs, 22);
    EXPECT_EQ(b.e.arcs_tmp.s_flux->position(), 108);
    EXPECT_EQ(b.e.idx_arcs.s_flux->position(), 22);
    FCLOSE(b.e, &b.e.arcs_tmp.s_flux);
    FCLOSE(b.e, &b.e.idx_arcs.s_flux);
    // Code page 850: à 0x85, é 0x82, ê 0x88.
    EXPECT_EQ(lire_fichier(rep + "TMP1.$$$"),
              "Si vous arrivez \x85 comprendre quelque chose, pr\x82venez-moi.\r\n"
              "J'ai moi-m\x88me du mal \x85 savoir ce que j'ai fait.\r\n");
    EXPECT_EQ(lire_fichier(rep + "TMP2.$$$"), "Alors, on espionne ?\r\n");
}

// ---- Command line: the option table

TEST(LigneDeCommande, TableDesOptions) {
    struct {
        const char *parametre;
        bool conversion;
        int option, option_2;
    } cas[] = {
        {"?", true, 5, 0},   {"a", true, 6, 0},   {"A", true, 6, 0},   {"l", true, 7, 0},
        {"L", true, 7, 0},   {"r", true, 0, 8},   {"R", true, 0, 8},   {"ar", true, 6, 8},
        {"AR", true, 6, 8},  {"ra", true, 6, 8},  {"rA", true, 6, 8},  {"Ra", true, 6, 8},
        {"lr", true, 7, 8},  {"LR", true, 7, 8},  {"rl", true, 7, 8},  {"Rl", true, 7, 8},
        {"x", false, 0, 0},  {"aa", false, 0, 0}, {"rr", false, 0, 0}, {"al", false, 0, 0},
        {"la", false, 0, 0}, {"-a", false, 0, 0}, {"", false, 0, 0},   {"ar?", false, 0, 0},
        {"??", false, 0, 0}, {"a ", false, 0, 0}, {"arl", false, 0, 0}, {"é", false, 0, 0},
    };
    for (const auto &c : cas) {
        t_banc b;
        b.e.i_option = 99;
        b.e.i_option_2 = 99;
        b.e.t_ptr_argv_1 = nullptr;
        std::string prog = "kerdan", nom = "ROADS", parametre = c.parametre;
        char *argv[] = {prog.data(), nom.data(), parametre.data(), nullptr};
        // A refused option takes the clean exit, status 1: nothing is converted.
        bool reponse = false;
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
    EXPECT_TRUE(e_teste_usage(b.e, b.e, 2, argv));
    EXPECT_EQ(b.e.i_option, 0);
    EXPECT_EQ(b.e.i_option_2, 0);
    EXPECT_EQ(b.e.t_ptr_argv_1, argv[1]);
    EXPECT_EQ(b.e.i_longueur_argv_1, 5);
}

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
    const t_cas cas[] = {
        {1803546000, true},           // 2027-02-25 09:00:00
        {1803513600, true},           // 2027-02-25 00:00:00
        {1803599999, true},           // 2027-02-25 23:59:59
        {1803513599, false},          // 2027-02-24 23:59:59
        {1803600000, false},          // 2027-02-26 00:00:00
        {L_DATE_DES_ESSAIS, false},
    };
    std::string sans_salut;
    for (const t_cas &c : cas) {
        std::string rep = repertoire_temporaire("salut" + std::to_string(c.l_date));
        ecrire_fichier(rep + "index.e00", source);
        std::string ecran;
        auto *faux = new t_terminal_factice(false);
        faux->rediriger(&ecran);
        t_console_sans_pause sortie(faux, t_page_de_code::UTF8);
        fixer_horloge_pour_essais(c.l_date);
        int statut = executer_dans(sortie, {rep + "index.e00"});
        fixer_horloge_pour_essais(L_DATE_DES_ESSAIS);
        EXPECT_EQ(statut, 0) << c.l_date;
        if (c.e_salut) {
            EXPECT_EQ(sortie.pauses, std::vector<int>({3, 3, 3})) << c.l_date;
            ASSERT_GT(ecran.size(), salut.size() + adieu.size()) << c.l_date;
            EXPECT_EQ(ecran.substr(0, salut.size()), salut) << c.l_date;
            EXPECT_EQ(ecran.substr(ecran.size() - adieu.size()), adieu) << c.l_date;
            // The farewell's first line end closes the last row.
            ecran = ecran.substr(salut.size(), ecran.size() - salut.size() - adieu.size()) + "\n";
        } else {
            EXPECT_TRUE(sortie.pauses.empty()) << c.l_date;
        }
        for (size_t i; (i = ecran.find(rep)) != std::string::npos;) ecran.replace(i, rep.size(), "");
        // Between the greeting and the farewell, the screen of any other day.
        if (sans_salut.empty()) sans_salut = ecran;
        EXPECT_EQ(ecran, sans_salut) << c.l_date;
    }
    EXPECT_NE(sans_salut.find("Création du  fichier  index.MID"), std::string::npos) << sans_salut;
}
