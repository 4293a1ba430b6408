#pragma once
#include <functional>

namespace tallimor {

// A page that may hold the owner's unsaved work. The back action (app-bar back button,
// Alt+Left, Escape reaching the page) asks it before the page goes; `leave` runs now, or
// once the owner has agreed to discard the changes, and never when the owner stays.
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    virtual void requestLeave(std::function<void()> leave) = 0;
};

} // namespace tallimor
