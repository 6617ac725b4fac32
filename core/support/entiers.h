// Integers written in decimal at fixed widths, as the formats "%*lld" and
// "%-*lld" write them, without a format to parse: the counts of the MIF
// objects, the work files' index records, the running counts on the screen.
#pragma once

#include <cstdint>
#include <cstring>

// Writes the integer in decimal at destination, padded with blanks to
// largeur characters, after it (a_gauche) or before it, as "%-*lld" and
// "%*lld" do, without terminating it; answers where it ends. destination
// holds max(largeur, 20) characters.
inline char *formater_entier(char *destination, int64_t valeur, int largeur, bool a_gauche) {
    char chiffres[24];
    char *debut = chiffres + sizeof chiffres;
    // The magnitude as unsigned, so that the smallest value has one too.
    uint64_t reste = valeur < 0 ? 0 - static_cast<uint64_t>(valeur) : static_cast<uint64_t>(valeur);
    do {
        *--debut = static_cast<char>('0' + reste % 10);
        reste /= 10;
    } while (reste != 0);
    if (valeur < 0) *--debut = '-';
    auto longueur = static_cast<int>(chiffres + sizeof chiffres - debut);
    int blancs = largeur > longueur ? largeur - longueur : 0;
    char *fin = destination;
    if (!a_gauche) {
        std::memset(fin, ' ', static_cast<size_t>(blancs));
        fin += blancs;
    }
    std::memcpy(fin, debut, static_cast<size_t>(longueur));
    fin += longueur;
    if (a_gauche) {
        std::memset(fin, ' ', static_cast<size_t>(blancs));
        fin += blancs;
    }
    return fin;
}
