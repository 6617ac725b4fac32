// sonde_menu.dll, loaded into kerdwin.exe by "sonde_windows menu": writes
// the main window's menu bar, read through the window's own menu handle,
// into sonde_menu.txt beside the library, then refuses to stay loaded (so
// that each load reads afresh). The lines: one for each menu
// ("menu|&Fichiers"), then one for each of its items: its identifier, its
// marks (coche, coche,radio, grise, or -) and its text ("101|-|&Ouvrir";
// "separateur" alone). Texts in the program's code page (1252).
#include <windows.h>

#include <string>

namespace {

// What the item shows: a check mark, or a bullet ("coche,radio"), greyed or
// not. The radio type of an unchecked item shows nothing, and systems differ
// in whether they keep it: it is not reported.
std::string etats(const MENUITEMINFOA &infos) {
    std::string texte;
    if ((infos.fState & MFS_CHECKED) != 0) {
        texte += (infos.fType & MFT_RADIOCHECK) != 0 ? "coche,radio," : "coche,";
    }
    if ((infos.fState & MFS_GRAYED) != 0) texte += "grise,";
    if (texte.empty()) return "-";
    texte.pop_back();
    return texte;
}

std::string texte_du_menu() {
    HWND fenetre = FindWindowA("KerdanCadre", "Kerdan");
    HMENU barre = fenetre != nullptr ? GetMenu(fenetre) : nullptr;
    if (barre == nullptr) return "pas de menu\n";
    std::string texte;
    int nombre = GetMenuItemCount(barre);
    for (int i = 0; i < nombre; ++i) {
        char nom[256] = {};
        GetMenuStringA(barre, static_cast<UINT>(i), nom, sizeof nom, MF_BYPOSITION);
        texte += std::string("menu|") + nom + "\n";
        HMENU sous_menu = GetSubMenu(barre, i);
        int articles = sous_menu != nullptr ? GetMenuItemCount(sous_menu) : 0;
        for (int j = 0; j < articles; ++j) {
            char article[256] = {};
            MENUITEMINFOA infos = {};
            infos.cbSize = sizeof infos;
            infos.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
            infos.dwTypeData = article;
            infos.cch = sizeof article;
            if (!GetMenuItemInfoA(sous_menu, static_cast<UINT>(j), TRUE, &infos)) {
                texte += "illisible\n";
            } else if ((infos.fType & MFT_SEPARATOR) != 0) {
                texte += "separateur\n";
            } else {
                texte += std::to_string(infos.wID) + "|" + etats(infos) + "|" + article + "\n";
            }
        }
    }
    return texte;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD raison, LPVOID) {
    if (raison != DLL_PROCESS_ATTACH) return TRUE;
    char chemin[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, chemin, sizeof chemin);
    if (n < 4 || n >= sizeof chemin) return FALSE;
    std::string sortie(chemin, n - 3);
    sortie += "txt";
    std::string texte = texte_du_menu();
    HANDLE f = CreateFileA(sortie.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD ecrits = 0;
        WriteFile(f, texte.data(), static_cast<DWORD>(texte.size()), &ecrits, nullptr);
        CloseHandle(f);
    }
    return FALSE;
}
