// The key script: "WHEN KEY..." a line, WHEN t<ms> or p<present>, KEY +NAME or -NAME.
#include "tools/headless/runner.h"

#include <algorithm>
#include <cstring>

#include "platform/dinput.h"

// Turns the text of a key script into a list of key changes ordered by time. Script_Parse cuts the
// text into lines, Line_Tokens cuts a line into words, Parse_When reads the first word and
// Key_Scan_Code looks up the key names after it. The first error ends the parse with its line
// number and a message. Events from earlier lines may then still be in the list, so it is usable
// only after a result of 1.
struct KeyName {
    const char* name;
    uint8_t code;
};

// KEY(LEFT) becomes {"LEFT", DIK_LEFT}, so a script name can't drift from its constant.
#define KEY(n) {#n, DIK_##n}
static const KeyName KEY_NAMES[] = {
    KEY(ESCAPE), KEY(1), KEY(2), KEY(3), KEY(4), KEY(5), KEY(6), KEY(7), KEY(8), KEY(9), KEY(0),
    KEY(MINUS), KEY(EQUALS), KEY(BACK), KEY(TAB),
    KEY(Q), KEY(W), KEY(E), KEY(R), KEY(T), KEY(Y), KEY(U), KEY(I), KEY(O), KEY(P),
    KEY(LBRACKET), KEY(RBRACKET), KEY(RETURN), KEY(LCONTROL),
    KEY(A), KEY(S), KEY(D), KEY(F), KEY(G), KEY(H), KEY(J), KEY(K), KEY(L),
    KEY(SEMICOLON), KEY(APOSTROPHE), KEY(GRAVE), KEY(LSHIFT), KEY(BACKSLASH),
    KEY(Z), KEY(X), KEY(C), KEY(V), KEY(B), KEY(N), KEY(M),
    KEY(COMMA), KEY(PERIOD), KEY(SLASH), KEY(RSHIFT), KEY(MULTIPLY), KEY(LMENU), KEY(SPACE),
    KEY(CAPITAL), KEY(F1), KEY(F2), KEY(F3), KEY(F4), KEY(F5), KEY(F6), KEY(F7), KEY(F8),
    KEY(F9), KEY(F10), KEY(NUMLOCK), KEY(SCROLL), KEY(NUMPAD7), KEY(NUMPAD8), KEY(NUMPAD9),
    KEY(SUBTRACT), KEY(NUMPAD4), KEY(NUMPAD5), KEY(NUMPAD6), KEY(ADD), KEY(NUMPAD1),
    KEY(NUMPAD2), KEY(NUMPAD3), KEY(NUMPAD0), KEY(DECIMAL), KEY(F11), KEY(F12),
    KEY(NUMPADENTER), KEY(RCONTROL), KEY(DIVIDE), KEY(SYSRQ), KEY(RMENU), KEY(PAUSE),
    KEY(HOME), KEY(UP), KEY(PRIOR), KEY(LEFT), KEY(RIGHT), KEY(END), KEY(DOWN), KEY(NEXT),
    KEY(INSERT), KEY(DELETE), KEY(LWIN), KEY(RWIN), KEY(APPS),
};
#undef KEY

int Key_Scan_Code(const char* name, size_t length)
{
    // The lengths are compared first, so F1 doesn't match F10 and name needs no terminating zero.
    // Case counts: "left" is unknown.
    for (const KeyName& k : KEY_NAMES)
        if (strlen(k.name) == length && !memcmp(k.name, name, length))
            return k.code;
    return -1;
}

static int Is_Blank(char c)
{
    // Lines are cut at '\n' only, so '\r' must count as blank or it would stick to the last key
    // name of a CRLF line.
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits one line into tokens; a token starting with '#' ends the line.
static std::vector<std::string> Line_Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Is_Blank(line[i]))
            i++;
        // '#' counts only where a token starts; inside one, as in "+A#", it stays part of the
        // name.
        if (i >= line.size() || line[i] == '#')
            break;
        size_t start = i;
        while (i < line.size() && !Is_Blank(line[i]))
            i++;
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// "t1500" gives SCRIPT_AT_MS and 1500. "t0" is allowed but "p0" is refused.
static int Parse_When(const std::string& token, int* kind, uint32_t* when)
{
    if (token.size() < 2 || (token[0] != 't' && token[0] != 'p'))
        return 0;
    uint64_t value = 0;
    for (size_t i = 1; i < token.size(); i++) {
        if (token[i] < '0' || token[i] > '9')
            return 0;
        value = value * 10 + (uint64_t)(token[i] - '0');
        if (value > 0xffffffffull)
            return 0;
    }
    *kind = token[0] == 't' ? SCRIPT_AT_MS : SCRIPT_AT_PRESENT;
    *when = (uint32_t)value;
    return *kind == SCRIPT_AT_MS || value > 0;   // presents count from 1
}

int Script_Parse(const std::string& text, std::vector<ScriptEvent>* events, int* error_line,
                 std::string* error)
{
    events->clear();
    int line_number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // This steps over the newline. For a last line without one it lands past the end of the
        // text, which ends the loop.
        pos = end + 1;
        line_number++;

        std::vector<std::string> tokens = Line_Tokens(line);
        if (tokens.empty())
            continue;
        int kind;
        uint32_t when;
        if (!Parse_When(tokens[0], &kind, &when)) {
            *error_line = line_number;
            *error = "expected t<ms> or p<present from 1>, found \"" + tokens[0] + "\"";
            return 0;
        }
        if (tokens.size() < 2) {
            *error_line = line_number;
            *error = "no key after \"" + tokens[0] + "\"";
            return 0;
        }
        for (size_t i = 1; i < tokens.size(); i++) {
            const std::string& t = tokens[i];
            if (t.size() < 2 || (t[0] != '+' && t[0] != '-')) {
                *error_line = line_number;
                *error = "expected +NAME or -NAME, found \"" + t + "\"";
                return 0;
            }
            int code = Key_Scan_Code(t.c_str() + 1, t.size() - 1);
            if (code < 0) {
                *error_line = line_number;
                *error = "unknown key name \"" + t.substr(1) + "\"";
                return 0;
            }
            events->push_back(ScriptEvent{kind, when, (uint8_t)code, (uint8_t)(t[0] == '+'), line_number});
        }
    }
    // Only the numbers are compared, so t5 and p5 count as equal here; Load_Script later separates
    // the two kinds. The sort must be stable: "+LEFT -LEFT" makes two events with the same time,
    // and the down has to stay ahead of the up.
    std::stable_sort(events->begin(), events->end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.when < b.when; });
    return 1;
}
