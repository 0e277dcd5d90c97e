// The editions' LV2 ports, built from their identities as their bundles build them.
#pragma once

#include "classic_edition.h"
#include "lv2_ports.h"
#include "plus_edition.h"

inline const Lv2Edition& classicLv2() {
  static const Lv2Table table(kClassicIdentity);
  return table.edition();
}

inline const Lv2Edition& plusLv2() {
  static const Lv2Table table(kPlusIdentity);
  return table.edition();
}
