#include "core/model/message_hook.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char* form;
    std::vector<std::string> arguments;
    const char* text;
};

TEST(ModelMessage, TextFillsEachNumberedPlaceWithItsArgument) {
    const FormCase cases[] = {
        {"cell size %1 needs %2 triangles",
         {"0.05", "1,200"},
         "cell size 0.05 needs 1,200 triangles"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"%1 and %1 again", {"x"}, "x and x again"},
        // A place without its argument, and a percent sign of the text, stay as they are.
        {"%1 of %2", {"a"}, "a of %2"},
        {"100% done, %", {}, "100% done, %"},
        {"%10", {"a"}, "a0"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ((ModelMessage{c.form, c.arguments, "caption"}.Text()), c.text) << c.form;
    }
}

} // namespace
