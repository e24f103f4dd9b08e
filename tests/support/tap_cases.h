// The tap rule as a table of key events and readings, shared by the key latch's test and
// the devices' own: a press between two reads is read once, a hold while it lasts,
// auto-repeat adds nothing, focus loss forgets.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

struct TapCase {
    const char* name;
    const char* events;   // +N key N down, -N key N up, F focus lost, R read
    const char* reads;    // per read, the keys down (ascending, comma-separated) or -
};

inline const TapCase TAP_CASES[] = {
    {"nothing", "R", "-"},
    {"tap between reads", "+1 -1 R R", "1 -"},
    {"press before a read, release after it", "+1 R -1 R", "1 -"},
    {"two taps between reads read once", "+1 -1 +1 -1 R R", "1 -"},
    {"hold reads down until released", "+1 R R R -1 R", "1 1 1 -"},
    {"auto-repeat while held is no new press", "+1 R +1 +1 -1 R", "1 -"},
    {"released and pressed again between reads", "+1 R -1 +1 R -1 R R", "1 1 - -"},
    {"release without a press", "-1 R", "-"},
    {"focus lost while held", "+1 R F R", "1 -"},
    {"focus lost before an unread tap is read", "+1 -1 F R", "-"},
    {"focus lost, the key released elsewhere", "+1 F -1 R", "-"},
    {"focus lost, then a fresh press", "+1 F +1 R R", "1 1"},
    {"tap while another key is held", "+203 R +57 -57 R R -203 R", "203 57,203 203 -"},
    {"taps of two keys between reads", "+200 -200 +208 -208 R R", "200,208 -"},
    {"the lowest and highest codes", "+0 -0 +255 -255 R R", "0,255 -"},
};

// Runs one case's events through the given key changes, focus loss and reading; returns
// its readings in the table's form.
template <typename Down, typename Up, typename Lose_Focus, typename Read>
std::string Tap_Case_Reads(const char* events, Down down, Up up, Lose_Focus lose_focus, Read read)
{
    std::istringstream in(events);
    std::string step, reads;
    while (in >> step) {
        if (step == "F") {
            lose_focus();
        } else if (step == "R") {
            uint8_t out[256];
            for (uint8_t& b : out)
                b = 0x55;
            read(out);
            std::string keys;
            for (int i = 0; i < 256; i++) {
                if (out[i] == 0x80)
                    keys += (keys.empty() ? "" : ",") + std::to_string(i);
                else if (out[i] != 0)
                    keys += (keys.empty() ? "" : ",") + std::string("bad@") + std::to_string(i);
            }
            reads += (reads.empty() ? "" : " ") + (keys.empty() ? std::string("-") : keys);
        } else {
            uint8_t scan = (uint8_t)std::stoi(step.substr(1));
            if (step[0] == '+')
                down(scan);
            else
                up(scan);
        }
    }
    return reads;
}
