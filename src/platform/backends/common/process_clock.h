// How long this process has existed, counted from the kernel's start of it, so the
// dynamic loader's share of start-up counts too. For start-up traces and benchmarks.
#pragma once

namespace platform {

// Seconds since the process started; negative when the system does not say.
double SecondsSinceProcessStart();

}  // namespace platform
