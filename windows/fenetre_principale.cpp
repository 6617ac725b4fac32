// TAppli, TFenPrinc and TFenetre (see fenetre_principale.h).
#include "fenetre_principale.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "a_propos.h"
#include "conversion.h"

// Brings menu commands, dropped files and files named at start to one routine, convertir, which
// runs a conversion over a white off-screen bitmap that Paint later copies to the window. Callers
// bracket convertir with pendant_la_conversion(true) and (false); the flag set there makes
// commands, drops and closing refused meanwhile. The conversion choices live in choix_, from which
// the menu marks are redrawn and which is saved after each change. InitMainWindow must run before
// Demarrer, which uses the window it creates.
TAppli::TAppli(const char *nom, HINSTANCE instance, int montrer, const t_depart &depart)
    : t_application(nom, instance, montrer), depart_(depart) {}

void TAppli::InitMainWindow() {
    // Kept under its derived type as well, so that Demarrer can reach Fichiers_au_depart;
    // ownership goes through MainWindow alone.
    principale_ = new (std::nothrow) TFenPrinc(nom(), depart_.choix);
    MainWindow = principale_;
}

void TAppli::Demarrer() { principale_->Fichiers_au_depart(depart_.fichiers, depart_.e_analyse_seule); }

namespace {
// The main window: its menu, and the files dropped from Explorer.
t_creation_cadre creation_principale(const char *titre) {
    // Built by a free function because it is called from the initialiser list, before the members
    // of TFenPrinc exist.
    t_creation_cadre creation;
    creation.titre = titre;
    creation.menu = "MENU_KERDANW";
    creation.e_depots = true;
    return creation;
}
}  // namespace

TFenPrinc::TFenPrinc(const char *titre, const t_options &choix)
    : t_fenetre_cadre(creation_principale(titre)), choix_(choix) {
    // The order matters: erreur reports a failed creation of memoire, and Creer_bitmap draws
    // through memoire. A failure of erreur itself has no object to report it, hence the separate
    // function.
    erreur = new (std::nothrow) TErreur;
    if (erreur == nullptr) creation_erreur_impossible("new ( TErreur ), dans TFenPrinc::TFenPrinc().");
    memoire = new (std::nothrow) TMemoire;
    erreur->Verifier_creation(memoire, "TMemoire", "TFenPrinc::TFenPrinc().");
    Creer_bitmap();
}

TFenPrinc::~TFenPrinc() {
    // DeleteObject fails on a bitmap still selected in a context, so code that selects this one
    // must put the former one back.
    if (bitmap != nullptr) DeleteObject(bitmap);
    delete memoire;
    delete erreur;
}

void TFenPrinc::Creer_bitmap() {
    // The client area of a maximized window with a one-line menu.
    int largeur = GetSystemMetrics(SM_CXFULLSCREEN);
    // The system's full-screen height allows for the caption but not for a menu: with 1017 rows
    // and a menu 20 rows high, the bitmap gets 997.
    int hauteur = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU);
    HDC contexte = memoire->Contexte_compatible();
    bitmap = memoire->Bitmap_compatible(contexte, largeur, hauteur);
    if (bitmap != nullptr) {
        // Paint takes the size to copy from here, and convertir the width it passes on.
        GetObjectA(bitmap, sizeof infos_bitmap, &infos_bitmap);
        HGDIOBJ ancien_bitmap = SelectObject(contexte, bitmap);
        HGDIOBJ ancienne_brosse = SelectObject(contexte, GetStockObject(WHITE_BRUSH));
        RECT tout = {0, 0, largeur, hauteur};
        // FillRect leaves out the right and bottom edges, so a rectangle ending at largeur and
        // hauteur covers exactly the whole bitmap.
        FillRect(contexte, &tout, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(contexte, ancienne_brosse);
        // A bitmap can be selected in only one context at a time; Paint could not select it if it
        // stayed here.
        SelectObject(contexte, ancien_bitmap);
    }
    DeleteDC(contexte);
}

void TFenPrinc::Paint(HDC contexte, PAINTSTRUCT &) {
    if (bitmap == nullptr) return;
    HDC memoire_dc = memoire->Contexte_compatible();
    HGDIOBJ ancien = SelectObject(memoire_dc, bitmap);
    BitBlt(contexte, 0, 0, infos_bitmap.bmWidth, infos_bitmap.bmHeight, memoire_dc, 0, 0, SRCCOPY);
    SelectObject(memoire_dc, ancien);
    DeleteDC(memoire_dc);
}

void TFenPrinc::commande(int identifiant) {
    // The greyed menu is only the visible half of the refusal; this test also stops a command that
    // arrives while a run's message box dispatches messages.
    if (conversion_en_cours_) return;
    switch (identifiant) {
    case CM_OUVRIR: Menu_Ouvrir(); break;
    case CM_ANALYSER: Menu_Analyser(); break;
    case CM_QUITTER: Menu_Quitter(); break;
    case CM_A_PROPOS: Menu_Info(); break;
    default: changer_de_choix(identifiant); break;
    }
}

void TFenPrinc::montrer_les_choix() {
    HMENU menu = GetMenu(HWindow);
    if (menu == nullptr) return;
    int conversion = CM_SELON_LE_TYPE;
    if (choix_.i_option == OPTION_ARCS_FERMES) conversion = CM_ARCS_FERMES;
    if (choix_.i_option == OPTION_LIGNES) conversion = CM_LIGNES;
    // Marks one item and clears the others from 301 to 303: OPTION_LIGNES gives 303, so 301 and
    // 302 lose their mark. The identifiers of the group must stay consecutive.
    CheckMenuRadioItem(menu, CM_SELON_LE_TYPE, CM_LIGNES, static_cast<UINT>(conversion), MF_BYCOMMAND);
    auto cocher = [menu](int identifiant, bool e_coche) {
        CheckMenuItem(menu, static_cast<UINT>(identifiant),
                      static_cast<UINT>(MF_BYCOMMAND | (e_coche ? MF_CHECKED : MF_UNCHECKED)));
    };
    cocher(CM_REDUCTION, choix_.i_option_2 == OPTION_REDUCTION);
    for (int i = 0; i < NB_OPTIONS_LONGUES_DU_MENU; ++i) {
        // Each table entry pairs an identifier with a pointer to a boolean member of t_options, so
        // one loop serves them all.
        cocher(OPTIONS_LONGUES_DU_MENU[i].identifiant, choix_.*OPTIONS_LONGUES_DU_MENU[i].champ);
    }
}

void TFenPrinc::changer_de_choix(int identifiant) {
    switch (identifiant) {
    case CM_SELON_LE_TYPE: choix_.i_option = OPTION_AUCUNE; break;
    case CM_ARCS_FERMES: choix_.i_option = OPTION_ARCS_FERMES; break;
    case CM_LIGNES: choix_.i_option = OPTION_LIGNES; break;
    case CM_REDUCTION:
        choix_.i_option_2 = choix_.i_option_2 == OPTION_REDUCTION ? OPTION_AUCUNE : OPTION_REDUCTION;
        break;
    default: {
        int i = 0;
        while (i < NB_OPTIONS_LONGUES_DU_MENU && OPTIONS_LONGUES_DU_MENU[i].identifiant != identifiant) ++i;
        // An identifier found nowhere changes nothing and is not followed by a save.
        if (i == NB_OPTIONS_LONGUES_DU_MENU) return;
        bool &option = choix_.*OPTIONS_LONGUES_DU_MENU[i].champ;
        option = !option;
    }
    }
    montrer_les_choix();
    // The whole of choix_ is passed, so options that came from the command line are saved too once
    // any item is changed.
    enregistrer_choix(choix_);
}

void TFenPrinc::pendant_la_conversion(bool en_cours) {
    // Set before the menu is looked up, so the refusals hold even for a window without a menu. It
    // is a plain flag, not a counter: nested brackets would end at the first false.
    conversion_en_cours_ = en_cours;
    HMENU menu = GetMenu(HWindow);
    if (menu == nullptr) return;
    UINT etat = static_cast<UINT>(MF_BYCOMMAND | (en_cours ? MF_GRAYED : MF_ENABLED));
    // A new menu item must be added here or to the long options table, or it would look available
    // during a run although commande ignores it.
    for (int identifiant : {CM_OUVRIR, CM_ANALYSER, CM_QUITTER, CM_A_PROPOS, CM_SELON_LE_TYPE, CM_ARCS_FERMES,
                            CM_LIGNES, CM_REDUCTION}) {
        EnableMenuItem(menu, static_cast<UINT>(identifiant), etat);
    }
    for (int i = 0; i < NB_OPTIONS_LONGUES_DU_MENU; ++i) {
        EnableMenuItem(menu, static_cast<UINT>(OPTIONS_LONGUES_DU_MENU[i].identifiant), etat);
    }
    // The close box of the caption follows the rule too.
    HMENU systeme = GetSystemMenu(HWindow, FALSE);
    if (systeme != nullptr) EnableMenuItem(systeme, SC_CLOSE, etat);
    DrawMenuBar(HWindow);
    // Explorer shows a refusal over the window during a run.
    DragAcceptFiles(HWindow, en_cours ? FALSE : TRUE);
}

void TFenPrinc::convertir(const std::string &nom, bool e_analyse_seule, const char *lieu) {
    // A new object for each file, so nothing held in it passes from one conversion to the next.
    auto *conversion = new (std::nothrow) TMa_classe(HWindow, bitmap, infos_bitmap.bmWidth, *erreur);
    erreur->Verifier_creation(conversion, "TMa_classe", lieu);
    conversion->Convertir(nom, choix_, e_analyse_seule);
    delete conversion;
}

namespace {

// The dropped paths, in their order, without the folders (the file dialog
// chooses files only) and without the paths that the dialog's buffer could
// not hold (the dialog refuses them too). Ends the drop.
std::vector<std::string> fichiers_du_depot(HDROP depot, size_t taille_tampon) {
    std::vector<std::string> fichiers;
    // The index 0xFFFFFFFF asks for the number of files instead of a path.
    UINT nombre = DragQueryFileA(depot, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < nombre; ++i) {
        UINT longueur = DragQueryFileA(depot, i, nullptr, 0);
        // The length excludes the terminating zero: with the 82-byte nom_fichier, a path of 81
        // bytes is kept and one of 82 is skipped. Zero means the query failed.
        if (longueur == 0 || longueur >= taille_tampon) continue;
        std::string chemin(longueur + 1, '\0');
        DragQueryFileA(depot, i, &chemin[0], longueur + 1);
        // Drops the extra byte that received the terminating zero, so size() is the path's true
        // length, on which the caller's copy relies.
        chemin.resize(longueur);
        DWORD attributs = GetFileAttributesA(chemin.c_str());
        // A path whose attributes cannot be read is kept; only a known folder is left out.
        if (attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        fichiers.push_back(chemin);
    }
    DragFinish(depot);
    return fichiers;
}

}  // namespace

void TFenPrinc::fichiers_deposes(HDROP depot) {
    // A run under way (its message boxes dispatch the window's messages) or
    // a dialog of the window (which disables it): refused.
    if (conversion_en_cours_ || !IsWindowEnabled(HWindow)) {
        DragFinish(depot);
        return;
    }
    std::vector<std::string> fichiers = fichiers_du_depot(depot, sizeof nom_fichier);
    if (fichiers.empty()) return;
    // One bracket around the whole loop, so the menu does not come back between two files.
    pendant_la_conversion(true);
    for (const std::string &chemin : fichiers) {
        // The extra byte is the terminating zero; the copy fits because longer paths were left out
        // above.
        std::memcpy(nom_fichier, chemin.c_str(), chemin.size() + 1);
        // A run that ends on an error ends the program here.
        convertir(utf8_depuis_ansi(nom_fichier), false, "TFenPrinc::fichiers_deposes().");
    }
    pendant_la_conversion(false);
}

void TFenPrinc::Fichiers_au_depart(const std::vector<std::string> &fichiers, bool e_analyse_seule) {
    if (fichiers.empty()) return;
    pendant_la_conversion(true);
    // The names as given (in UTF-8), whatever their length: no dialog holds them.
    for (const std::string &chemin : fichiers) convertir(chemin, e_analyse_seule, "TFenPrinc::Fichiers_au_depart().");
    pendant_la_conversion(false);
}

bool TFenPrinc::choisir_un_fichier(const char *lieu) {
    auto *dialogue = new (std::nothrow) t_dialogue_ouvrir(this, nom_fichier, sizeof nom_fichier);
    erreur->Verifier_creation(dialogue, "FileDialog", lieu);
    // The dialog holds the buffer's address, so the pattern may be written after its creation, but
    // must be there before it runs. The chosen path then replaces it.
    std::strcpy(nom_fichier, "*.E00");
    int resultat = t_application::courante()->ExecDialog(dialogue);
    delete dialogue;
    return resultat != IDCANCEL;
}

void TFenPrinc::Menu_Ouvrir() {
    if (!choisir_un_fichier("TFenPrinc::Menu_Ouvrir().")) return;
    pendant_la_conversion(true);
    convertir(utf8_depuis_ansi(nom_fichier), false, "TFenPrinc::Menu_Ouvrir().");
    pendant_la_conversion(false);
}

void TFenPrinc::Menu_Analyser() {
    if (!choisir_un_fichier("TFenPrinc::Menu_Analyser().")) return;
    pendant_la_conversion(true);
    convertir(utf8_depuis_ansi(nom_fichier), true, "TFenPrinc::Menu_Analyser().");
    pendant_la_conversion(false);
}

void TFenPrinc::Menu_Quitter() {
    auto *fenetre = new (std::nothrow) TFenetre;
    erreur->Verifier_creation(fenetre, "TFenetre", "TFenPrinc::Menu_Quitter().");
    // Destroys the window directly, without asking e_peut_fermer; commande has already refused the
    // item during a run. This object outlives the call, since the application owns it.
    fenetre->Detruire(HWindow, "principale.");
    delete fenetre;
}

void TFenPrinc::Menu_Info() {
    auto *boite = new (std::nothrow) TBDM_a_propos(this, "DIALOG_A_PROPOS_D_KERDAN_WINDOWS");
    erreur->Verifier_creation(boite, "TBDM_a_propos", "TFenPrinc::Menu_Info().");
    int resultat = t_application::courante()->ExecDialog(boite);
    delete boite;
    // Both ordinary ways of closing the box are accepted; -1, a dialog that could not be created,
    // is reported.
    if (resultat != IDOK && resultat != IDCANCEL) {
        std::snprintf(erreur->texte, sizeof erreur->texte, "%s", "Erreur de fermeture de la boite modale.");
        erreur->Erreur_systeme(erreur->texte);
    }
}

TFenetre::TFenetre() : erreur(new (std::nothrow) TErreur) {
    if (erreur == nullptr) creation_erreur_impossible("new ( TErreur ), dans TFenetre::TFenetre().");
}

TFenetre::~TFenetre() { delete erreur; }

void TFenetre::Detruire(HWND fenetre, const char *nom) {
    if (DestroyWindow(fenetre)) return;
    // The name ends the sentence, full stop included: "principale." gives "Impossible de détruire
    // la fenêtre principale." A longer text is cut to the size of the buffer.
    std::snprintf(erreur->texte, sizeof erreur->texte, "Impossible de détruire la fenêtre %s", nom);
    erreur->Erreur_systeme(erreur->texte);
}
