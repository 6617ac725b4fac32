// The analysis of an E00 file seen from the console: the analysis line, the
// coverage type and the conversion choice, the remarks, every refusal with
// its text and status 1, on hand-made files that each show one rule and on
// the real exports of tests/corpus.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../../console/sortie_console.h"
#include "../../core/conduite/ligne_de_commande.h"
#include "../../core/conduite/phases.h"
#include "../../core/lecture/type_couverture.h"
#include "../../core/support/arret.h"
#include "../../core/support/ecran.h"
#include "../../core/support/fichiers.h"
#include "../../core/support/messages.h"
#include "../support/conversion.h"
#include "../support/terminal_factice.h"

namespace {

const std::string FIXTURES = std::string(KERDAN_FIXTURES) + "/analyse/";
const std::string LEGENDE_ANALYSE = "Analyse du fichier au format ARC/INFO :";
const std::string TABLETTES = "\nRemarque : fichier en coordonnées tablettes\n";
const std::string LECTURE = "\nAttention : lecture de 82 caractères impossible\n";

// The analysis line of a run that reaches its end: two blanks after the
// caption, the value in columns 42 to 46, three blanks, the type.
std::string ligne_analyse(const std::string &type) { return LEGENDE_ANALYSE + "  100 %   " + type + "\n"; }
// The caption line as it stands when the run stops with the value p.
std::string ligne_arretee(int p) {
    char valeur[8];
    std::snprintf(valeur, sizeof valeur, "%3d %%", p);
    return LEGENDE_ANALYSE + "  " + valeur;
}
std::string erreur(const std::string &texte) { return "\nErreur de traitement : " + texte + "\n"; }
std::string attention(const std::string &texte) { return "\nAttention : " + texte + "\n"; }

// One run, with the state kept for the checks once the run is over.
struct t_passe {
    int statut = 0;
    std::string ecran;
    t_etat etat;
};

t_passe analyser(const std::string &fichier, const std::string &option, bool terminal = false) {
    t_passe p;
    {
        auto *faux = new t_terminal_factice(terminal);
        faux->rediriger(&p.ecran);
        t_sortie_console sortie(faux, t_page_de_code::UTF8);
        p.etat.sortie = &sortie;
        std::vector<std::string> args = {"kerdan", fichier};
        if (!option.empty()) args.push_back(option);
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        t_bilan bilan = executer_conversion(p.etat, static_cast<int>(args.size()), argv.data());
        p.statut = bilan.statut;
        if (bilan.e_conversion_commencee) {
            sortie.terminer();
        } else {
            sortie.vider();
        }
        p.etat.sortie = nullptr;
    }
    return p;
}

std::string fixture(const std::string &nom) { return lire_fichier(FIXTURES + nom); }

std::string remplacer(std::string texte, const std::string &ancien, const std::string &nouveau) {
    auto i = texte.find(ancien);
    EXPECT_NE(i, std::string::npos) << ancien;
    EXPECT_EQ(texte.find(ancien, i + 1), std::string::npos) << "not unique: " << ancien;
    if (i != std::string::npos) texte.replace(i, ancien.size(), nouveau);
    return texte;
}

// The text up to and including the given line (the rest of the file cut).
std::string couper_apres(const std::string &texte, const std::string &ligne) {
    auto i = texte.find(ligne + "\n");
    EXPECT_NE(i, std::string::npos) << ligne;
    return texte.substr(0, i + ligne.size() + 1);
}

// Writes the text as an E00 file of a fresh directory and gives its name.
std::string deposer(const std::string &rep, const std::string &texte, const std::string &nom = "essai.e00") {
    std::string r = repertoire_temporaire(rep);
    ecrire_fichier(r + nom, texte);
    return r + nom;
}

// The percentage of a position in a file of the given size (integer division).
int pct(size_t position, size_t taille) { return static_cast<int>(position * 100 / taille); }

std::string en_lf(const std::string &crlf) {
    std::string r;
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
        r += crlf[i];
    }
    return r;
}

// The line that a reader skipping empty lines gets from a position.
std::string ligne_a(const std::string &fichier, int64_t position) {
    t_flux *f = t_flux::ouvrir(fichier.c_str(), t_flux::LECTURE);
    if (f == nullptr) return "<absent>";
    f->aller_a(position);
    char ligne[128];
    std::string r = "<fin>";
    while (f->lire_ligne(ligne, sizeof ligne)) {
        if (std::string(ligne) != "\n") {
            r = ligne;
            break;
        }
    }
    delete f;
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// The real exports of tests/corpus with "?", through a pipe.

struct t_cas_corpus {
    const char *fichier;
    int statut;
    std::string ecran;
};

TEST(AnalyseCorpus, EcranPipeAvecPointDInterrogation) {
    const std::string compresse = ligne_arretee(0) + erreur("fichier ARC/INFO compressé. Impossible de continuer");
    const std::string double_precision =
        ligne_arretee(0) + erreur("fichier ARC/INFO en triple précision. Impossible de continuer.\n"
                                  "Sous ARC/INFO, faites \"precison single\" avant de l'exporter.");
    // A grid has no ARC line: taken for points, whose LAB section is missing.
    const std::string grille =
        ligne_arretee(0) + LECTURE + erreur("le mot \"LAB\" est introuvable dans le fichier ARC/INFO");
    const std::vector<t_cas_corpus> cas = {
        // An .ACODE table comes first in the INFO part.
        {"gdal-autotest/testpoly.e00", 0, ligne_analyse("polygones") + TABLETTES},
        {"rarcinfo/derived/wetlands.e00", 0, ligne_analyse("polygones") + TABLETTES},
        // .BND before .AAT, no .TIC; with "?" no default conversion line.
        {"rarcinfo/derived/valencia_single.e00", 0, ligne_analyse("lignes et polygones") + TABLETTES},
        {"gdal-autotest/testpoint.e00", 0, ligne_analyse("points") + TABLETTES},
        {"gdal-autotest/test.e00", 1,
         LEGENDE_ANALYSE + "  100 %   " + erreur("fichier de type impossible à déterminer :\n   il n'y a pas de \"PAL\".")},
        {"gdal-autotest/compressed.e00", 1, compresse},
        {"gdal-autotest/derived/testpoly_partial.e00", 1, compresse},
        {"gdal-autotest/fake_e00grid_compressed.e00", 1, compresse},
        {"rarcinfo/derived/wetlands_full.e00", 1, compresse},
        {"rarcinfo/valencia.e00", 1, double_precision},
        {"arce00/cis_20170911.e00", 1, double_precision},
        {"gdal-autotest/fake_e00grid.e00", 1, grille},
        {"gdal-autotest/derived/fake_e00grid_compressed.e00", 1, grille},
        // Cut in the ARC section: the measure reads to the end of the file,
        // whose last refresh stands at the end (100).
        {"gdal-autotest/derived/compressed.e00", 1, ligne_arretee(100) + LECTURE + erreur("fin de fichier atteinte")},
    };
    for (const auto &c : cas) {
        std::string nom = repertoire_corpus() + c.fichier;
        ASSERT_TRUE(fichier_existe(nom)) << "corpus file missing: " << nom;
        t_resultat r = convertir({nom, "?"});
        EXPECT_EQ(r.statut, c.statut) << c.fichier;
        EXPECT_EQ(r.ecran, c.ecran) << c.fichier;
    }
}

TEST(AnalyseCorpus, LignesEtPolygonesParDefaut) {
    std::string source = repertoire_corpus() + "rarcinfo/derived/valencia_single.e00";
    ASSERT_TRUE(fichier_existe(source)) << "corpus file missing: " << source;
    std::string nom = deposer("corpus_defaut", lire_fichier(source), "valencia_single.e00");
    t_passe p = analyser(nom, "");
    std::string attendu = ligne_analyse("lignes et polygones") + "   ( conversion en polygones par défaut )\n" + TABLETTES;
    EXPECT_EQ(p.ecran.substr(0, attendu.size()), attendu);
    EXPECT_EQ(p.etat.i_type_voulu_de_fichier, TYPE_POLYGONES);
}

// On a terminal the value is put in place: first a move one row up to
// column 42, then moves on the same row, each new value once, rising.
TEST(AnalyseCorpus, EcranTerminal) {
    struct t_cas {
        const char *fichier;
        std::string fin;
    };
    const std::vector<t_cas> cas = {
        {"gdal-autotest/testpoly.e00", "polygones\n" + TABLETTES},
        {"rarcinfo/derived/wetlands.e00", "polygones\n" + TABLETTES},
        {"rarcinfo/derived/valencia_single.e00", "lignes et polygones\n" + TABLETTES},
        {"gdal-autotest/testpoint.e00", "points\n" + TABLETTES},
    };
    const std::regex valeurs("<0,42>([ 0-9]{3}) %");
    for (const auto &c : cas) {
        std::string nom = repertoire_corpus() + c.fichier;
        ASSERT_TRUE(fichier_existe(nom)) << "corpus file missing: " << nom;
        t_passe p = analyser(nom, "?", true);
        EXPECT_EQ(p.statut, 0);
        const std::string debut = LEGENDE_ANALYSE + "\n<-1,42>  0 %";
        const std::string fin = "<0,42>100 %   " + c.fin;
        ASSERT_GE(p.ecran.size(), debut.size() + fin.size()) << p.ecran;
        EXPECT_EQ(p.ecran.substr(0, debut.size()), debut) << c.fichier;
        EXPECT_EQ(p.ecran.substr(p.ecran.size() - fin.size()), fin) << c.fichier;
        std::string milieu = p.ecran.substr(debut.size(), p.ecran.size() - debut.size() - fin.size());
        // Nothing but values in place between the two ends.
        EXPECT_EQ(std::regex_replace(milieu, valeurs, ""), "") << c.fichier << ": " << milieu;
        int precedent = 0;
        int nombre = 0;
        for (auto it = std::sregex_iterator(milieu.begin(), milieu.end(), valeurs); it != std::sregex_iterator(); ++it) {
            int v = std::stoi((*it)[1].str());
            EXPECT_GT(v, precedent) << c.fichier;
            EXPECT_LE(v, 100);
            precedent = v;
            ++nombre;
        }
        EXPECT_GT(nombre, 5) << c.fichier;
    }
}

// ---------------------------------------------------------------------------
// The terminal display, exactly, on a small points coverage.
//
// points.e00 has 1401 bytes. The value is refreshed once at the start (0),
// before each line read while measuring the LAB section (the lines start at
// 32, 81, 138, 187, and 244 for the TOL line that ends it), and after each
// line of the .BND table (they end at 421, 492, 563, 634, 691); the word
// searches refresh nothing. 100 × position ÷ 1401 gives 0, 2, 5, 9, 13, 17,
// 30, 35, 40, 45, 49; then 100 is written, three blanks and the type.
TEST(AnalyseTerminal, ValeursEnPlaceSurUnPetitFichier) {
    ASSERT_EQ(fixture("points.e00").size(), 1401u);
    t_passe p = analyser(FIXTURES + "points.e00", "?", true);
    EXPECT_EQ(p.statut, 0);
    EXPECT_EQ(p.ecran, LEGENDE_ANALYSE + "\n<-1,42>  0 %<0,42>  2 %<0,42>  5 %<0,42>  9 %<0,42> 13 %<0,42> 17 %"
                                 "<0,42> 30 %<0,42> 35 %<0,42> 40 %<0,42> 45 %<0,42> 49 %<0,42>100 %   points\n");
    // Through a pipe the same screen, without any move.
    t_passe q = analyser(FIXTURES + "points.e00", "?", false);
    EXPECT_EQ(q.ecran, ligne_analyse("points"));
}

TEST(AnalyseTerminal, RefusDesLePremierMot) {
    std::string nom = deposer("terminal_compresse", remplacer(fixture("polygones.e00"), "EXP  0", "EXP  1"));
    t_passe p = analyser(nom, "?", true);
    EXPECT_EQ(p.statut, 1);
    EXPECT_EQ(p.ecran, LEGENDE_ANALYSE + "\n<-1,42>  0 %\nErreur de traitement : fichier ARC/INFO compressé. Impossible de continuer\n");
}

// A warning during the analysis leaves the cursor under the caption's line
// while the value goes on being put in place above it; the run ends below
// the warning, never over it.
TEST(AnalyseTerminal, AvertissementPendantLAnalyse) {
    std::string texte = fixture("polygones.e00");
    texte = remplacer(texte, "POLYGONES.TIC                   XX   3   3  12         1",
                      "POLYGONES.TIC                   XX   3   3  12         0");
    texte = remplacer(texte, "          1 0.0000000E+00 0.0000000E+00\nEOI", "EOI");
    std::string nom = deposer("terminal_vide", texte);
    t_passe pipe = analyser(nom, "?");
    EXPECT_EQ(pipe.statut, 0);
    EXPECT_EQ(pipe.ecran, ligne_analyse("polygones") + "Attention : la table \"TIC\" est vide\n");
    t_passe term = analyser(nom, "?", true);
    EXPECT_EQ(term.statut, 0);
    const std::string fin = "<0,42>100 %   polygones\n<1,1>";
    ASSERT_GE(term.ecran.size(), fin.size());
    EXPECT_EQ(term.ecran.substr(term.ecran.size() - fin.size()), fin) << term.ecran;
    EXPECT_NE(term.ecran.find("\nAttention : la table \"TIC\" est vide\n<-2,42>"), std::string::npos) << term.ecran;
}

TEST(AnalyseTerminal, UneValeurInchangeeNEstPasReecrite) {
    std::string ecran;
    {
        auto *faux = new t_terminal_factice(true);
        faux->rediriger(&ecran);
        t_sortie_console sortie(faux, t_page_de_code::UTF8);
        t_etat e;
        e.sortie = &sortie;
        LEGENDE(e, "Analyse :\n", "Analyse :");
        POURCENTAGE(e, 0);
        POURCENTAGE(e, 0);
        POURCENTAGE(e, 7);
        POURCENTAGE(e, 100);
        POURCENTAGE(e, 100);
        POURCENTAGE(e, 100, true);  // the final value of the analysis: written whatever was shown
        // A new phase shows its first value, whatever the last phase showed.
        LEGENDE(e, "Suite :\n", "Suite :");
        POURCENTAGE(e, 100);
        sortie.vider();
    }
    EXPECT_EQ(ecran, "Analyse :\n<-1,42>  0 %<0,42>  7 %<0,42>100 %<0,42>100 %Suite :\n<-1,42>100 %");
}

// ---------------------------------------------------------------------------
// Options against coverage types.

struct t_cas_option {
    const char *fichier;
    const char *option;
    int statut;
    std::string analyse;  // the screen of the analysis (whole screen when refused)
    int voulu;            // wanted type when accepted
    const char *donnees;  // first record line of the attribute table kept
};

TEST(AnalyseOptions, TableDesCas) {
    const std::string pat = "-1.0000000E+02 4.0000000E+01          1          0\n";
    const std::string pat_points = " 1.0000000E+02 4.0000000E+01          1          1\n";
    const std::string aat = "          1          2          2          1 1.0000000E+01          1          0\n";
    const std::string fermes = "   -> conversion des polygones en arcs fermés\n";
    const std::string defaut = "   ( conversion en polygones par défaut )\n";
    const std::string inutile = "   ( il était inutile de demander la conversion en lignes )\n";
    const std::string en_lignes = "   -> conversion en lignes\n";
    const std::string refus_l = erreur("pas de conversion en lignes permise. Utilisez l'option \"a\"");
    const std::string refus_a = erreur("pas de conversion en arcs fermés permise");
    const std::string refus_pa = erreur("pas de conversion en arcs fermés permise.");
    const std::string refus_pl = erreur("pas de conversion en lignes permise.");
    const std::string P = ligne_analyse("polygones"), L = ligne_analyse("lignes"),
                      LP = ligne_analyse("lignes et polygones"), PT = ligne_analyse("points");
    const std::vector<t_cas_option> cas = {
        {"polygones.e00", "", 0, P, TYPE_POLYGONES, pat.c_str()},
        {"polygones.e00", "?", 0, P, TYPE_POLYGONES, pat.c_str()},
        {"polygones.e00", "r", 0, P, TYPE_POLYGONES, pat.c_str()},
        {"polygones.e00", "a", 0, P + fermes, TYPE_ARCS_FERMES, pat.c_str()},
        {"polygones.e00", "ar", 0, P + fermes, TYPE_ARCS_FERMES, pat.c_str()},
        {"polygones.e00", "RA", 0, P + fermes, TYPE_ARCS_FERMES, pat.c_str()},
        {"polygones.e00", "l", 1, P + refus_l, 0, nullptr},
        {"polygones.e00", "lr", 1, P + refus_l, 0, nullptr},
        {"polygones.e00", "rl", 1, P + refus_l, 0, nullptr},
        {"lignes.e00", "", 0, L, TYPE_LIGNES, aat.c_str()},
        {"lignes.e00", "?", 0, L, TYPE_LIGNES, aat.c_str()},
        {"lignes.e00", "R", 0, L, TYPE_LIGNES, aat.c_str()},
        {"lignes.e00", "a", 1, L + refus_a, 0, nullptr},
        {"lignes.e00", "ar", 1, L + refus_a, 0, nullptr},
        {"lignes.e00", "ra", 1, L + refus_a, 0, nullptr},
        {"lignes.e00", "l", 0, L + inutile, TYPE_LIGNES, aat.c_str()},
        {"lignes.e00", "Lr", 0, L + inutile, TYPE_LIGNES, aat.c_str()},
        {"lignes.e00", "rl", 0, L + inutile, TYPE_LIGNES, aat.c_str()},
        {"lignes_polygones.e00", "", 0, LP + defaut, TYPE_POLYGONES, pat.c_str()},
        {"lignes_polygones.e00", "r", 0, LP + defaut, TYPE_POLYGONES, pat.c_str()},
        {"lignes_polygones.e00", "?", 0, LP, TYPE_POLYGONES, pat.c_str()},
        {"lignes_polygones.e00", "a", 0, LP + fermes, TYPE_ARCS_FERMES, pat.c_str()},
        {"lignes_polygones.e00", "ar", 0, LP + fermes, TYPE_ARCS_FERMES, pat.c_str()},
        {"lignes_polygones.e00", "ra", 0, LP + fermes, TYPE_ARCS_FERMES, pat.c_str()},
        {"lignes_polygones.e00", "l", 0, LP + en_lignes, TYPE_LIGNES, aat.c_str()},
        {"lignes_polygones.e00", "lr", 0, LP + en_lignes, TYPE_LIGNES, aat.c_str()},
        {"lignes_polygones.e00", "rl", 0, LP + en_lignes, TYPE_LIGNES, aat.c_str()},
        {"pat_avant_aat.e00", "?", 0, LP, TYPE_POLYGONES, pat.c_str()},
        {"pat_avant_aat.e00", "l", 0, LP + en_lignes, TYPE_LIGNES, aat.c_str()},
        {"points.e00", "", 0, PT, TYPE_POINTS, pat_points.c_str()},
        {"points.e00", "?", 0, PT, TYPE_POINTS, pat_points.c_str()},
        {"points.e00", "r", 0, PT, TYPE_POINTS, pat_points.c_str()},
        {"points.e00", "a", 1, PT + refus_pa, 0, nullptr},
        {"points.e00", "ar", 1, PT + refus_pa, 0, nullptr},
        {"points.e00", "ra", 1, PT + refus_pa, 0, nullptr},
        {"points.e00", "l", 1, PT + refus_pl, 0, nullptr},
        {"points.e00", "lr", 1, PT + refus_pl, 0, nullptr},
        {"points.e00", "rl", 1, PT + refus_pl, 0, nullptr},
    };
    int n = 0;
    for (const auto &c : cas) {
        std::string nom = deposer("options" + std::to_string(n++), fixture(c.fichier), c.fichier);
        t_passe p = analyser(nom, c.option);
        std::string quoi = std::string(c.fichier) + " " + c.option;
        EXPECT_EQ(p.statut, c.statut) << quoi << "\n" << p.ecran;
        if (c.statut == 1) {
            EXPECT_EQ(p.ecran, c.analyse) << quoi;
            continue;
        }
        if (std::string(c.option) == "?") {
            EXPECT_EQ(p.ecran, c.analyse) << quoi;
        } else {
            EXPECT_EQ(p.ecran.substr(0, c.analyse.size()), c.analyse) << quoi;
        }
        EXPECT_EQ(p.etat.i_type_voulu_de_fichier, c.voulu) << quoi;
        EXPECT_EQ(ligne_a(nom, p.etat.l_pos_debut_donnees_label), c.donnees) << quoi;
    }
}

// ---------------------------------------------------------------------------
// Sections, tables and the coverage type.

TEST(AnalyseTypes, CasDeFichiers) {
    struct t_cas {
        const char *fichier;
        int statut;
        std::string ecran;
    };
    std::string sans_bnd = fixture("sans_bnd.e00");
    const std::vector<t_cas> cas = {
        {"pff.e00", 1,
         LEGENDE_ANALYSE + "  100 %   " +
             erreur("la couverture n'est pas terminée !\n   Le \"PFF\" doit être transformé en \"PAL\" sous "
                    "ARC/INFO par la commande \"build\"")},
        // A .PAT without a polygon section does not make polygons.
        {"sans_pal.e00", 1,
         LEGENDE_ANALYSE + "  100 %   " + erreur("fichier de type impossible à déterminer :\n   il n'y a pas de \"PAL\".")},
        {"sans_aat_pat.e00", 1,
         LEGENDE_ANALYSE + "  100 %   " + erreur("fichier de type impossible à déterminer :\n   pas de \".AAT\" ni de \".PAT\".")},
        // An unknown table first (records that wrap, are short or empty),
        // .BND before .AAT, no .TIC.
        {"tables_inconnues.e00", 0, ligne_analyse("lignes et polygones")},
        // No bounds table at all: the last refresh was at the start of the
        // EOI line (after the .TIC records).
        {"sans_bnd.e00", 1,
         ligne_arretee(pct(sans_bnd.rfind("EOI\n"), sans_bnd.size())) +
             erreur("le mot inclu \".BND\" est introuvable dans le fichier ARC/INFO")},
    };
    for (const auto &c : cas) {
        t_passe p = analyser(FIXTURES + c.fichier, "?");
        EXPECT_EQ(p.statut, c.statut) << c.fichier;
        EXPECT_EQ(p.ecran, c.ecran) << c.fichier;
    }
}

TEST(AnalyseTypes, SectionsEtPositions) {
    std::string nom = FIXTURES + "lignes_polygones.e00";
    t_passe p = analyser(nom, "?");
    ASSERT_EQ(p.statut, 0);
    const t_etat &e = p.etat;
    EXPECT_EQ(e.i_type_reel_du_fichier, TYPE_LIGNES_ET_POLYGONES);
    EXPECT_TRUE(e.e_table_des_polygones_presente);
    EXPECT_FALSE(e.e_table_PFF_presente);
    EXPECT_EQ(ligne_a(nom, e.l_pos_debut_table_arcs),
              "         1         1         1         2         1         2         3\n");
    EXPECT_EQ(ligne_a(nom, e.l_pos_fin_table_arcs), "LAB  2\n");
    EXPECT_EQ(ligne_a(nom, e.l_pos_debut_table_poly),
              "         2 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01\n");
    EXPECT_EQ(ligne_a(nom, e.l_pos_fin_table_poly), "IFO  2\n");
    EXPECT_EQ(ligne_a(nom, e.l_pos_table_labels_lignes), "LP.AAT                          XX   7   7  28         2\n");
    EXPECT_EQ(ligne_a(nom, e.l_pos_table_labels_polygones), "LP.PAT                          XX   4   4  16         2\n");
    EXPECT_EQ(ligne_a(nom, e.l_pos_noms_des_attributs).substr(0, 16), "LP-ID           ");
    EXPECT_EQ(e.i_nb_attributs_reels, 1);
    EXPECT_EQ(e.i_nb_attributs_utilises, 1);
    EXPECT_EQ(e.l_nb_labels, 2);
    // The analysis leaves the input at its start.
    t_passe pts = analyser(FIXTURES + "points.e00", "?");
    EXPECT_EQ(ligne_a(FIXTURES + "points.e00", pts.etat.l_pos_debut_table_poly),
              "         1         2 5.0000000E+00 5.0000000E+00\n");
    EXPECT_EQ(ligne_a(FIXTURES + "points.e00", pts.etat.l_pos_fin_table_poly), "TOL  2\n");
}

// Hand-made variants of the small coverages, each stopped by one rule.
TEST(AnalyseRefus, TableDesCas) {
    const std::string poly = fixture("polygones.e00");
    const std::string pts = fixture("points.e00");
    const std::string lig = fixture("lignes.e00");
    const std::string inc = fixture("tables_inconnues.e00");
    struct t_cas {
        std::string nom;
        std::string texte;
        int statut;
        std::string ecran;
    };
    std::vector<t_cas> cas;
    auto ajouter = [&](std::string nom, std::string texte, int statut, std::string ecran) {
        cas.push_back({std::move(nom), std::move(texte), statut, std::move(ecran)});
    };
    ajouter("compresse", remplacer(poly, "EXP  0", "EXP  1"), 1,
            ligne_arretee(0) + erreur("fichier ARC/INFO compressé. Impossible de continuer"));
    ajouter("exp_minuscules", remplacer(poly, "EXP  0", "exp  0"), 0, ligne_analyse("polygones"));
    ajouter("exp_illisible", remplacer(poly, "EXP  0", "EXP  X"), 1,
            ligne_arretee(0) + erreur("l'en-tête \"EXP\" du fichier ARC/INFO est illisible"));
    ajouter("exp_seul", remplacer(poly, "EXP  0 /ESSAI/POLYGONES.E00\n", "EXP\n"), 1,
            ligne_arretee(0) + erreur("l'en-tête \"EXP\" du fichier ARC/INFO est illisible"));
    ajouter("sans_exp", remplacer(poly, "EXP  0 /ESSAI/POLYGONES.E00\n", ""), 1,
            ligne_arretee(0) + LECTURE + erreur("le mot \"EXP\" est introuvable dans le fichier ARC/INFO"));
    ajouter("lignes_vides", remplacer(remplacer(poly, "EXP  0 /ESSAI/POLYGONES.E00\n", "\n\nEXP  0 /ESSAI/POLYGONES.E00\n\n"),
                                      "IFO  2\n", "\nIFO  2\n\n"),
            0, ligne_analyse("polygones"));
    ajouter("precision_3", remplacer(poly, "ARC  2", "ARC  3"), 1,
            ligne_arretee(0) + erreur("fichier ARC/INFO en triple précision. Impossible de continuer.\n"
                                      "Sous ARC/INFO, faites \"precison single\" avant de l'exporter."));
    ajouter("sans_precision", remplacer(poly, "ARC  2", "ARC"), 1,
            ligne_arretee(0) + erreur("la précision de la section \"ARC\" est illisible dans le fichier ARC/INFO"));
    ajouter("arc_minuscules", remplacer(poly, "ARC  2", "arc  2"), 0, ligne_analyse("polygones"));
    // The closing record first: no arcs, so the labels make a points coverage.
    {
        std::string t = poly;
        auto debut = t.find("ARC  2\n") + 7;
        auto fin = t.find("        -1         0         0         0         0         0         0\nLAB");
        t.erase(debut, fin - debut);
        // Its .PAT pairs with the polygons, not with the one label.
        ajouter("arcs_vides", t, 1,
                ligne_analyse("points") + erreur("la table \".PAT\" a 2 enregistrements pour 1 point"));
    }
    ajouter("coupe_dans_arc", couper_apres(poly, " 0.0000000E+00 0.0000000E+00 0.0000000E+00 1.0000000E+01"), 1,
            ligne_arretee(100) + LECTURE + erreur("fin de fichier atteinte"));
    ajouter("coupe_avant_pal", couper_apres(poly, "LAB  2"), 1,
            ligne_arretee(100) + LECTURE + erreur("fin de fichier atteinte"));
    ajouter("coupe_dans_pal", couper_apres(poly, "PAL  2"), 1,
            ligne_arretee(100) + LECTURE + erreur("le mot \"PAL\" est introuvable dans le fichier ARC/INFO"));
    ajouter("coupe_dans_lab", couper_apres(pts, "LAB  2"), 1,
            ligne_arretee(100) + LECTURE + erreur("le mot \"LAB\" est introuvable dans le fichier ARC/INFO"));
    {
        // Cut after "IFO": the last refresh stood at the IFO line's start.
        std::string t = couper_apres(poly, "IFO  2");
        ajouter("coupe_apres_ifo", t, 1,
                ligne_arretee(pct(t.find("IFO  2"), t.size())) + LECTURE + erreur("fin de fichier atteinte"));
    }
    // Cut right after a table's header: no line of the table is read, the
    // last refresh stood where the last line before it was read.
    {
        std::string t = couper_apres(poly, "POLYGONES.BND                   XX   4   4  16         1");
        ajouter("coupe_dans_bnd", t, 1,
                ligne_arretee(pct(t.find("IFO  2"), t.size())) + LECTURE +
                    erreur("la table \".BND\" ne peut être lue en entier dans le fichier ARC/INFO"));
    }
    ajouter("coupe_dans_pat",
            couper_apres(poly, "PERIMETER         4-1   54-1  12 3 60-1  -1  -1-1                   2-"), 1,
            ligne_arretee(100) + LECTURE +
                erreur("la table \".PAT\" ne peut être lue en entier dans le fichier ARC/INFO"));
    {
        // After the .PAT records (refreshed), the search for the next table.
        std::string t = couper_apres(poly, "POLYGONES.TIC                   XX   3   3  12         1");
        ajouter("coupe_dans_tic", t, 1,
                ligne_arretee(pct(t.find("POLYGONES.TIC"), t.size())) + LECTURE +
                    erreur("la table \".TIC\" ne peut être lue en entier dans le fichier ARC/INFO"));
        // No polygon section: the search for one refreshed up to IFO.
        std::string u = couper_apres(lig, "LIGNES.AAT                      XX   7   7  28         2");
        ajouter("coupe_dans_aat", u, 1,
                ligne_arretee(pct(u.find("IFO  2"), u.size())) + LECTURE +
                    erreur("la table \".AAT\" ne peut être lue en entier dans le fichier ARC/INFO"));
    }
    // After the .AAT records the next table is searched: none before the end.
    ajouter("rien_apres_aat",
            couper_apres(lig, "          2          1          2          1 1.0000000E+01          2          0"), 1,
            ligne_arretee(100) + LECTURE + erreur("le mot inclu \".BND\" est introuvable dans le fichier ARC/INFO"));
    ajouter("rien_apres_pat", couper_apres(poly, " 1.0000000E+02 4.0000000E+01          2          1"), 1,
            ligne_arretee(100) + LECTURE + erreur("le mot inclu \".TIC\" est introuvable dans le fichier ARC/INFO"));
    {
        // An unknown table and then the end: the last refresh stood at the
        // IFO line (end of the PAL measure).
        std::string t = couper_apres(inc, "AUTRE.ACODE                     XX   2   2  80         4");
        ajouter("coupe_dans_inconnue", t, 1,
                ligne_arretee(pct(t.find("IFO  2"), t.size())) + LECTURE +
                    erreur("le mot \"EOI\" est introuvable dans le fichier ARC/INFO"));
    }
    ajouter("sans_eoi", remplacer(poly, "EOI\nEOS\n", ""), 1,
            ligne_arretee(100) + LECTURE + erreur("fin de fichier atteinte"));
    // A line of the INFO part that names no table is passed over like an
    // unknown table's header.
    ajouter("ligne_inconnue", remplacer(poly, "POLYGONES.PAT ", "XYZ\nPOLYGONES.PAT "), 0, ligne_analyse("polygones"));
    {
        // Points: the .BND is searched after IFO; the last refresh was the
        // start of the TOL line that closed the LAB section.
        std::string t = pts;
        auto debut = t.find("POINTS.BND");
        auto fin = t.find("POINTS.PAT");
        t.erase(debut, fin - debut);
        ajouter("points_sans_bnd", t, 1,
                ligne_arretee(pct(t.find("TOL  2"), t.size())) + LECTURE +
                    erreur("le mot inclu \".BND\" est introuvable dans le fichier ARC/INFO"));
        std::string u = pts;
        debut = u.find("POINTS.PAT");
        fin = u.find("POINTS.TIC");
        u.erase(debut, fin - debut);
        // The last refresh was after the bounds record.
        ajouter("points_sans_pat", u, 1,
                ligne_arretee(pct(u.find("POINTS.TIC"), u.size())) + LECTURE +
                    erreur("le mot inclu \".PAT\" est introuvable dans le fichier ARC/INFO"));
    }
    // Empty tables: a warning, and the analysis goes on.
    {
        std::string t = remplacer(poly, "POLYGONES.TIC                   XX   3   3  12         1",
                                  "POLYGONES.TIC                   XX   3   3  12         0");
        t = remplacer(t, "          1 0.0000000E+00 0.0000000E+00\nEOI", "EOI");
        // The warning comes with the value under 100: the rest of the line
        // comes later, on the caption's line, and the run ends below it.
        ajouter("tic_vide", t, 0, ligne_analyse("polygones") + "Attention : la table \"TIC\" est vide\n");
        std::string a = remplacer(lig, "LIGNES.AAT                      XX   7   7  28         2",
                                  "LIGNES.AAT                      XX   7   7  28         0");
        a = remplacer(a, "          1          2          2          1 1.0000000E+01          1          0\n"
                         "          2          1          2          1 1.0000000E+01          2          0\n", "");
        // No record for the two arcs: refused once the table is read.
        ajouter("aat_vide", a, 1,
                ligne_analyse("lignes") + "Attention : la table \"AAT\" est vide\n" +
                    erreur("la table \".AAT\" a 0 enregistrement pour 2 arcs"));
        // An empty bounds table gives no bounds: the warning, then the
        // refusal below it (the value put in place on the caption's row in
        // between does not bring the refusal over the warning).
        std::string b = remplacer(poly, "POLYGONES.BND                   XX   4   4  16         1",
                                  "POLYGONES.BND                   XX   4   4  16         0");
        b = remplacer(b, "\n 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01\n", "\n");
        ajouter("bnd_vide", b, 1,
                ligne_arretee(pct(b.find("POLYGONES.PAT"), b.size())) + "\nAttention : la table \"BND\" est vide" +
                    erreur("la table \".BND\" ne donne pas les limites de la couverture"));
    }
    for (size_t i = 0; i < cas.size(); ++i) {
        const auto &c = cas[i];
        std::string nom = deposer("refus_" + c.nom, c.texte);
        t_resultat r = convertir({nom, "?"});
        EXPECT_EQ(r.statut, c.statut) << c.nom;
        EXPECT_EQ(r.ecran, c.ecran) << c.nom;
    }
}

TEST(AnalyseRefus, FichierVide) {
    std::string nom = deposer("vide", "");
    t_resultat r = convertir({nom, "?"});
    EXPECT_EQ(r.statut, 1);
    // Size 0: the first value is 100, nothing to divide by.
    EXPECT_EQ(r.ecran, ligne_arretee(100) + LECTURE + erreur("le mot \"EXP\" est introuvable dans le fichier ARC/INFO"));
}

TEST(AnalyseRefus, PourcentageDUnIntervalleVide) {
    std::string nom = deposer("intervalle", "abc\n");
    t_flux *f = t_flux::ouvrir(nom.c_str(), t_flux::LECTURE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, 0), 100);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 3, 3), 100);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, 5), 0);
    f->aller_a(5);
    EXPECT_EQ(i_pourcentage_traitement_fich(f, 0, 5), 100);
    delete f;
}

// ---------------------------------------------------------------------------
// Degrees, metres, kilometres: the bounds decide.

TEST(AnalyseBornes, DegresMetresKilometres) {
    struct t_cas {
        float xmin, ymin, xmax, ymax;
        bool degres, km;
    };
    const std::vector<t_cas> cas = {
        {-180.0f, -90.0f, 180.0f, 90.0f, true, false},
        {0.0f, 0.0f, 10.0f, 10.0f, true, false},
        {-180.5f, -90.0f, 180.0f, 90.0f, false, true},
        {-180.0f, -90.5f, 180.0f, 90.0f, false, true},
        {-180.0f, -90.0f, 180.5f, 90.0f, false, true},
        {-180.0f, -90.0f, 180.0f, 90.5f, false, true},
        {0.0f, 0.0f, 100000.0f, 100000.0f, false, true},
        {100000.0f, 0.0f, 100000.0f, 10.0f, false, true},
        {0.0f, 100000.0f, 10.0f, 100000.0f, false, true},
        {0.0f, 0.0f, 100000.5f, 100000.0f, false, false},
        {0.0f, 0.0f, 100000.0f, 100000.5f, false, false},
        {100000.5f, 0.0f, 100001.0f, 10.0f, false, false},
        {0.0f, 100000.5f, 10.0f, 100001.0f, false, false},
        {-1000000.0f, -1300000.0f, 100000.0f, 100000.0f, false, true},
        {-1000000.0f, -1300000.0f, 1000000.0f, 1300000.0f, false, false},
    };
    const std::string ancien = "\n 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01\n";
    int n = 0;
    for (const auto &c : cas) {
        char bornes[80];
        std::snprintf(bornes, sizeof bornes, "%14.7E%14.7E%14.7E%14.7E", c.xmin, c.ymin, c.xmax, c.ymax);
        for (bool crlf : {false, true}) {
            std::string texte = remplacer(fixture("polygones.e00"), ancien, std::string("\n") + bornes + "\n");
            if (crlf) texte = en_crlf(texte);
            std::string nom = deposer("bornes" + std::to_string(n++), texte);
            t_passe p = analyser(nom, "?");
            EXPECT_EQ(p.statut, 0) << bornes;
            EXPECT_EQ(p.ecran, ligne_analyse("polygones") + (c.degres ? "" : TABLETTES)) << bornes;
            EXPECT_EQ(p.etat.e_degres_decimaux, c.degres) << bornes;
            if (!c.degres) {
                EXPECT_EQ(p.etat.e_coordonnees_tablettes_en_km, c.km) << bornes;
                EXPECT_EQ(ligne_a(nom, p.etat.l_pos_coordonnees_tablettes), std::string(bornes) + "\n") << bornes;
            }
        }
    }
}

// Bounds that are no finite number (NaN, an infinity, past the range of a
// float) cannot give the coordinate system: refused, in single and in
// double precision, wherever the value stands among the four.
TEST(AnalyseBornes, ValeursNonFiniesRefusees) {
    const std::string refus = erreur("la table \".BND\" ne donne pas les limites de la couverture");
    auto finit_par = [](const std::string &texte, const std::string &fin) {
        return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
    };
    const std::string ancien = "\n 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01\n";
    const char *const mauvais[] = {"           NaN", "           nan", "           inf", "     -Infinity",
                                   " 1.0000000E+39", "-3.4100000E+38"};
    int n = 0;
    for (const char *valeur : mauvais) {
        for (int place = 0; place < 4; ++place) {
            std::string bornes = ancien;
            bornes.replace(1 + static_cast<size_t>(place) * 14, 14, valeur);
            std::string nom = deposer("bornes_nan" + std::to_string(n++),
                                      remplacer(fixture("polygones.e00"), ancien, bornes));
            for (const char *option : {"?", ""}) {
                t_passe p = analyser(nom, option);
                EXPECT_EQ(p.statut, 1) << bornes;
                EXPECT_TRUE(finit_par(p.ecran, refus)) << bornes << p.ecran;
            }
        }
    }
    // Double precision: a record of four 24-character reals, each copied
    // into the MIF as it stands, so a text that is not wholly a number
    // ("1.#INF", as some systems print an infinity) is refused too.
    const std::string double_ancien = " 5.12000123456789006E+05-4.65000098765431996E+06";
    for (const char *valeur : {"                     nan", "                    -inf", "   1.#INF000000000000000"}) {
        std::string texte = fixture("../double/points_double.e00");
        std::string nom = deposer("bornes_nan" + std::to_string(n++),
                                  remplacer(texte, double_ancien, valeur + double_ancien.substr(24)));
        t_resultat r = convertir({nom, "--double"});
        EXPECT_EQ(r.statut, 1) << valeur;
        EXPECT_TRUE(finit_par(r.ecran, refus)) << valeur << r.ecran;
    }
}

// ---------------------------------------------------------------------------
// Attribute items.

namespace {

// An item definition line as ARC/INFO writes it: the name, the width in the
// four columns from offset 15, the position, the output width, the type code
// at offset 35.
std::string definition(const std::string &nom, int largeur, char type) {
    char ligne[128];
    std::snprintf(ligne, sizeof ligne, "%-15.16s%4d-1  134-1%4d-1 %c0-1  -1  -1-1%20d-", nom.c_str(), largeur,
                  largeur, type, 4);
    return ligne;
}

const char *const ID_POLYGONES = "POLYGONES-ID      4-1  134-1   5-1 50-1  -1  -1-1                   4-";

}  // namespace

TEST(AnalyseAttributs, LargeursEtTypes) {
    // The helper writes the lines of the real exports.
    ASSERT_EQ(definition("POLYGONES-ID", 4, '5').substr(0, 28), std::string(ID_POLYGONES).substr(0, 28));
    ASSERT_EQ(definition("POLYGONES-ID", 4, '5').substr(34), std::string(ID_POLYGONES).substr(34));
    struct t_cas {
        char type;
        int largeur;
        int gardee;  // 0: width refused, -1: type refused
    };
    const std::vector<t_cas> cas = {
        {'1', 8, 8},     {'1', 7, 0},     {'1', 9, 0},    {'2', 1, 1},   {'2', 30, 30}, {'2', 4096, 4096},
        {'2', 0, 0},     {'2', 4097, 0},  {'3', 1, 1},    {'3', 16, 16}, {'3', 17, 0},  {'3', 0, 0},
        {'4', 1, 14},    {'4', 9, 14},    {'4', 14, 14},  {'4', 15, 0},  {'4', 0, 0},   {'5', 4, 11},
        {'5', 2, 0},     {'5', 8, 0},     {'6', 4, 14},   {'6', 8, 24},  {'6', 6, 0},   {'6', 0, 0},
        {'7', 4, -1},    {'0', 4, -1},    {' ', 4, -1},   {'9', 8, -1},
    };
    int n = 0;
    for (const auto &c : cas) {
        std::string ligne = definition("VALEUR", c.largeur, c.type);
        std::string nom = deposer("attributs" + std::to_string(n++), remplacer(fixture("polygones.e00"), ID_POLYGONES, ligne));
        t_passe p = analyser(nom, "?");
        std::string quoi = ligne;
        if (c.gardee > 0) {
            EXPECT_EQ(p.statut, 0) << quoi;
            EXPECT_EQ(p.ecran, ligne_analyse("polygones")) << quoi;
            EXPECT_EQ(p.etat.i_nb_attributs_reels, 1);
        } else if (c.gardee == 0) {
            EXPECT_EQ(p.statut, 1) << quoi;
            EXPECT_EQ(p.ecran, ligne_analyse("polygones") +
                                   erreur("Longueur de l'attribut non prévue dans la ligne : " + ligne + "\n"))
                << quoi;
        } else {
            EXPECT_EQ(p.statut, 1) << quoi;
            EXPECT_EQ(p.ecran, ligne_analyse("polygones") + erreur("type d'ATTRIBUT indéfini dans la ligne :\n" + ligne + "\n"))
                << quoi;
        }
    }
}

// What the run keeps of each item: its code and its width in a record.
TEST(AnalyseAttributs, CodesEtLargeursGardes) {
    std::string texte = fixture("polygones.e00");
    texte = remplacer(texte, "POLYGONES.PAT                   XX   4   4  16         2",
                      "POLYGONES.PAT                   XX   9   9  16         2");
    texte = remplacer(texte, std::string(ID_POLYGONES) + "\n",
                      definition("DATE", 8, '1') + "\n" + definition("NOM", 30, '2') + "\n" +
                          definition("ENTIER", 5, '3') + "\n" + definition("NOMBRE", 9, '4') + "\n" +
                          definition("BINAIRE", 4, '5') + "\n" + definition("REEL", 8, '6') + "\n");
    std::string nom = deposer("codes", texte);
    t_passe p = analyser(nom, "?");
    ASSERT_EQ(p.statut, 0) << p.ecran;
    EXPECT_EQ(p.etat.i_nb_attributs_reels, 6);
    EXPECT_EQ(p.etat.i_nb_attributs_utilises, 6);
    // The arrays are freed at the end of the run: check them in a run of the
    // analysis alone.
    t_etat e;
    std::string ecran;
    auto *faux = new t_terminal_factice(false);
    faux->rediriger(&ecran);
    t_sortie_console sortie(faux, t_page_de_code::UTF8);
    e.sortie = &sortie;
    std::string arg = nom;
    char prog[] = "kerdan", opt[] = "?";
    char *argv[] = {prog, arg.data(), opt, nullptr};
    ASSERT_TRUE(e_teste_usage(e, e, 3, argv));
    bool analyse = false;
    // The clean exit taken after the checks frees what the analysis holds.
    int statut = executer_protege(e, [&] {
        debut(e);
        analyse_du_fichier_arc_info(e);
        analyse = true;
        const unsigned char codes[] = {1, 2, 3, 4, 5, 6};
        const int largeurs[] = {8, 30, 5, 14, 11, 24};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(e.b_attribut_arc_info[i], codes[i]) << i;
            EXPECT_EQ(e.i_longueur_attribut_arc_info[i], largeurs[i]) << i;
        }
        EXPECT_EQ(e.s_arc_info->position(), 0);  // the input back at its start
        sortie_propre(e);
    });
    EXPECT_EQ(statut, 1);
    EXPECT_TRUE(analyse) << ecran;
    EXPECT_EQ(e.b_attribut_arc_info, nullptr);
    EXPECT_EQ(e.s_arc_info, nullptr);
}

TEST(AnalyseAttributs, ChampsVidesEnFinDeTable) {
    struct t_cas {
        int avec_donnees, definitions;
        int statut;
        std::string remarque;
        int gardes, utilises;
    };
    const std::vector<t_cas> cas = {
        {4, 4, 0, "", 1, 1},
        {4, 5, 0, "\nRemarque : le dernier champ des attributs est toujours vide\n", 2, 1},
        {4, 6, 0, "\nRemarque : les 2 derniers champs des attributs sont tous vides\n", 3, 1},
        {3, 6, 0, "\nRemarque : les 3 derniers champs des attributs sont tous vides\n", 3, 0},
        {3, 3, 0, "", 0, 0},
        // More items with data than items: no garbage read, refused.
        {5, 4, 1, erreur("l'en-tête de la table \".PAT\" est illisible dans le fichier ARC/INFO"), 0, 0},
        // Fewer items than the coverage's own three, or none at all.
        {2, 2, 1, erreur("l'en-tête de la table \".PAT\" est illisible dans le fichier ARC/INFO"), 0, 0},
        {0, 0, 1, erreur("l'en-tête de la table \".PAT\" est illisible dans le fichier ARC/INFO"), 0, 0},
    };
    const std::string standard[] = {
        "AREA              4-1   14-1  12 3 60-1  -1  -1-1                   1-",
        "PERIMETER         4-1   54-1  12 3 60-1  -1  -1-1                   2-",
        "POLYGONES#        4-1   94-1   5-1 50-1  -1  -1-1                   3-",
        ID_POLYGONES,
    };
    int n = 0;
    for (const auto &c : cas) {
        std::string texte = fixture("polygones.e00");
        auto debut = texte.find("POLYGONES.PAT");
        auto fin = texte.find("-1.0000000E+02 4.0000000E+01");
        char entete[80];
        std::snprintf(entete, sizeof entete, "%-32sXX%4d%4d%4d%10d\n", "POLYGONES.PAT", c.avec_donnees, c.definitions, 16, 2);
        std::string table = entete;
        for (int i = 0; i < c.definitions; ++i) {
            table += (i < 4 ? standard[i] : definition("VIDE" + std::to_string(i), 5, '3')) + "\n";
        }
        texte.replace(debut, fin - debut, table);
        std::string nom = deposer("vides" + std::to_string(n++), texte);
        t_passe p = analyser(nom, "?");
        std::string quoi = std::to_string(c.avec_donnees) + "/" + std::to_string(c.definitions);
        EXPECT_EQ(p.statut, c.statut) << quoi;
        EXPECT_EQ(p.ecran, ligne_analyse("polygones") + c.remarque) << quoi;
        if (c.statut == 0) {
            EXPECT_EQ(p.etat.i_nb_attributs_reels, c.gardes) << quoi;
            EXPECT_EQ(p.etat.i_nb_attributs_utilises, c.utilises) << quoi;
        }
    }
    // A line attribute table: six items of the coverage's own.
    std::string lignes = remplacer(fixture("lignes.e00"), "LIGNES.AAT                      XX   7   7  28         2",
                                   "LIGNES.AAT                      XX   7   8  28         2");
    lignes = remplacer(lignes, "LIGNES-ID         4-1  254-1   5-1 50-1  -1  -1-1                   7-\n",
                       "LIGNES-ID         4-1  254-1   5-1 50-1  -1  -1-1                   7-\n" +
                           definition("VIDE", 5, '3') + "\n");
    t_passe p = analyser(deposer("vides_aat", lignes), "?");
    EXPECT_EQ(p.statut, 0);
    EXPECT_EQ(p.ecran, ligne_analyse("lignes") + "\nRemarque : le dernier champ des attributs est toujours vide\n");
    EXPECT_EQ(p.etat.i_nb_attributs_reels, 2);
    EXPECT_EQ(p.etat.i_nb_attributs_utilises, 1);
}

// A name of 16 characters fills the column before the width, which then
// stands in its own three columns: the name's last character, a digit
// included, is never read as part of the width. The column keeps the first
// 15 characters of the name; every record is read at the widths declared.
TEST(AnalyseAttributs, NomDeSeizeCaracteres) {
    struct t_cas {
        const char *nom;
        int largeur;
        char type;
        const char *colonne;  // nullptr: the width is refused
    };
    const t_cas cas[] = {
        {"ABCDEFGHIJKLMNOP", 4, '5', "  ABCDEFGHIJKLMNO Decimal (11,0)"},
        {"ABCDEFGHIJKLMNO-", 4, '5', "  ABCDEFGHIJKLMNO Decimal (11,0)"},
        {"ABCDEFGHIJKLMNO1", 4, '5', "  ABCDEFGHIJKLMNO Decimal (11,0)"},
        {"ABCDEFGHIJKLMNO1", 100, '2', "  ABCDEFGHIJKLMNO Char (100)"},   // not 1100
        {"ABCDEFGHIJKLMNO2", 999, '2', "  ABCDEFGHIJKLMNO Char (999)"},   // not 2999
        {"ABCDEFGHIJKLMNO4", 9, '3', "  ABCDEFGHIJKLMNO Integer"},        // not 49
        {"ABCDEFGHIJKLMNO1", 3, '5', nullptr},                            // not 13
        {"ABCDEFGHIJKLMNO1", 0, '2', nullptr},                            // not 10
    };
    const std::string enregistrements = "-1.0000000E+02 4.0000000E+01          1          0\n"
                                        " 1.0000000E+02 4.0000000E+01          2          1\n";
    int n = 0;
    for (const auto &c : cas) {
        char ligne[128];
        std::snprintf(ligne, sizeof ligne, "%s%3d-1  134-1%4d-1 %c0-1  -1  -1-1%20d-", c.nom, c.largeur, c.largeur,
                      c.type, 4);
        std::string texte = remplacer(fixture("polygones.e00"), ID_POLYGONES, ligne);
        // Each record: the 39 characters of the bookkeeping values, then the
        // item's value over as many characters as its width gives, in lines
        // of 80 columns.
        int largeur = c.type == '5' ? 11 : c.largeur;
        std::string valeurs;
        for (int r = 0; r < 2 && c.colonne != nullptr; ++r) {
            std::string v = std::string(enregistrements, static_cast<size_t>(r) * 51, 39);
            std::string valeur = c.type == '2' ? "note " + std::to_string(r + 1) : std::to_string(r + 7);
            v += c.type == '2' ? valeur + std::string(static_cast<size_t>(largeur) - valeur.size(), ' ')
                               : std::string(static_cast<size_t>(largeur) - valeur.size(), ' ') + valeur;
            for (size_t k = 0; k < v.size(); k += 80) valeurs += v.substr(k, 80) + "\n";
        }
        if (c.colonne != nullptr) texte = remplacer(texte, enregistrements, valeurs);
        std::string nom = deposer("seize" + std::to_string(n++), texte);
        t_passe p = analyser(nom, "");
        if (c.colonne == nullptr) {
            EXPECT_EQ(p.statut, 1) << ligne;
            EXPECT_EQ(p.ecran, ligne_analyse("polygones") +
                                   erreur(std::string("Longueur de l'attribut non prévue dans la ligne : ") + ligne + "\n"))
                << ligne;
            continue;
        }
        ASSERT_EQ(p.statut, 0) << ligne << "\n" << p.ecran;
        std::string mif = lire_fichier(nom.substr(0, nom.size() - 4) + ".MIF");
        EXPECT_NE(mif.find(std::string("Columns 1\r\n") + c.colonne + "\r\nData\r\n"), std::string::npos) << ligne << mif;
        // One polygon: the universe's record is passed over.
        std::string attendu = c.type == '2' ? "note 2\r\n" : "8\r\n";
        EXPECT_EQ(lire_fichier(nom.substr(0, nom.size() - 4) + ".MID"), attendu) << ligne;
    }
}

// ---------------------------------------------------------------------------
// LF-only and CR LF copies: the same screen, and positions that lead the
// later phases to the same lines; a whole conversion gives the same files.

TEST(AnalyseFinsDeLigne, MemeEcranMemesLignes) {
    std::vector<std::pair<std::string, std::string>> sources = {
        {"polygones.e00", FIXTURES + "polygones.e00"},
        {"lignes_polygones.e00", FIXTURES + "lignes_polygones.e00"},
        {"points.e00", FIXTURES + "points.e00"},
        {"tables_inconnues.e00", FIXTURES + "tables_inconnues.e00"},
        {"testpoly.e00", repertoire_corpus() + "gdal-autotest/testpoly.e00"},
        {"testpoint.e00", repertoire_corpus() + "gdal-autotest/testpoint.e00"},
        {"wetlands.e00", repertoire_corpus() + "rarcinfo/derived/wetlands.e00"},
        {"valencia_single.e00", repertoire_corpus() + "rarcinfo/derived/valencia_single.e00"},
    };
    int n = 0;
    for (const auto &s : sources) {
        ASSERT_TRUE(fichier_existe(s.second)) << "corpus file missing: " << s.second;
        std::string lf = en_lf(lire_fichier(s.second));
        std::string a = deposer("lf" + std::to_string(n), lf, s.first);
        std::string b = deposer("crlf" + std::to_string(n), en_crlf(lf), s.first);
        ++n;
        for (const char *option : {"?", "l"}) {
            t_passe pa = analyser(a, option);
            t_passe pb = analyser(b, option);
            EXPECT_EQ(pa.statut, pb.statut) << s.first << " " << option;
            if (std::string(option) == "l" && pa.statut != 0) continue;  // not a lines-and-polygons coverage
            EXPECT_EQ(pa.ecran, pb.ecran) << s.first << " " << option;
            const int64_t t_etat::*champs[] = {
                &t_etat::l_pos_debut_table_arcs,       &t_etat::l_pos_fin_table_arcs,
                &t_etat::l_pos_debut_table_poly,       &t_etat::l_pos_fin_table_poly,
                &t_etat::l_pos_noms_des_attributs,     &t_etat::l_pos_debut_donnees_label,
                &t_etat::l_pos_table_labels_lignes,    &t_etat::l_pos_table_labels_polygones,
                &t_etat::l_pos_coordonnees_tablettes,
            };
            int k = 0;
            for (auto champ : champs) {
                EXPECT_EQ(ligne_a(a, pa.etat.*champ), ligne_a(b, pb.etat.*champ)) << s.first << " field " << k;
                ++k;
            }
            EXPECT_EQ(pa.etat.i_type_voulu_de_fichier, pb.etat.i_type_voulu_de_fichier);
            EXPECT_EQ(pa.etat.i_nb_attributs_reels, pb.etat.i_nb_attributs_reels);
            EXPECT_EQ(pa.etat.l_nb_labels, pb.etat.l_nb_labels);
        }
    }
    EXPECT_GE(n, 4);
}

TEST(AnalyseFinsDeLigne, MemesFichiersConvertis) {
    std::vector<std::pair<std::string, std::string>> sources = {
        {"testpoly.e00", repertoire_corpus() + "gdal-autotest/testpoly.e00"},
        {"testpoint.e00", repertoire_corpus() + "gdal-autotest/testpoint.e00"},
        {"valencia_single.e00", repertoire_corpus() + "rarcinfo/derived/valencia_single.e00"},
    };
    int n = 0;
    for (const auto &s : sources) {
        ASSERT_TRUE(fichier_existe(s.second)) << "corpus file missing: " << s.second;
        std::string lf = en_lf(lire_fichier(s.second));
        std::string ra = repertoire_temporaire("conv_lf" + std::to_string(n));
        std::string rb = repertoire_temporaire("conv_crlf" + std::to_string(n));
        ++n;
        ecrire_fichier(ra + s.first, lf);
        ecrire_fichier(rb + s.first, en_crlf(lf));
        t_resultat a = convertir({ra + s.first});
        t_resultat b = convertir({rb + s.first});
        EXPECT_EQ(a.statut, 0) << s.first << a.ecran;
        EXPECT_EQ(a.statut, b.statut) << s.first;
        // The screens differ only by the directory named in them.
        std::string ea = a.ecran, eb = b.ecran;
        for (size_t i; (i = ea.find(ra)) != std::string::npos;) ea.replace(i, ra.size(), "<rep>/");
        for (size_t i; (i = eb.find(rb)) != std::string::npos;) eb.replace(i, rb.size(), "<rep>/");
        EXPECT_EQ(ea, eb) << s.first;
        std::string base = s.first.substr(0, s.first.find('.'));
        EXPECT_EQ(lire_fichier(ra + base + ".MIF"), lire_fichier(rb + base + ".MIF")) << s.first;
        EXPECT_EQ(lire_fichier(ra + base + ".MID"), lire_fichier(rb + base + ".MID")) << s.first;
        EXPECT_FALSE(lire_fichier(ra + base + ".MIF").empty()) << s.first;
    }
}

// ---------------------------------------------------------------------------
// With "?" the input is the only file the run touches.

TEST(AnalyseSeule, AucunAutreFichier) {
    for (const char *f : {"polygones.e00", "lignes.e00", "points.e00", "pff.e00"}) {
        std::string r = repertoire_temporaire(std::string("seule_") + f);
        ecrire_fichier(r + f, fixture(f));
        t_resultat res = convertir({r + f, "?"});
        std::vector<std::string> presents;
        for (const auto &d : std::filesystem::directory_iterator(r)) presents.push_back(d.path().filename().string());
        EXPECT_EQ(presents, std::vector<std::string>{f}) << res.ecran;
    }
}

// ---------------------------------------------------------------------------
// The lines of the ARC and PAL sections that the analysis counts as they
// stand in the input's page count as the line reader gives them: the same
// file with each of those lines padded with blanks past column 80 (which
// the reader drops, but which no line in place may have) is read line by
// line, and must be analysed the same way, on lines of every odd kind.

namespace {

// polygones.e00 with a first arc of `points` points, two to a line.
std::string polygones_a_long_arc(int points) {
    std::string arc = "         1         1         1         2         1         2" + std::string(10 - std::to_string(points).size(), ' ') +
                      std::to_string(points) + "\n";
    for (int i = 0; i < points; ++i) {
        char point[32];
        std::snprintf(point, sizeof point, "%14.7E%14.7E", i * 0.01, i * 0.02);
        arc += point;
        if (i % 2 == 1 || i + 1 == points) arc += "\n";
    }
    return remplacer(fixture("polygones.e00"),
                     "         1         1         1         2         1         2         3\n"
                     " 0.0000000E+00 0.0000000E+00 0.0000000E+00 1.0000000E+01\n 1.0000000E+01 1.0000000E+01\n",
                     arc);
}

// Every line from the one after "ARC  2" up to "EOI" padded to 90 columns.
std::string lignes_de_donnees_allongees(const std::string &texte) {
    size_t debut = texte.find("ARC  2\n") + 7, fin = texte.find("\nEOI\n") + 1;
    std::string r = texte.substr(0, debut);
    for (size_t i = debut; i < fin;) {
        size_t lf = texte.find('\n', i);
        std::string ligne = texte.substr(i, lf - i);
        r += ligne + std::string(ligne.size() < 90 ? 90 - ligne.size() : 0, ' ') + "\n";
        i = lf + 1;
    }
    return r + texte.substr(fin);
}

// polygones.e00 with a .TIC table of n records.
std::string polygones_a_longue_table(const std::string &texte, int n) {
    std::string table = "POLYGONES.TIC                   XX   3   3  12" + std::string(10 - std::to_string(n).size(), ' ') +
                        std::to_string(n) + "\n";
    std::string enregistrements;
    for (int i = 1; i <= n; ++i) {
        std::string numero = std::to_string(i);
        enregistrements += std::string(11 - numero.size(), ' ') + numero + " 0.0000000E+00 0.0000000E+00\n";
    }
    std::string r = remplacer(texte, "POLYGONES.TIC                   XX   3   3  12         1\n", table);
    return remplacer(r, "          1 0.0000000E+00 0.0000000E+00\nEOI\n", enregistrements + "EOI\n");
}

// The line numbered k (from 0) of the text replaced.
std::string remplacer_la_ligne(const std::string &texte, int k, const std::string &ligne) {
    size_t i = 0;
    for (int n = 0; n < k; ++n) i = texte.find('\n', i) + 1;
    return texte.substr(0, i) + ligne + texte.substr(texte.find('\n', i));
}

std::string sans_blancs_finals(std::string ligne) {
    while (ligne.size() >= 2 && ligne[ligne.size() - 2] == ' ') ligne.erase(ligne.size() - 2, 1);
    return ligne;
}

}  // namespace

TEST(AnalyseEnPlace, LignesDeDonneesCommeLeLecteur) {
    const std::string base = polygones_a_long_arc(601);
    const std::string z(1, '\0');
    const std::string pal = "         2 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01";
    const std::string inconnue = fixture("tables_inconnues.e00");
    struct t_cas {
        const char *nom;
        std::string texte;
    } cas[] = {
        {"ordinaire", base},
        {"zero dans un point", remplacer_la_ligne(base, 60, " 5.8000000E-01 1.1" + z + "00000E+00 5.9000000E-01 1.1800000E+00")},
        {"zero dans un en-tete", remplacer(base, "         2         2         2         1         2         1         3",
                                           "         2         2         2         1         2         1   " + z + "     3")},
        {"zero en tete", remplacer_la_ligne(base, 70, z + "5.8000000E-01 1.1600000E+00 5.9000000E-01 1.1800000E+00")},
        {"ligne de blancs", remplacer_la_ligne(base, 80, "      ")},
        {"point et blancs", remplacer_la_ligne(base, 90, " 5.8000000E-01 1.1600000E+00            ")},
        {"signe plus", remplacer_la_ligne(base, 100, "+5.8000000E-01 1.1600000E+00 5.9000000E-01 1.1800000E+00")},
        {"lettre", remplacer_la_ligne(base, 110, "x5.8000000E-01 1.1600000E+00 5.9000000E-01 1.1800000E+00")},
        {"tabulation", remplacer_la_ligne(base, 120, "\t5.8000000E-01 1.1600000E+00 5.9000000E-01 1.1800000E+00")},
        {"CR seul", remplacer_la_ligne(base, 130, " 5.8000000E-01 1.1600000E+00\r5.9000000E-01 1.1800000E+00")},
        {"trois points", remplacer_la_ligne(base, 140, " 5.8000000E-01 1.1600000E+00 5.9000000E-01 1.1800000E+00 1.0E+00")},
        {"en-tete illisible", remplacer(base, "         2         2         2         1         2         1         3",
                                        "         2         2         2         1         2         1         x")},
        {"zero dans le PAL", remplacer(base, pal + "\n        -1", pal + "\n   " + z + "    -1")},
        {"PAL court", remplacer(base, pal + "\n        -1         1         0        -2         2         0",
                                pal + "\n        -1         1         0")},
        // The lines of the INFO tables passed over.
        {"ligne de blancs dans une table", remplacer(base, "XMIN    ", "   \nXMIN    ")},
        {"zero dans les bornes", remplacer(base, " 0.0000000E+00 0.0000000E+00 1.0000000E+01 1.0000000E+01\nPOLYGONES.PAT",
                                          " 0.0000000E+00 0.0" + z + "00000E+00 1.0000000E+01 1.0000000E+01\nPOLYGONES.PAT")},
        {"longue table", polygones_a_longue_table(base, 200)},
        {"table inconnue", inconnue},
        {"nom coupe par la fin de ligne", remplacer(inconnue, "LIGNE SUIVANTE\n\n", "LIGNE SUIVANTE.PA\nT\n")},
        {"nom en fin de ligne", remplacer(inconnue, "LIGNE SUIVANTE\n", "LIGNE SUIVANTE.TIC\n")},
        {"nom apres un zero", remplacer(inconnue, "\nXYZ\n", "\nX" + z + "Y.AAT\n")},
        {"nom en minuscules", remplacer(inconnue, "\nXYZ\n", "\nXYZ.aat EOI\n")},
        {"EOI en tete", remplacer(inconnue, "\nXYZ\n", "\nEOIXYZ\n")},
    };
    for (const t_cas &c : cas) {
        for (bool crlf : {false, true}) {
            std::string texte = crlf ? en_crlf(c.texte) : c.texte;
            std::string allonge = crlf ? en_crlf(lignes_de_donnees_allongees(c.texte)) : lignes_de_donnees_allongees(c.texte);
            std::string a = deposer(std::string("en_place_") + (crlf ? "crlf" : "lf"), texte);
            std::string b = deposer(std::string("allonge_") + (crlf ? "crlf" : "lf"), allonge);
            t_passe pa = analyser(a, "?");
            t_passe pb = analyser(b, "?");
            std::string quoi = std::string(c.nom) + (crlf ? " CR LF" : " LF");
            EXPECT_EQ(pa.statut, pb.statut) << quoi;
            // The screens differ only by the value shown when the run stops.
            ASSERT_GT(pa.ecran.size(), LEGENDE_ANALYSE.size() + 7) << quoi;
            ASSERT_GT(pb.ecran.size(), LEGENDE_ANALYSE.size() + 7) << quoi;
            EXPECT_EQ(pa.ecran.substr(LEGENDE_ANALYSE.size() + 7), pb.ecran.substr(LEGENDE_ANALYSE.size() + 7)) << quoi;
            EXPECT_EQ(pa.etat.l_nb_arcs_comptes, pb.etat.l_nb_arcs_comptes) << quoi;
            EXPECT_EQ(pa.etat.l_nb_enregistrements_poly, pb.etat.l_nb_enregistrements_poly) << quoi;
            EXPECT_EQ(pa.etat.i_type_reel_du_fichier, pb.etat.i_type_reel_du_fichier) << quoi;
            for (auto champ : {&t_etat::l_pos_debut_table_arcs, &t_etat::l_pos_fin_table_arcs,
                               &t_etat::l_pos_debut_table_poly, &t_etat::l_pos_fin_table_poly}) {
                EXPECT_EQ(sans_blancs_finals(ligne_a(a, pa.etat.*champ)), sans_blancs_finals(ligne_a(b, pb.etat.*champ)))
                    << quoi;
            }
            for (auto champ : {&t_etat::l_pos_table_labels_lignes, &t_etat::l_pos_table_labels_polygones,
                               &t_etat::l_pos_coordonnees_tablettes}) {
                EXPECT_EQ(sans_blancs_finals(ligne_a(a, pa.etat.*champ)), sans_blancs_finals(ligne_a(b, pb.etat.*champ)))
                    << quoi;
            }
            EXPECT_EQ(pa.etat.e_degres_decimaux, pb.etat.e_degres_decimaux) << quoi;
            EXPECT_EQ(pa.etat.l_nb_labels, pb.etat.l_nb_labels) << quoi;
            if (std::string(c.nom) == "ordinaire" || std::string(c.nom) == "longue table") {
                EXPECT_EQ(pa.statut, 0);
                EXPECT_EQ(pa.etat.l_nb_arcs_comptes, 2);
                EXPECT_EQ(pa.etat.l_nb_enregistrements_poly, 2);
            }
        }
    }
}

// Over a section of lines much shorter than one hundredth of the file, the
// value shown while the lines are counted in place moves by one at a time,
// as it does line by line.
TEST(AnalyseEnPlace, PourcentageDeLigneEnLigne) {
    // The arc section, then a long table, each near half the file.
    std::string nom = deposer("en_place_pourcentage", polygones_a_longue_table(polygones_a_long_arc(301), 300));
    t_passe p = analyser(nom, "?", true);
    EXPECT_EQ(p.statut, 0);
    std::vector<int> valeurs;
    std::regex valeur("<-?[0-9]+,42> *([0-9]+) %");
    for (std::sregex_iterator i(p.ecran.begin(), p.ecran.end(), valeur), fin; i != fin; ++i) {
        valeurs.push_back(std::stoi((*i)[1]));
    }
    ASSERT_GE(valeurs.size(), 90u) << p.ecran;
    EXPECT_EQ(valeurs.front(), 0);
    EXPECT_EQ(valeurs.back(), 100);
    for (size_t i = 1; i < valeurs.size(); ++i) EXPECT_LE(valeurs[i] - valeurs[i - 1], 3) << i << p.ecran;
}
