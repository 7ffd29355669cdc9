#include "resources/resource_files.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE names a function at global scope, so it cannot be called from inside
// a namespace.
static void InitPebbleResources() {
    Q_INIT_RESOURCE(resources);
}

namespace res {

void RegisterResourceFiles() {
    static const bool registered = [] {
        InitPebbleResources();
        return true;
    }();
    (void)registered;
}

} // namespace res
