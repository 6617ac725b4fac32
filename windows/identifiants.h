// The identifiers of the main menu's items (the numbers of kerdwin.rc).
#pragma once

constexpr int CM_OUVRIR = 101;
constexpr int CM_QUITTER = 102;
constexpr int CM_ANALYSER = 103;
constexpr int CM_A_PROPOS = 201;
// Options: the conversion (a radio group), the reduction, the long options.
constexpr int CM_SELON_LE_TYPE = 301;
constexpr int CM_ARCS_FERMES = 302;
constexpr int CM_LIGNES = 303;
constexpr int CM_REDUCTION = 304;
constexpr int CM_PROJECTION = 311;
constexpr int CM_DOUBLE = 312;
constexpr int CM_COMPRESSE = 313;
constexpr int CM_SANS_TABLE = 314;
