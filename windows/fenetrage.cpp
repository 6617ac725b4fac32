// The window layer (see fenetrage.h).
#include "fenetrage.h"

#include <commdlg.h>

#include <cstring>

namespace {
// Wraps the main window, the message loop and modal dialogs of the Windows API in objects. Run
// creates and shows the main window, then dispatches messages until WM_QUIT. The system calls
// static procedures, which find the object from a pointer handed over at creation and pass the
// work to its methods. Creating a window or a resource dialog takes the instance from the current
// t_application, so that object must exist first.
const char *const CLASSE_CADRE = "KerdanCadre";
}

t_application *t_application::courante_ = nullptr;

t_application::t_application(const char *nom, HINSTANCE instance, int montrer)
    : nom_(nom), instance_(instance), montrer_(montrer) {
    courante_ = this;
}

t_application::~t_application() {
    delete MainWindow;
    // Cleared after the window is deleted, and only if no later application object has taken the
    // place.
    if (courante_ == this) courante_ = nullptr;
}

int t_application::Run() {
    InitMainWindow();
    if (MainWindow == nullptr || !MainWindow->Create()) return 1;
    ShowWindow(MainWindow->HWindow, montrer_);
    UpdateWindow(MainWindow->HWindow);
    Demarrer();
    MSG message;
    BOOL lu;
    // GetMessageA has three outcomes: 0 for WM_QUIT, -1 for an error, and another value for a
    // message. Testing it as a plain boolean would dispatch an unfilled message after an error.
    while ((lu = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (lu == -1) return 1;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int t_application::ExecDialog(t_dialogue *dialogue) {
    return dialogue->executer(MainWindow != nullptr ? MainWindow->HWindow : nullptr);
}

t_fenetre_cadre::t_fenetre_cadre(const t_creation_cadre &creation) : creation_(creation) {}

t_fenetre_cadre::~t_fenetre_cadre() {
    if (HWindow != nullptr && IsWindow(HWindow)) {
        // Detaching the object first sends the messages of DestroyWindow to DefWindowProcA.
        // Otherwise they would reach traiter while the derived part of the object is already
        // destroyed. It also means that WM_DESTROY posts no quit message on this path.
        SetWindowLongPtrA(HWindow, GWLP_USERDATA, 0);
        DestroyWindow(HWindow);
    }
}

bool t_fenetre_cadre::Create() {
    HINSTANCE instance = t_application::courante()->instance();
    WNDCLASSA classe;
    // The class is registered once per process instance; a second frame window finds it here and
    // goes straight to creation.
    if (!GetClassInfoA(instance, CLASSE_CADRE, &classe)) {
        std::memset(&classe, 0, sizeof classe);
        classe.style = CS_HREDRAW | CS_VREDRAW;
        classe.lpfnWndProc = procedure;
        classe.hInstance = instance;
        classe.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));   // IDI_APPLICATION
        classe.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        classe.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        classe.lpszClassName = CLASSE_CADRE;
        if (!RegisterClassA(&classe)) return false;
    }
    const t_creation_cadre &c = creation_;
    HMENU menu = c.menu != nullptr ? LoadMenuA(instance, c.menu) : nullptr;
    // The last argument, this, comes back in lpCreateParams during WM_NCCREATE. HWindow is
    // therefore set before CreateWindowExA returns, and creee can use it.
    HWND fenetre = CreateWindowExA(c.e_depots ? WS_EX_ACCEPTFILES : 0, CLASSE_CADRE, c.titre, c.style, c.x, c.y,
                                   c.largeur, c.hauteur, c.parent != nullptr ? c.parent->HWindow : nullptr, menu,
                                   instance, this);
    if (fenetre == nullptr) return false;
    creee();
    return true;
}

LRESULT CALLBACK t_fenetre_cadre::procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTA *>(l);
        auto *objet = static_cast<t_fenetre_cadre *>(creation->lpCreateParams);
        objet->HWindow = fenetre;
        SetWindowLongPtrA(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(objet));
    }
    auto *objet = reinterpret_cast<t_fenetre_cadre *>(GetWindowLongPtrA(fenetre, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // attached yet; they get the default handling.
    if (objet == nullptr) return DefWindowProcA(fenetre, message, w, l);
    return objet->traiter(message, w, l);
}

LRESULT t_fenetre_cadre::traiter(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        // A menu item has a zero high word and a zero l. Accelerators put 1 in the high word and
        // controls put their handle in l, so both fall through to the default handling.
        if (HIWORD(w) == 0 && l == 0) {
            commande(LOWORD(w));
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT infos;
        // BeginPaint also validates the update region; without it the system would keep sending
        // WM_PAINT.
        HDC contexte = BeginPaint(HWindow, &infos);
        Paint(contexte, infos);
        EndPaint(HWindow, &infos);
        return 0;
    }
    case WM_CLOSE:
        // Returning 0 without destroying is what keeps the window open when e_peut_fermer refuses.
        if (e_peut_fermer()) DestroyWindow(HWindow);
        return 0;
    case WM_DROPFILES:
        fichiers_deposes(reinterpret_cast<HDROP>(w));
        return 0;
    case WM_DESTROY:
        // The end of the main window ends the message loop.
        if (creation_.parent == nullptr) PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        // This is the last message of the window, and the default handling still needs the handle,
        // so it runs before the link is cut. The null HWindow then tells the destructor that
        // nothing is left to destroy.
        LRESULT r = DefWindowProcA(HWindow, message, w, l);
        SetWindowLongPtrA(HWindow, GWLP_USERDATA, 0);
        HWindow = nullptr;
        return r;
    }
    default:
        break;
    }
    return DefWindowProcA(HWindow, message, w, l);
}

// The parent is not kept: the owner is given to executer when the dialog is run.
t_dialogue::t_dialogue(t_fenetre_cadre *, const char *nom_de_ressource) : ressource_(nom_de_ressource) {}

int t_dialogue::executer(HWND proprietaire) {
    // Blocks until EndDialog is called, so HWindow is valid only while this call runs. The result
    // is 1 for OK and 2 for cancel or close, or the system's own failure value, such as -1.
    INT_PTR r = DialogBoxParamA(t_application::courante()->instance(), ressource_, proprietaire, procedure,
                                reinterpret_cast<LPARAM>(this));
    HWindow = nullptr;
    return static_cast<int>(r);
}

INT_PTR CALLBACK t_dialogue::procedure(HWND dialogue, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_INITDIALOG: {
        auto *objet = reinterpret_cast<t_dialogue *>(l);
        SetWindowLongPtrA(dialogue, DWLP_USER, l);
        // Set before WMInitDialog, whose overrides work on HWindow.
        objet->HWindow = dialogue;
        objet->WMInitDialog();
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
            EndDialog(dialogue, LOWORD(w) == IDOK ? 1 : 2);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialogue, 2);
        return TRUE;
    default:
        break;
    }
    return FALSE;
}

t_dialogue_ouvrir::t_dialogue_ouvrir(t_fenetre_cadre *parent, char *chemin, unsigned taille)
    : t_dialogue(parent, nullptr), chemin_(chemin), taille_(taille) {}

int t_dialogue_ouvrir::executer(HWND proprietaire) {
    OPENFILENAMEA infos;
    std::memset(&infos, 0, sizeof infos);
    infos.lStructSize = sizeof infos;
    infos.hwndOwner = proprietaire;
    // Pairs of label and pattern, each ended by a zero. The literal's own final zero adds the
    // second one that closes the list.
    infos.lpstrFilter = "*.E00\0*.E00\0*.*\0*.*\0";
    infos.nFilterIndex = 1;
    // The buffer serves both ways: its text on entry, which must be zero-terminated, is the name
    // first proposed, and the chosen path replaces it.
    infos.lpstrFile = chemin_;
    infos.nMaxFile = taille_;
    // The current directory every time: without a folder of its own the
    // dialog would reopen where it was last used.
    char dossier[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof dossier, dossier);
    // GetCurrentDirectoryA returns 0 on failure and the size required when the buffer is too
    // short; in both cases dossier is unusable and the system picks the folder.
    infos.lpstrInitialDir = n > 0 && n < sizeof dossier ? dossier : nullptr;
    infos.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameA(&infos)) return 1;
    // Cancel, and a path longer than the buffer, leave things as they were.
    return 2;
}
