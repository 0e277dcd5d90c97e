// The classic editor made by its EditionUi over a classic instance, as a form
// embeds it (the check: tests/common/edition_editor_fixture.h).
#include "classic_edition.h"
#include "classic_ui.h"
#include "edition_editor_fixture.h"

TEST(ClassicEditionUi, FollowsTheInstanceAndEditsIt) {
  editiontest::checkEditorOnTheContract(kClassicEdition, kClassicUi, kDryWet, 0, -30);
}
