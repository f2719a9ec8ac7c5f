/*
 * Makes OptionsPage known to the type registry, with its two wait times as fields settable by
 * name.
 */
#include "game/options/register_options_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/options/options_page.h"

void registerOptionsTypes(engine::TypeRegistry& r) {
  r.add<OptionsPage>("OptionsPage")
      .field("revertSeconds", &OptionsPage::revertSeconds)
      .field("captureSeconds", &OptionsPage::captureSeconds);
}
