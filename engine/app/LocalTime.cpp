#include "engine/app/LocalTime.h"

#include <ctime>

namespace engine {
namespace {

std::optional<ClockTime> g_fixed;

[[nodiscard]] int Wrap(int value, int range) noexcept {
    const int rest = value % range;
    return rest < 0 ? rest + range : rest;
}

}  // namespace

ClockTime LocalTime::Now() noexcept {
    if (g_fixed) return *g_fixed;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // localtime_r, not localtime: the result lives in our own struct, not in a buffer the C library shares.
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &parts) == nullptr) return ClockTime{};
    return ClockTime{parts.tm_hour, parts.tm_min};
}

void LocalTime::Fix(std::optional<ClockTime> time) noexcept {
    if (time) time = ClockTime{Wrap(time->hour, 24), Wrap(time->minute, 60)};
    g_fixed = time;
}

LocalTime::Fixed::Fixed(ClockTime time) noexcept : m_previous(g_fixed) {
    Fix(time);
}

LocalTime::Fixed::~Fixed() {
    g_fixed = m_previous;
}

}  // namespace engine
