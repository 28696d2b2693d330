#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class Component;

/// Runs `fn`; an exception escaping it is logged as an error with `context` and ends only this call.
/// Returns whether `fn` finished normally.
template <class F>
bool Guarded(const Component* context, std::string_view what, F&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        try {
            Log::Error(std::string(what) + " failed: " + e.what(), context);
        } catch (...) {
        }
    } catch (...) {
        try {
            Log::Error(std::string(what) + " failed: unknown exception", context);
        } catch (...) {
        }
    }
    return false;
}

}  // namespace engine
