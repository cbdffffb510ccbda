// SPDX-License-Identifier: MIT
// A count of the heap allocations made while a test runs the code it checks.
#pragma once

#include <cstddef>

// Linking this module replaces the program's operator new and delete; only
// the allocations between a start and a stop are counted, not the test's own.

// Starts counting the heap allocations from zero.
void StartCountingAllocations();

// Stops counting and returns the heap allocations made since the start.
std::size_t StopCountingAllocations();
