// The bench of the support-layer tests: a conversion state wired to a
// console in its pipe form, and the run of a step that must take the clean
// exit.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../console/sortie_console.h"
#include "../../core/conduite/phases.h"
#include "../../core/support/arret.h"
#include "../../core/support/plateforme.h"
#include "terminal_factice.h"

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
inline int sortie_attendue(t_etat &e, F f) {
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

