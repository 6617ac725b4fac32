// The program's own small window layer over the Win32 API: an application
// object with its message loop, a frame window whose menu commands are
// dispatched by identifier, which paints through a hook and may take files
// dropped from Explorer, modal dialogs from the resources, and the file-open
// dialog. A frame window is described by a t_creation_cadre whose fields
// all have the usual values; the caller sets only what differs.
#pragma once

#include <windows.h>
#include <shellapi.h>

class t_fenetre_cadre;
class t_dialogue;

class t_application {
public:
    // nom: the program's name, kept as given (a text that outlives the
    // application); montrer: how the main window first shows (SW_...).
    t_application(const char *nom, HINSTANCE instance, int montrer);
    virtual ~t_application();
    t_application(const t_application &) = delete;
    t_application &operator=(const t_application &) = delete;

    // Creates the main window (InitMainWindow), shows it, runs the message
    // loop until the main window is destroyed; answers the program's status.
    int Run();
    // Runs a dialog modally with the main window as owner; answers its result.
    int ExecDialog(t_dialogue *dialogue);

    const char *nom() const { return nom_; }
    HINSTANCE instance() const { return instance_; }
    static t_application *courante() { return courante_; }

protected:
    virtual void InitMainWindow() = 0;
    // Once the main window is shown, before the message loop runs.
    virtual void Demarrer() {}
    t_fenetre_cadre *MainWindow = nullptr;  // owned: deleted with the application

private:
    const char *nom_;  // not owned
    HINSTANCE instance_;
    int montrer_;
    static t_application *courante_;  // not owned: the one alive, if any
};

// How a frame window is created; every field holds the usual value.
struct t_creation_cadre {
    const char *titre = "";             // not owned: outlives the window
    t_fenetre_cadre *parent = nullptr;  // not owned; none for the main window
    const char *menu = nullptr;         // resource name of its menu; not owned
    bool e_depots = false;              // files dropped reach fichiers_deposes
    DWORD style = WS_OVERLAPPEDWINDOW;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int largeur = CW_USEDEFAULT;
    int hauteur = CW_USEDEFAULT;
};

class t_fenetre_cadre {
public:
    explicit t_fenetre_cadre(const t_creation_cadre &creation);
    virtual ~t_fenetre_cadre();
    t_fenetre_cadre(const t_fenetre_cadre &) = delete;
    t_fenetre_cadre &operator=(const t_fenetre_cadre &) = delete;

    // Creates the system window as described; false when the system refuses.
    bool Create();
    HWND HWindow = nullptr;  // owned: destroyed with the object if still there

protected:
    // Once the system window exists (its menu attached), before it shows.
    virtual void creee() {}
    // A menu command, by its identifier.
    virtual void commande(int identifiant) = 0;
    // Paints the window; called between the start and the end of painting.
    virtual void Paint(HDC contexte, PAINTSTRUCT &infos) = 0;
    // Whether the window may be closed from its system menu now.
    virtual bool e_peut_fermer() { return true; }
    // Files dropped on the window; the handler owns the drop and ends it
    // with DragFinish. By default the drop is refused.
    virtual void fichiers_deposes(HDROP depot) { DragFinish(depot); }

private:
    static LRESULT CALLBACK procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l);
    LRESULT traiter(UINT message, WPARAM w, LPARAM l);

    t_creation_cadre creation_;
};

class t_dialogue {
public:
    t_dialogue(t_fenetre_cadre *parent, const char *nom_de_ressource);
    virtual ~t_dialogue() = default;
    t_dialogue(const t_dialogue &) = delete;
    t_dialogue &operator=(const t_dialogue &) = delete;

    // The modal run: 1 for Ok, 2 for Cancel, Escape or Close, -1 when the
    // dialog could not be created.
    virtual int executer(HWND proprietaire);
    HWND HWindow = nullptr;

protected:
    // The dialog-initialisation message; the layer's own handling (focus on
    // the first control of the tab order) comes after it.
    virtual void WMInitDialog() {}

private:
    static INT_PTR CALLBACK procedure(HWND dialogue, UINT message, WPARAM w, LPARAM l);
    const char *ressource_;  // not owned
};

// The file-open dialog: opens in the current directory, every time, on the
// file pattern found in the path buffer (for instance "*.E00") and leaves
// there the full path of the chosen file.
class t_dialogue_ouvrir : public t_dialogue {
public:
    t_dialogue_ouvrir(t_fenetre_cadre *parent, char *chemin, unsigned taille);
    int executer(HWND proprietaire) override;

private:
    char *chemin_;  // not owned: the caller's buffer of taille_ bytes
    unsigned taille_;
};
