// The Plus editor made by its EditionUi over a Plus instance, as a form
// embeds it (the check: tests/common/edition_editor_fixture.h).
#include "edition_editor_fixture.h"
#include "plus_edition.h"
#include "plus_ui.h"

TEST(PlusEditionUi, FollowsTheInstanceAndEditsIt) {
  editiontest::checkEditorOnTheContract(kPlusEdition, kPlusUi, kDepth, 40, 0);
}
