// Included first in the test programs built for Windows: POSIX calls they make only to
// guard against a hang, which ctest's timeout covers there.
#pragma once
static inline unsigned alarm(unsigned seconds)
{
    (void)seconds;
    return 0;
}
