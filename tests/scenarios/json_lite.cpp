/*
 * Turns JSON text into a tree of JsonValue by recursive descent and gives checked access to the
 * result. The parsing methods of the reader share one cursor: each returns 1 with the cursor just
 * past what it read, or 0 with the error stored, and a 0 is passed straight up. Json_Parse handles
 * one document and Json_Parse_Lines feeds it one line at a time. The integer accessors abort on a
 * wrong kind, so code that uses them needs no error path.
 */
#include "scenarios/json_lite.h"

#include <cstdio>
#include <cstdlib>

// With a key written twice the first member wins, since the parser keeps both in order. A parsed
// value that is not an object has no members and gives null.
const JsonValue* JsonValue::Find(const std::string& key) const
{
    for (const auto& m : members)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

// The text 1.0 counts as no integer here, and so does true, because is_integer is set only for
// numbers with neither a fraction nor an exponent.
int64_t JsonValue::Int(const std::string& key) const
{
    const JsonValue* v = Find(key);
    if (!v || v->kind != NUMBER || !v->is_integer) {
        fprintf(stderr, "json: no integer member \"%s\"\n", key.c_str());
        abort();
    }
    return v->integer;
}

int64_t JsonValue::At(size_t index) const
{
    if (kind != ARRAY || index >= items.size() || items[index].kind != NUMBER || !items[index].is_integer) {
        fprintf(stderr, "json: no integer at [%zu]\n", index);
        abort();
    }
    return items[index].integer;
}

namespace {

// Keeps a reference to the text, so it must not outlive it; i is the next unread byte and the
// offset named in errors.
struct Reader {
    const std::string& s;
    size_t i;
    std::string error;

    void Skip()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            i++;
    }
    int Fail(const char* what)
    {
        if (error.empty())
            error = std::string(what) + " at offset " + std::to_string(i);
        return 0;
    }
    // Moves the cursor while the text matches, so a failure names the first wrong character: trux
    // fails at offset 3.
    int Literal(const char* word)
    {
        for (const char* p = word; *p; p++, i++)
            if (i >= s.size() || s[i] != *p)
                return Fail("bad literal");
        return 1;
    }
    int String(std::string* out)
    {
        if (i >= s.size() || s[i] != '"')
            return Fail("expected a string");
        i++;
        out->clear();
        while (i < s.size() && s[i] != '"') {
            char c = s[i++];
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be refused as control characters.
            if ((unsigned char)c < 0x20)
                return Fail("control character in a string");
            if (c == '\\') {
                if (i >= s.size())
                    return Fail("bad escape");
                char e = s[i++];
                switch (e) {
                case '"': case '\\': case '/': out->push_back(e); break;
                case 'n': out->push_back('\n'); break;
                case 't': out->push_back('\t'); break;
                case 'r': out->push_back('\r'); break;
                case 'b': out->push_back('\b'); break;
                case 'f': out->push_back('\f'); break;
                default: return Fail("unsupported escape");
                }
            } else {
                out->push_back(c);
            }
        }
        if (i >= s.size())
            return Fail("unterminated string");
        i++;
        return 1;
    }
    int Number(JsonValue* v)
    {
        size_t start = i;
        if (i < s.size() && s[i] == '-')
            i++;
        if (i >= s.size() || s[i] < '0' || s[i] > '9')
            return Fail("bad number");
        if (s[i] == '0' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')
            return Fail("leading zero");
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            i++;
        int integer = 1;
        // A point or an exponent makes the value a non-integer: 12 sets number to 12.0 and integer
        // to 12, while 1.5 sets only number and leaves integer at 0.
        if (i < s.size() && (s[i] == '.' || s[i] == 'e' || s[i] == 'E')) {
            integer = 0;
            while (i < s.size() && (s[i] == '.' || s[i] == 'e' || s[i] == 'E' || s[i] == '+' || s[i] == '-' ||
                                    (s[i] >= '0' && s[i] <= '9')))
                i++;
        }
        std::string t = s.substr(start, i - start);
        v->kind = JsonValue::NUMBER;
        v->number = strtod(t.c_str(), nullptr);
        v->is_integer = integer;
        // Converted from the text again, because a double holds whole numbers exactly only up to 2
        // to the power 53.
        if (integer)
            v->integer = strtoll(t.c_str(), nullptr, 10);
        return 1;
    }
    int Value(JsonValue* v, int depth)
    {
        // Bounds the recursion: the outermost value has depth 0, so a value inside 33 containers
        // is refused.
        if (depth > 32)
            return Fail("nested too deep");
        Skip();
        if (i >= s.size())
            return Fail("unexpected end");
        char c = s[i];
        if (c == '{') {
            v->kind = JsonValue::OBJECT;
            i++;
            Skip();
            // Only an empty object may close here. After a comma the loop wants another key, so
            // {"a":1,} fails with "expected a string".
            if (i < s.size() && s[i] == '}') {
                i++;
                return 1;
            }
            for (;;) {
                Skip();
                std::string key;
                if (!String(&key))
                    return 0;
                Skip();
                if (i >= s.size() || s[i] != ':')
                    return Fail("expected ':'");
                i++;
                JsonValue member;
                if (!Value(&member, depth + 1))
                    return 0;
                v->members.emplace_back(key, member);
                Skip();
                if (i < s.size() && s[i] == ',') {
                    i++;
                    continue;
                }
                if (i < s.size() && s[i] == '}') {
                    i++;
                    return 1;
                }
                return Fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            v->kind = JsonValue::ARRAY;
            i++;
            Skip();
            if (i < s.size() && s[i] == ']') {
                i++;
                return 1;
            }
            for (;;) {
                JsonValue item;
                if (!Value(&item, depth + 1))
                    return 0;
                v->items.push_back(item);
                Skip();
                if (i < s.size() && s[i] == ',') {
                    i++;
                    continue;
                }
                if (i < s.size() && s[i] == ']') {
                    i++;
                    return 1;
                }
                return Fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            v->kind = JsonValue::STRING;
            return String(&v->text);
        }
        if (c == 't' || c == 'f') {
            v->kind = JsonValue::BOOL;
            v->integer = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            v->kind = JsonValue::NUL;
            return Literal("null");
        }
        return Number(v);
    }
};

}  // namespace

int Json_Parse(const std::string& text, JsonValue* out, std::string* error)
{
    // Clearing *out matters because Value appends to members and items; an old value would
    // otherwise keep its entries. After a failure *out may hold a partly read tree.
    Reader r{text, 0, {}};
    *out = JsonValue{};
    if (!r.Value(out, 0)) {
        *error = r.error;
        return 0;
    }
    r.Skip();
    if (r.i != text.size()) {
        *error = "trailing text at offset " + std::to_string(r.i);
        return 0;
    }
    return 1;
}

int Json_Parse_Lines(const std::string& text, std::vector<JsonValue>* out, std::string* error)
{
    out->clear();
    size_t pos = 0;
    int line = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        // Blank lines are counted before they are skipped, so the number in an error matches the
        // text.
        line++;
        std::string one = text.substr(pos, end - pos);
        pos = end + 1;
        if (one.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        JsonValue v;
        std::string e;
        if (!Json_Parse(one, &v, &e)) {
            *error = "line " + std::to_string(line) + ": " + e;
            return 0;
        }
        out->push_back(std::move(v));
    }
    return 1;
}
