// A small Windows program for the tests of kerdwin.exe under Wine.
//   sonde_windows deposer FICHIER...  posts WM_DROPFILES to the main window
//       ("Kerdan"), with an HDROP laid out as Explorer lays it out (DROPFILES
//       then the paths, each ended by a zero, and one more zero);
//   sonde_windows a_propos  prints, for each static text of the open About
//       box, its screen rectangle, the width and height its text takes under
//       the system font (the box's font), and the text; status 1 when a text
//       does not fit in its control;
//   sonde_windows menu  prints the main window's menu bar, read by
//       sonde_menu.cpp inside the program through its own menu handle.
// Status 2 when the window is not there.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Wine hands a posted WM_DROPFILES's handle to the other process as it is,
// without its memory; so the block (DROPFILES, then the paths) is built in
// a global memory block here, then copied into the window's process, where
// it is a fixed block: its address is its handle, the HDROP that the window
// receives.
int deposer(int argc, char **argv) {
    HWND fenetre = FindWindowA("KerdanCadre", "Kerdan");
    if (fenetre == nullptr) return 2;
    std::string chemins;
    for (int i = 2; i < argc; ++i) {
        chemins += argv[i];
        chemins += '\0';
    }
    chemins += '\0';
    SIZE_T taille = sizeof(DROPFILES) + chemins.size();
    HGLOBAL memoire = GlobalAlloc(GHND, taille);
    if (memoire == nullptr) return 1;
    auto *depot = static_cast<DROPFILES *>(GlobalLock(memoire));
    depot->pFiles = sizeof(DROPFILES);
    depot->pt.x = 100;
    depot->pt.y = 100;
    depot->fNC = FALSE;
    depot->fWide = FALSE;
    std::memcpy(reinterpret_cast<char *>(depot) + sizeof(DROPFILES), chemins.data(), chemins.size());
    DWORD processus = 0;
    GetWindowThreadProcessId(fenetre, &processus);
    HANDLE autre = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processus);
    void *distant = autre != nullptr ? VirtualAllocEx(autre, nullptr, taille, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                                     : nullptr;
    bool copie = distant != nullptr && WriteProcessMemory(autre, distant, depot, taille, nullptr);
    GlobalUnlock(memoire);
    GlobalFree(memoire);
    if (autre != nullptr) CloseHandle(autre);
    if (!copie) return 1;
    return PostMessageA(fenetre, WM_DROPFILES, reinterpret_cast<WPARAM>(distant), 0) ? 0 : 1;
}

int a_propos() {
    HWND boite = FindWindowA(nullptr, "A Propos d'Kerdan Windows");
    if (boite == nullptr) return 2;
    HDC contexte = GetDC(nullptr);
    HGDIOBJ ancienne = SelectObject(contexte, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metriques;
    GetTextMetricsA(contexte, &metriques);
    int statut = 0;
    for (HWND c = GetWindow(boite, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        char classe[16] = {};
        char texte[512] = {};
        GetClassNameA(c, classe, sizeof classe);
        if (lstrcmpiA(classe, "Static") != 0 || GetWindowTextA(c, texte, sizeof texte) <= 0) continue;
        RECT ecran, client;
        GetWindowRect(c, &ecran);
        GetClientRect(c, &client);
        int longueur = static_cast<int>(std::strlen(texte));
        SIZE ligne;
        GetTextExtentPoint32A(contexte, texte, longueur, &ligne);
        bool une_ligne = client.bottom < 2 * metriques.tmHeight;
        bool entier;
        LONG largeur = ligne.cx, hauteur = ligne.cy;
        if (une_ligne) {
            entier = ligne.cx <= client.right && ligne.cy <= client.bottom;
        } else {
            RECT r = {0, 0, client.right, 0};
            DrawTextA(contexte, texte, longueur, &r, DT_CALCRECT | DT_WORDBREAK);
            largeur = r.right;
            hauteur = r.bottom;
            entier = r.right <= client.right && r.bottom <= client.bottom;
        }
        std::printf("%ld %ld %ld %ld %ld %ld %s|%s\n", ecran.left, ecran.top, client.right, client.bottom,
                    largeur, hauteur, entier ? "entier" : "COUPE", texte);
        if (!entier) statut = 1;
    }
    SelectObject(contexte, ancienne);
    ReleaseDC(nullptr, contexte);
    return statut;
}

// The menu is read inside kerdwin.exe, through its own handle (a menu
// handle means nothing in another process under Wine): sonde_menu.dll,
// beside this program, is loaded there by a thread of that process; it
// writes sonde_menu.txt beside itself and refuses to stay loaded.
int menu(const char *programme) {
    HWND fenetre = FindWindowA("KerdanCadre", "Kerdan");
    if (fenetre == nullptr) return 2;
    std::string dossier = programme;
    size_t barre = dossier.find_last_of("\\/");
    dossier = barre == std::string::npos ? std::string(".\\") : dossier.substr(0, barre + 1);
    std::string bibliotheque = dossier + "sonde_menu.dll";
    std::string resultat = dossier + "sonde_menu.txt";
    DeleteFileA(resultat.c_str());
    DWORD processus = 0;
    GetWindowThreadProcessId(fenetre, &processus);
    HANDLE autre = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processus);
    if (autre == nullptr) return 1;
    void *distant = VirtualAllocEx(autre, nullptr, bibliotheque.size() + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    bool lance = false;
    if (distant != nullptr && WriteProcessMemory(autre, distant, bibliotheque.c_str(), bibliotheque.size() + 1, nullptr)) {
        auto *charger = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
        HANDLE fil = CreateRemoteThread(autre, nullptr, 0, charger, distant, 0, nullptr);
        if (fil != nullptr) {
            lance = WaitForSingleObject(fil, 20000) == WAIT_OBJECT_0;
            CloseHandle(fil);
        }
    }
    CloseHandle(autre);
    if (!lance) return 1;
    std::FILE *f = std::fopen(resultat.c_str(), "rb");
    if (f == nullptr) return 1;
    char tampon[4096];
    size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) std::fwrite(tampon, 1, n, stdout);
    std::fclose(f);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && std::strcmp(argv[1], "deposer") == 0) return deposer(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "a_propos") == 0) return a_propos();
    if (argc == 2 && std::strcmp(argv[1], "menu") == 0) return menu(argv[0]);
    std::fprintf(stderr, "usage: sonde_windows deposer FICHIER... | a_propos | menu\n");
    return 2;
}
