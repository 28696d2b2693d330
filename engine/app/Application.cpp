#include "engine/app/Application.h"

// The build passes the version to this file alone, so a new version recompiles one file.
#ifndef GW_VERSION
#error "GW_VERSION must be defined by the build (engine/app/CMakeLists.txt)"
#endif

namespace engine {

std::string_view Application::Version() noexcept {
    return GW_VERSION;
}

}  // namespace engine
