/*
 * Checks that an exception thrown inside the event loop reaches RunProgram, which shows its text
 * in a message box and returns -1. ThrowingApp queues its own command while starting, and the
 * handler of that command throws. A run that ends normally gives back its own result.
 */
#include "app_fixture.h"

#include "gui/app/run_program.h"
#include "platform/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An application whose first command throws from inside the event loop.
class ThrowingApp : public platform::Application {
public:
    ThrowingApp() : platform::Application("throwing") {
        OnCommand(1, [] { throw std::runtime_error("window creation failed"); });
    }
    void StartInstance() override {
        platform::Application::StartInstance();
        // Posting leaves the throw to the event loop; calling the handler here would throw from
        // the start-up instead.
        GetMainWindow()->PostCommand(1);
    }
};

} // namespace

TEST(RunProgram, AnExceptionEscapingTheRunShowsTheExceptionBoxAndReturnsMinusOne) {
    QtApp();
    std::vector<Message> messages;
    platform::SetMessageBoxHook([&](const QString& text, const QString& caption, unsigned) {
        messages.push_back({text, caption});
        return 1;
    });
    const int result = RunProgram([] {
        ThrowingApp app;
        return app.Run();
    });
    platform::SetMessageBoxHook({});
    EXPECT_EQ(result, -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "window creation failed");
    EXPECT_EQ(messages[0].caption, "Exception");
    EXPECT_EQ(RunProgram([] { return 3; }), 3);
}
