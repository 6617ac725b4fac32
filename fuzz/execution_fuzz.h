// One whole conversion of an arbitrary byte string, in-process: the bytes
// become an E00 file in a private directory, the conversion runs on it as
// the console program would (its screen kept in memory, no key typed), and
// what the run must never do is checked afterwards: a status other than 0 or
// 1, a work file left behind, an input changed. A breach aborts, so that the
// fuzzer and the replay test both report it.
//
// The first byte may choose the run: a control byte (below 0x20, but not a
// tab or a line end) is taken off the text; its low four bits pick the option
// argument, its bit 0x10 the terminal form of the screen (cursor moves)
// instead of the pipe form. A second control byte after it is taken off too:
// its low four bits pick the long options (bit 0 --projection, bit 1
// --double, and so on through OPTIONS_LONGUES), its bit 0x10 puts them after
// the option letter instead of before the file name. Any other first byte is
// part of the text, which is then converted with no option (the fuzzer) or
// under every option and every set of long options (the replay of the
// seeds).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "../console/sortie_console.h"
#include "../core/conduite/phases.h"
#include "../tests/support/terminal_factice.h"

namespace kerdan_fuzz {

// The option arguments tried, by index (a control byte's low four bits).
// "x" and "?a" are refused: the unknown-parameter text. Indexes 9, 10 and 13
// are reached only with the terminal bit (0x09, 0x0A and 0x0D are a tab and
// line ends, part of the text).
inline const char *const OPTIONS[] = {nullptr, "?", "a",  "l", "r", "ar", "lr", "ra",
                                      "rl",    "x", "A",  "L", "R", "AR", "RL", "?a"};
constexpr int NB_OPTIONS = 16;

// The long options, by bit of the second control byte. Bits past the table
// ask for nothing.
inline const char *const OPTIONS_LONGUES[] = {"--projection", "--double", "--sans-table", "--compresse"};
constexpr int NB_OPTIONS_LONGUES = sizeof OPTIONS_LONGUES / sizeof OPTIONS_LONGUES[0];
static_assert(NB_OPTIONS_LONGUES <= 4, "four bits of the second control byte");

// How a run is asked for: the option letter's index, the screen form, the
// long options (bits) and where they stand among the arguments.
struct t_demande {
    int option = 0;
    bool terminal = false;
    unsigned longues = 0;
    bool longues_apres = false;
};

// The arguments of the run: the long options before the file name or after
// the option letter, wherever the demand puts them.
inline std::vector<std::string> arguments(const std::string &entree, const t_demande &d) {
    std::vector<std::string> longues;
    for (int i = 0; i < NB_OPTIONS_LONGUES; ++i) {
        if ((d.longues >> i) & 1u) longues.emplace_back(OPTIONS_LONGUES[i]);
    }
    std::vector<std::string> args = {"kerdan"};
    if (!d.longues_apres) args.insert(args.end(), longues.begin(), longues.end());
    args.push_back(entree);
    if (OPTIONS[d.option] != nullptr) args.emplace_back(OPTIONS[d.option]);
    if (d.longues_apres) args.insert(args.end(), longues.begin(), longues.end());
    return args;
}

// The console form without what only a person at a console needs: no stop
// handler taken from the fuzzer, no greeting and no pause on the birthday.
class t_sortie_fuzz : public t_sortie_console {
public:
    t_sortie_fuzz(t_terminal *terminal) : t_sortie_console(terminal, t_page_de_code::UTF8) {}
    bool e_arret_possible() const override { return false; }
    bool e_anniversaire_permis() const override { return false; }
    void pause(int) override {}
};

[[noreturn]] inline void violation(const char *quoi, const std::string &detail) {
    std::fprintf(stderr, "kerdan_fuzz: %s: %s\n", quoi, detail.c_str());
    std::abort();
}

// The private directory of this process, made once, removed at exit.
inline const std::string &repertoire() {
    static std::string chemin;
    if (chemin.empty()) {
        const char *base = std::getenv("KERDAN_FUZZ_TMP");
        if (base == nullptr) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string modele = std::string(base) + "/kerdan-fuzz-XXXXXX";
        std::vector<char> t(modele.begin(), modele.end());
        t.push_back('\0');
        if (mkdtemp(t.data()) == nullptr) violation("mkdtemp", modele);
        chemin = t.data();
        std::atexit([] {
            std::string r = repertoire();
            for (const char *n : {"/f.e00", "/f.MIF", "/f.MID"}) std::remove((r + n).c_str());
            rmdir(r.c_str());
        });
    }
    return chemin;
}

inline std::vector<std::string> contenu_du_repertoire(const std::string &r) {
    std::vector<std::string> noms;
    DIR *d = opendir(r.c_str());
    if (d == nullptr) violation("opendir", r);
    while (dirent *f = readdir(d)) {
        if (std::strcmp(f->d_name, ".") != 0 && std::strcmp(f->d_name, "..") != 0) noms.push_back(f->d_name);
    }
    closedir(d);
    return noms;
}

inline std::string lire(const std::string &nom) {
    std::string octets;
    if (FILE *f = std::fopen(nom.c_str(), "rb")) {
        char tampon[65536];
        size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) octets.append(tampon, n);
        std::fclose(f);
    }
    return octets;
}

// One conversion of the text as the demand says. Answers the status; the
// screen goes to *ecran when asked.
inline int convertir_texte(const uint8_t *texte, size_t n, const t_demande &demande, std::string *ecran = nullptr) {
    const std::string &r = repertoire();
    const std::string entree = r + "/f.e00";
    {
        FILE *f = std::fopen(entree.c_str(), "wb");
        if (f == nullptr || (n > 0 && std::fwrite(texte, 1, n, f) != n) || std::fclose(f) != 0)
            violation("écriture de l'entrée", entree);
    }
    std::string sortie_ecran;
    int statut;
    {
        auto *faux = new t_terminal_factice(demande.terminal, "");
        faux->rediriger(&sortie_ecran);
        t_sortie_fuzz sortie(faux);
        t_etat etat;
        etat.sortie = &sortie;
        std::vector<std::string> args = arguments(entree, demande);
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        statut = executer_conversion(etat, static_cast<int>(args.size()), argv.data()).statut;
        sortie.terminer();
    }
    if (statut != 0 && statut != 1) violation("statut", std::to_string(statut));
    for (const std::string &nom : contenu_du_repertoire(r)) {
        if (nom != "f.e00" && nom != "f.MIF" && nom != "f.MID") violation("fichier laissé", nom);
    }
    if (lire(entree) != std::string(reinterpret_cast<const char *>(texte), n)) violation("entrée modifiée", entree);
    for (const char *nom : {"/f.MIF", "/f.MID"}) std::remove((r + nom).c_str());
    if (ecran != nullptr) *ecran = sortie_ecran;
    return statut;
}

inline bool e_octet_de_commande(uint8_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// The option letter's index, the screen form, then the long options, each
// from a control byte in front of the text (taken off it); false when the
// text has none.
inline bool e_demande_en_tete(const uint8_t *&donnees, size_t &n, t_demande &demande) {
    if (n == 0 || !e_octet_de_commande(donnees[0])) return false;
    demande.option = donnees[0] & 0x0F;
    demande.terminal = (donnees[0] & 0x10) != 0;
    ++donnees;
    --n;
    if (n > 0 && e_octet_de_commande(donnees[0])) {
        demande.longues = donnees[0] & 0x0Fu;
        demande.longues_apres = (donnees[0] & 0x10) != 0;
        ++donnees;
        --n;
    }
    return true;
}

// The fuzzer's entry: one conversion per input.
inline void executer_une_entree(const uint8_t *donnees, size_t n) {
    t_demande demande;
    e_demande_en_tete(donnees, n, demande);
    convertir_texte(donnees, n, demande);
}

// The replay of a kept input: a text that names its run is run so; a plain
// E00 text under every option with every set of long options (before the
// name), in both forms of the screen. Answers the number of runs.
inline int rejouer_une_entree(const uint8_t *donnees, size_t n) {
    t_demande demande;
    if (e_demande_en_tete(donnees, n, demande)) {
        convertir_texte(donnees, n, demande);
        return 1;
    }
    int executions = 0;
    for (demande.option = 0; demande.option < NB_OPTIONS; ++demande.option) {
        for (demande.longues = 0; demande.longues < (1u << NB_OPTIONS_LONGUES); ++demande.longues) {
            for (bool terminal : {false, true}) {
                demande.terminal = terminal;
                convertir_texte(donnees, n, demande);
                ++executions;
            }
        }
    }
    return executions;
}

}  // namespace kerdan_fuzz
