// The poll's pacing that every device with a real clock shares: how many polls of one
// millisecond run free, when the rest of it is slept away, when device events are
// handled, and when a spin on the keyboard may wait for the next event.
#include <gtest/gtest.h>

#include <string>

#include "platform/devkit/poll_pace.h"

namespace {

// Steps: p a poll, + a millisecond passes, k a keyboard read that reads what the one
// before did, K one that reads something else, t a tick read.
// Each poll writes what it did: w waited for an event, s slept to the next millisecond,
// e handled the device's events, . nothing; polls are separated by spaces.
std::string Pace_Steps(const char* steps)
{
    PollPace pace{};
    uint64_t now_ms = 5000;
    std::string did;
    for (const char* c = steps; *c; c++) {
        switch (*c) {
        case '+': now_ms++; break;
        case 'k': Pace_Key_Read(&pace, 1); break;
        case 'K': Pace_Key_Read(&pace, 0); break;
        case 't': Pace_Not_Only_Keys(&pace); break;
        case 'p': {
            if (!did.empty())
                did += ' ';
            if (Pace_Spinning_On_Keys(&pace)) {
                did += 'w';
                Pace_Woke(&pace);
            }
            if (Pace_Must_Sleep(&pace, now_ms)) {
                did += 's';
                now_ms++;
            }
            did += Pace_Handle_Events(&pace, now_ms) ? 'e' : '.';
            break;
        }
        default: break;
        }
    }
    return did;
}

TEST(PollPace, FreePollsSleepsEventsAndTheWaitOnAKeyboardSpin)
{
    struct Case {
        const char* name;
        const char* steps;
        const char* did;
    };
    const Case cases[] = {
        {"the first poll handles events", "p", "e"},
        {"four more polls of that millisecond run free, the fifth sleeps out the rest", "pppppp", "e . . . . se"},
        {"a new millisecond handles events again", "p+p+p", "e e e"},
        {"after a sleep the count starts again", "pppppppppppp", "e . . . . se . . . . se ."},
        {"two unchanged keyboard reads: wait, then handle events whatever the millisecond", "pkkp", "e we"},
        {"and every poll of the spin waits", "pkkpkp", "e we we"},
        {"one keyboard read is no spin", "pkp", "e ."},
        {"a read that changed is no spin", "pkKp", "e ."},
        {"a tick read between the keyboard reads ends the spin", "pktkp", "e ."},
        {"nor does a tick read after them let it wait", "pkktp", "e ."},
        {"the spin starts again with two more reads", "pkktp+kkp", "e . we"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pace_Steps(c.steps), c.did) << c.name << " (" << c.steps << ")";
}

} // namespace
