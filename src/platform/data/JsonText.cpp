/*
 * Turns text into a Json value or an error an author can read, and turns a value back into a short
 * text for messages. Parsing first scans the raw bytes for excess nesting and only then runs the
 * parser, whose exceptions become a line, a column and a trimmed message. Printing walks the value
 * with a Printer that stops adding elements once its output passes the limit, and then cuts the
 * result to size.
 */
#include "platform/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace rk {

namespace {

std::pair<int, int> LineAndColumn(std::string_view text, size_t byte) {
    int line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

/// The byte at which the nesting first goes deeper than `limit`, found without parsing, so
/// the parser never builds (nor the caller walks) a value deeper than that.
std::optional<size_t> FirstTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string, so brackets inside
            // quoted text are not counted.
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limit) return i;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

class Printer {
public:
    explicit Printer(size_t maxBytes) : max_(maxBytes) {}

    void Value(const Json& v, int depth) {
        if (Full()) return;
        if (v.is_array() || v.is_object()) {
            const bool array = v.is_array();
            // The root has depth 0, so eight levels are opened; an empty container at depth 8
            // still prints as [] or {}.
            if (depth >= 8 && !v.empty()) {
                Put(array ? "[...]" : "{...}");
                return;
            }
            Put(array ? "[" : "{");
            bool first = true;
            for (auto it = v.begin(); it != v.end() && !Full(); ++it) {
                if (!first) Put(", ");
                first = false;
                if (!array) {
                    Put(Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace));
                    Put(": ");
                }
                Value(*it, depth + 1);
            }
            // Written even when the loop stopped early: the output is then already past max_, so
            // Take cuts the tail off and no false ending shows.
            Put(array ? "]" : "}");
        } else if (v.is_string() && v.get_ref<const std::string&>().size() > max_) {
            // A long text is cut before it is quoted, so printing it costs no more than the message.
            Put(Json(v.get_ref<const std::string&>().substr(0, max_)).dump(-1, ' ', false, Json::error_handler_t::replace));
        } else {
            Put(v.dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }

    std::string Take() {
        if (out_.size() <= max_) return out_;
        // Leaves room for the dots: with max_ 80 the cut starts at 77, then moves back over UTF-8
        // continuation bytes so no character is split. With max_ of 3 or less, only "..." remains.
        size_t cut = max_ > 3 ? max_ - 3 : 0;
        while (cut > 0 && (static_cast<unsigned char>(out_[cut]) & 0xC0) == 0x80) --cut;
        return out_.substr(0, cut) + "...";
    }

private:
    // Strictly greater, so output of exactly max_ bytes is kept whole; anything beyond it tells
    // Take to shorten.
    bool Full() const { return out_.size() > max_; }
    void Put(const std::string& s) { out_ += s; }

    size_t max_;
    std::string out_;
};

} // namespace

std::optional<JsonTextError> ParseJsonText(std::string_view text, Json& out) {
    if (const auto at = FirstTooDeep(text, kMaxJsonDepth)) {
        const auto [line, column] = LineAndColumn(text, *at);
        return JsonTextError{line, column, "bad JSON: arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth)};
    }
    try {
        // A parser exception leaves before the assignment, so `out` keeps its old value on
        // failure.
        out = Json::parse(text.begin(), text.end());
        return std::nullopt;
    } catch (const Json::parse_error& e) {
        // The byte position points just past the offending character.
        const auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        if (const size_t colon = what.find("syntax error"); colon != std::string::npos) what = what.substr(colon);
        return JsonTextError{line, column, "bad JSON: " + what};
    } catch (const Json::exception& e) {
        // The parser names the number it cannot hold ("number overflow parsing '1e400'") but
        // not where it is: find the first number that does not fit a double.
        size_t at = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            if ((ch == '-' || (ch >= '0' && ch <= '9')) &&
                (i == 0 || std::string_view(",:[ \t\r\n").find(text[i - 1]) != std::string_view::npos)) {
                const std::string number(text.substr(i, text.find_first_of(",]} \t\r\n", i) - i));
                if (!std::isfinite(std::strtod(number.c_str(), nullptr))) {
                    at = i;
                    break;
                }
            }
        }
        const auto [line, column] = LineAndColumn(text, at);
        std::string what = e.what();
        if (const size_t space = what.find("] "); space != std::string::npos) what = what.substr(space + 2);
        return JsonTextError{line, column, "bad JSON: " + what + " (numbers lie within about ±1.8e308)"};
    }
}

std::string ShortJson(const Json& value, size_t maxBytes) {
    Printer printer(maxBytes);
    printer.Value(value, 0);
    return printer.Take();
}

} // namespace rk
