// SPDX-License-Identifier: MIT
// The fatal report on an unreadable or malformed slide.
#pragma once

#include <string_view>

// Shows the report on the slide and ends the process (1).
[[noreturn]] void SlideError(std::string_view message);
