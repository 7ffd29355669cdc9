/*
 * Runs the application inside a last catch, passing its result through unchanged; a standard
 * exception shows its own text, anything else thrown a fixed one.
 */
#include "gui/app/run_program.h"

#include "platform/message_box.h"
#include "platform/resource_loader.h"

#include "resources/resource_ids.h"

#include <exception>

namespace {

QString ExceptionCaption() {
    // An empty result from the string lookup falls back to a built-in caption, so the message box
    // still has a title.
    const QString caption = platform::LoadString(res::kStrUnhandledException);
    return caption.isEmpty() ? QStringLiteral("Exception") : caption;
}

} // namespace

int RunProgram(const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& error) {
        platform::MessageBox(nullptr, QString::fromLocal8Bit(error.what()), ExceptionCaption(),
                             platform::kMbOk);
    } catch (...) {
        platform::MessageBox(nullptr, platform::LoadString(res::kStrUnknownException),
                             ExceptionCaption(), platform::kMbOk);
    }
    return -1;
}
