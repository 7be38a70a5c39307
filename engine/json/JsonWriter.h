#pragma once
// Appends JSON tokens to a string, compact or indented, keeping the separators right.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json::detail {

class Writer {
  public:
    // indent < 0: compact text; otherwise that many spaces per level, one member per line.
    explicit Writer(std::string& out, int indent = -1) : out_(out), indent_(indent) { open_.reserve(16); }

    void beginObject() {
        beforeValue();
        out_ += '{';
        open_.push_back(0);
    }
    void endObject() { close('}'); }
    void beginArray() {
        beforeValue();
        out_ += '[';
        open_.push_back(0);
    }
    void endArray() { close(']'); }
    void key(std::string_view name);

    void null() {
        beforeValue();
        out_ += "null";
    }
    void boolean(bool v) {
        beforeValue();
        out_ += v ? "true" : "false";
    }
    void integer(int64_t v);
    void unsignedInteger(uint64_t v);
    void number(float v); // shortest round-trip text; NaN and infinities as null
    void number(double v);
    void string(std::string_view v);
    // A value already in JSON syntax (compact); re-indented when the writer indents.
    void raw(std::string_view json);

    int indent() const { return indent_; }

  private:
    void beforeValue();
    void close(char c);
    void newline();
    void appendEscaped(std::string_view v);

    std::string& out_;
    int indent_;
    bool afterKey_ = false;
    std::vector<char> open_; // per open container: has it had a member yet
};

} // namespace engine::json::detail
