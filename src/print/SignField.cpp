#include "print/SignField.h"

signFields gSignFields;

void WyczyscPolaPodpisu(signFields& pola) { pola.fields.clear(); }

void DodajPolePodpisu(signFields& pola, const SignField& pole) { pola.fields.push_back(pole); }
