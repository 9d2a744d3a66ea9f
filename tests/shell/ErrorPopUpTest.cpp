// The bare error text shows what it is given, untranslated.
#include "shell/ErrorPopUp.h"

#include <gtest/gtest.h>

#include "engine/MissingReferenceError.h"
#include "engine/Scene.h"
#include "shell/TestTranslations.h"

namespace halden {
namespace {

// Checks that showing an error throws while the text component is unwired and works once it is
// set.
TEST(ErrorPopUpTest, ShowsTheTextAsGiven) {
    engine::Scene scene;
    // The table knows this key, so a pop-up that translated would show one of the four words
    // instead.
    test::TestTranslations translations{scene, "CLOSE;Fechar;Close;Fermer;Schließen\n"};
    engine::Node& node = scene.Root().CreateChild("Error");
    auto& popUp = node.AddComponent<ErrorPopUp>();
    EXPECT_THROW(popUp.Show("CLOSE"), engine::MissingReferenceError);
    popUp.description = &node.AddComponent<engine::Text>();
    popUp.Show("CLOSE");
    EXPECT_EQ(popUp.description->GetText(), "CLOSE");
}

}  // namespace
}  // namespace halden
