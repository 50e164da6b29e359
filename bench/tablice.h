#pragma once

#include <vector>

#include "tree/vrsta_cvora.h"

// Fresh kind tables with the named operators enabled, in that order, as the
// program's input would leave them.
inline void pripremiTablice(const std::vector<const char*>& imena) {
  sviOperatori.clear();
  operatori.clear();
  konstante.clear();
  napuniTabliceVrsta();
  for (const char* ime : imena)
    for (const VrstaCvora& v : sviOperatori)
      if (v.naziv == ime) operatori.push_back(v);
}
