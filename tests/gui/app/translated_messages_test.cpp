// The modelling core's messages reach the user in the user's language, with their numbers
// filled into the translated text.

#include "app_fixture.h"

#include "core/model/message_hook.h"
#include "platform/translations.h"

#include <gtest/gtest.h>

TEST(TranslatedMessages, ACoreMessageShowsInGermanWithItsNumbers) {
    StartedApp s;
    // The catalogue has to be installed before the message is shown. An empty result stops the
    // test here, because the German expectations below could not hold without it.
    ASSERT_FALSE(platform::InstallTranslations(QLocale(QLocale::German)).isEmpty());
    ShowModelMessage({"The surface at cell size %1 would need about %2 triangles, more than the "
                      "%3 one surface may have. Choose a larger cell size (a coarser detail); the "
                      "model keeps its last surface.",
                      {"0.0005", "81,000,000", "20,000,000"},
                      "Surface Too Fine"});
    // The C locale comes back before the first check on the result: a failing ASSERT_EQ leaves the
    // test at once and would otherwise leave German installed for the tests that follow.
    platform::InstallTranslations(QLocale::c());
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].caption, "Fläche zu fein");
    // The numbers are passed as finished text, so "81,000,000" keeps its commas and "0.0005" its
    // point inside the German sentence.
    EXPECT_EQ(s.messages[0].text,
              "Die Fläche bei Zellgröße 0.0005 bräuchte etwa 81,000,000 Dreiecke, mehr als die "
              "20,000,000, die eine Fläche haben darf. Wählen Sie eine größere Zellgröße (ein "
              "gröberes Detail); das Modell behält seine letzte Fläche.");
}
