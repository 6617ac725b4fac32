// A long compressed text made of lines whose decoding is known (the codes
// of real FULL exports, blank runs, "~~", long and empty lines), cut into
// physical lines of 80 bytes wherever the cut falls, as e00conv cuts them.
#pragma once

#include <random>
#include <string>
#include <vector>

// The stream cut into physical lines of 80 bytes.
inline std::string couper_en_lignes(const std::string &flot) {
    std::string texte;
    for (size_t i = 0; i < flot.size(); i += 80) texte += flot.substr(i, 80) + "\n";
    return texte;
}

struct t_texte_compresse {
    std::string flot;                  // the stream, uncut
    std::string compresse;             // the text after the header line
    std::vector<std::string> lignes;   // the decoded lines, without their ends
};

inline t_texte_compresse texte_compresse(unsigned graine, int nombre_de_lignes) {
    static const std::string MORCEAUX[][2] = {
        {"ARC  2", "ARC  2"},
        {"~ )1~ )9~ )1~ )2~ '437~ '175~ )3",
         "         1         9         1         2       437       175         3"},
        {" ~1x@/*\" ~1kM-W\" ~1x?ch\" ~1kM@!\"", " 8.7311409E+01 7.4441254E+01 8.7306671E+01 7.4443100E+01"},
        {"-~1kS!!\"~-~1U:!!\"~-~1kR}$!\"~-~1U9g!\"",
         "-7.4500000E+01-5.2250000E+01-7.4499500E+01-5.2247000E+01"},
        {" ~1x?)}%\" ~1kM<$\"", " 8.7300896E+01 7.4442703E+01"},
        {"~^$<d!!!!!S~ #GRS~!4q", "0.32767000000000E+05   GRS1980"},
        {"~@0&~abc~1x@/*\"~~", "1.5E-05abc8.7311409E+01~"},
        {"", ""},
        {"~ pz", std::string(80, ' ') + "z"},
        {"~~", "~"},
        {"-~1$<d!&~-~1$<d!&~ #x", "-0.3276700E+05-0.3276700E+05   x"},
    };
    std::mt19937 aleas(graine);
    t_texte_compresse t;
    std::string flot;
    for (int k = 0; k < nombre_de_lignes; ++k) {
        size_t m = aleas() % (sizeof MORCEAUX / sizeof MORCEAUX[0] + 1);
        if (m == sizeof MORCEAUX / sizeof MORCEAUX[0]) {
            // A line longer than a line of 80 columns.
            std::string x(90 + aleas() % 300, 'x');
            flot += x;
            t.lignes.push_back(x);
        } else {
            flot += MORCEAUX[m][0];
            t.lignes.push_back(MORCEAUX[m][1]);
        }
        flot += "~}";
    }
    t.compresse = couper_en_lignes(flot);
    t.flot = flot;
    return t;
}
