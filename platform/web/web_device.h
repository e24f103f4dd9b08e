// Shared between the browser device's own files. The page's side of each of them is
// in web_library.js, which Emscripten links in as the JavaScript they call.
#pragma once
#include <cstdint>

// performance.now(): milliseconds since the page began, to a fraction.
double Web_Now_Ms(void);

// Key events the page queued since the last call go into the key state.
void Web_Keys_Take_Events(void);
// The canvas's place on the page follows the page's size.
void Web_Video_Follow_Layout(void);
// When a picture or a palette was last put on the canvas, as Web_Now_Ms.
double Web_Video_Last_Shown_Ms(void);
// Sound the page's audio output is not pulling is mixed here, in real time, so
// that every sound still ends on time.
void Web_Audio_Poll(void);

// One line of the frame log (F flip, S shown, K keys changed, with the scan codes down
// in detail), kept by the page when its address asks for one (?framelog).
int Web_Frame_Log_On(void);
void Web_Frame_Log(char kind, const char* detail);
