// The core's texts are UTF-8; the programs write them in the code page of
// their console or window. These conversions cover the Latin letters and
// signs that the texts and the column-name set use.
#pragma once

#include <string>

enum class t_page_de_code { UTF8, CP850, CP1252 };

// Converts UTF-8 text to the code page; characters that it lacks become '?'.
// Bytes that are not valid UTF-8 are kept as they are.
std::string convertir_depuis_utf8(const char *texte, t_page_de_code page);
// Number of characters (code points) of a UTF-8 text: the columns it takes.
int i_nb_caracteres_utf8(const char *texte, size_t longueur);
