// Whether the E00 file is compressed: decided from its content (the line
// after the header holds "~}"), the header's flag only compared with it.
#pragma once

#include "support/etat.h"

// The header line was just read, its flag word given. Without --compresse a
// flag other than 0, or a compressed content, is refused ("fichier ARC/INFO
// compressé"); under --compresse the content read decides (e_lu_compresse)
// and a flag that says otherwise is noted for the remark. The stream is
// left where it stood.
void teste_la_compression(t_etat &e, long drapeau);
// A compressed input at the end of the analysis: the rest of its text
// decoded (a fault there is refused like any other) and the size of the
// decoded file kept in l_taille_decodee. Nothing for a plain input.
void mesurer_le_texte_decode(t_etat &e);
// The remark of a flag that the content contradicts, when there is one.
void remarque_de_compression(t_etat &e);
