#pragma once

#include <optional>

namespace engine {

/// A time of day on the device's clock: hour 0 to 23, minute 0 to 59.
struct ClockTime {
    int hour = 0;
    int minute = 0;

    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

/// The device's local time of day, from the system clock and time zone, unless a test fixed it.
class LocalTime {
public:
    LocalTime() = delete;

    /// The local time now: the fixed time while one is set, else the system's (midnight if the system
    /// cannot tell it).
    [[nodiscard]] static ClockTime Now() noexcept;

    /// Makes Now() answer `time` (with hour and minute brought into their ranges); nothing goes back
    /// to the system clock.
    static void Fix(std::optional<ClockTime> time) noexcept;

    /// Fixes the time for the life of the guard and restores what was there before when it goes.
    class Fixed {
    public:
        explicit Fixed(ClockTime time) noexcept;
        ~Fixed();
        Fixed(const Fixed&) = delete;
        Fixed& operator=(const Fixed&) = delete;

    private:
        std::optional<ClockTime> m_previous;
    };
};

}  // namespace engine
