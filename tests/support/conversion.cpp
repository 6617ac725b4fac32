// In-process conversions for the tests (see conversion.h).
#include "conversion.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../console/sortie_console.h"
#include "../../core/conduite/phases.h"
#include "../../core/support/plateforme.h"
#include "terminal_factice.h"

namespace {
// The comma expression makes the call during static initialisation, before main runs; the bool
// exists only to carry it.
const bool e_date_fixee = (fixer_horloge_pour_essais(L_DATE_DES_ESSAIS), true);
}  // namespace

int executer_dans(t_sortie_console &sortie, const std::vector<std::string> &args) {
    t_etat etat;
    etat.sortie = &sortie;
    // argv needs writable characters, which the const args cannot give. The program name goes in
    // before any pointer is taken, since an insertion moves the strings and would leave pointers
    // dangling.
    std::vector<std::string> copie = args;
    copie.insert(copie.begin(), "kerdan");
    std::vector<char *> argv;
    for (auto &a : copie) argv.push_back(a.data());
    // Ends argv as main receives it; the count passed below leaves this null out.
    argv.push_back(nullptr);
    t_bilan bilan = executer_conversion(etat, static_cast<int>(copie.size()), argv.data());
    // The argument texts end where they end (the unknown-option complaint has
    // no line end); a conversion's display ends on a line of its own.
    if (bilan.e_conversion_commencee) {
        sortie.terminer();
    } else {
        sortie.vider();
    }
    return bilan.statut;
}

t_resultat convertir(const std::vector<std::string> &args, const std::string &touches, bool terminal) {
    std::string ecran;
    int statut = 0;
    {
        // The console output takes ownership of the terminal, which writes through a pointer to
        // ecran, so ecran is declared outside this block and outlives both.
        auto *faux = new t_terminal_factice(terminal, touches);
        faux->rediriger(&ecran);
        t_sortie_console sortie(faux, t_page_de_code::UTF8);
        statut = executer_dans(sortie, args);
    }
    return {statut, ecran};
}

std::string en_crlf(const std::string &lf) {
    std::string r;
    for (char c : lf) {
        // Expects LF-only text: "a\n" becomes "a\r\n", but an existing "\r\n" would become
        // "\r\r\n".
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

std::string lire_fichier(const std::string &nom) {
    std::ifstream f(nom, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool fichier_existe(const std::string &nom) { return std::filesystem::exists(nom); }

void ecrire_fichier(const std::string &nom, const std::string &octets) {
    std::ofstream f(nom, std::ios::binary);
    f << octets;
}

namespace {

// The directories of one test process, removed when it ends.
struct t_repertoires_du_processus {
    // The process id keeps test programs running at the same time apart.
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("kerdan-tests-" + std::to_string(::getpid()));
    ~t_repertoires_du_processus() {
        std::error_code erreur;
        // The error_code form reports a failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(base, erreur);
    }
};

}  // namespace

std::string repertoire_temporaire(const std::string &nom) {
    static t_repertoires_du_processus repertoires;
    auto rep = repertoires.base / nom;
    // Asking for the same name again wipes what the earlier call left there, so directories needed
    // together must have different names.
    std::filesystem::remove_all(rep);
    std::filesystem::create_directories(rep);
    return rep.string() + "/";
}

std::string repertoire_corpus() {
    const char *r = std::getenv("KERDAN_CORPUS");
    return r ? std::string(r) + "/" : std::string(KERDAN_CORPUS_DEFAUT) + "/";
}
