#include "qt_app.h"

#include "platform/dialog.h"
#include "platform/dialog_control_names.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <iterator>

namespace {

struct NameCase {
    int dialog;
    int control;
    const char* name;
};

} // namespace

TEST(DialogControlNames, FieldsWithoutTextAreNamedAsTheDialogShowsThem) {
    QtApp();
    const NameCase cases[] = {
        {3, 102, "Detail Level (Smaller is Smoother)"}, // label on its left
        {200, 101, "File Format"},
        {200, 102, "Detail Level (Smaller is Smoother)"},
        {330, 331, "Line number"}, // label above, mnemonic and colon dropped
        {2, 22, "Presets"},        // the nearest label on the left, not one further away
        {2, 19, "Render Quality"}, // a drop-down whose template height is its open list
        {2, 21, "W"},              // the program names these two itself
        {2, 20, "H"},              //   ("Width", "Height")
        {5, 101, "Centre X"},      // the frame's caption lists its fields
        {5, 102, "Centre Y"},
        {5, 103, "Centre Z"},
        {5, 106, "Distortion Z"},
        {5, 107, "Strength"},    // a frame of one field
        {6, 101, "Object View"}, // no label, no frame: the dialog's caption
        {22000, 1195, "Pebble Yard (v1.0a)"},
    };
    for (const NameCase& c : cases) {
        platform::Dialog dialog(nullptr, c.dialog);
        QWidget* control = dialog.Control(c.control);
        ASSERT_NE(control, nullptr) << c.dialog << "/" << c.control;
        EXPECT_EQ(control->accessibleName(), c.name) << c.dialog << "/" << c.control;
    }
}

TEST(DialogControlNames, TheNamingLabelsMnemonicMovesToItsField) {
    QtApp();
    platform::Dialog goToLine(nullptr, 330);
    auto* label = goToLine.ControlAs<QLabel>(332);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), goToLine.Control(331));
}

TEST(DialogControlNames, ControlsWithTextOfTheirOwnAndLabelsGetNone) {
    constexpr res::DialogControl controls[] = {
        {1, res::ControlKind::PushButton, "OK", 10, 10, 40, 14, 0, 0},
        {-1, res::ControlKind::Label, "Name:", 10, 30, 30, 8, 0, 0},
        {2, res::ControlKind::Edit, "", 44, 29, 60, 12, 0, 0},
        // A label far above is not this field's.
        {3, res::ControlKind::Edit, "", 10, 60, 60, 12, 0, 0},
    };
    const res::DialogTemplate dialog{
        99, "Sample", "Sans", 8, 120, 80, 0, controls, static_cast<int>(std::size(controls))};
    const std::vector<platform::ControlName> names = platform::NameTemplateControls(dialog);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].name, "");
    EXPECT_EQ(names[1].name, "");
    EXPECT_EQ(names[2].name, "Name");
    EXPECT_EQ(names[2].labelIndex, 1);
    EXPECT_EQ(names[3].name, "Sample");
    EXPECT_EQ(names[3].labelIndex, -1);
}
