// A small strict JSON reader for the runner's trace and sound lines.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct JsonValue {
    enum Kind { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT };
    Kind kind = NUL;
    int is_integer = 0;
    int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;   // in the order written

    // The member's value, or null when there is none.
    const JsonValue* Find(const std::string& key) const;
    // The member as an integer; aborts the test program when it is missing or not one.
    int64_t Int(const std::string& key) const;
    int64_t At(size_t index) const;
};

// Parses one whole document (trailing white space allowed). 1 on success.
int Json_Parse(const std::string& text, JsonValue* out, std::string* error);
// One document per non-empty line; returns 0 with the line's number in error on a bad line.
int Json_Parse_Lines(const std::string& text, std::vector<JsonValue>* out, std::string* error);
