#include "engine/core/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Builds the document like the library's own reader, keeping the open
// objects and lists at hand so that an error can say where it happened.
// Nothing here recurses, so deeply nested data cannot exhaust the stack.
class TrackingReader {
public:
    json root;
    std::vector<JsonFile::Step> steps;
    size_t errorAt = 0;
    std::string errorText;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) {
        if (!steps.empty() && !steps.back().isList) {
            if (steps.back().key == "name") steps.back().name = v;
            if (steps.back().key == "type") steps.back().type = v;
        }
        return Put(v);
    }
    bool binary(json::binary_t& v) { return Put(json::binary(v)); }
    bool start_object(std::size_t) { return Open(json::object(), false); }
    bool key(json::string_t& k) {
        steps.back().key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array(), true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        errorAt = position;
        errorText = e.what();
        // The library's "[json.exception.parse_error.101] " prefix says nothing to a reader.
        // nor does the place, which the message gives in full.
        Drop(errorText, "[json.", "] ");
        Drop(errorText, "parse error at line ", ": ");
        return false;
    }

private:
    // Cuts `text` up to and including `until` when it starts with `prefix`.
    static void Drop(std::string& text, const char* prefix, const char* until) {
        size_t cut = text.find(until);
        if (text.rfind(prefix, 0) == 0 && cut != std::string::npos)
            text = text.substr(cut + std::string(until).size());
    }
    json* Slot() {
        if (open_.empty()) return &root;
        json* top = open_.back();
        if (top->is_array()) {
            top->push_back(nullptr);
            return &top->back();
        }
        return &(*top)[steps.back().key];
    }
    template <class V>
    bool Put(V&& v) {
        *Slot() = json(std::forward<V>(v));
        Done();
        return true;
    }
    // A value read in full: an error after it is no longer "in" its key,
    // and a list moves on to its next item.
    void Done() {
        if (steps.empty()) return;
        if (steps.back().isList)
            ++steps.back().index;
        else
            steps.back().key.clear();
    }
    bool Open(json value, bool isList) {
        json* slot = Slot();
        *slot = std::move(value);
        open_.push_back(slot);
        steps.push_back({});
        steps.back().isList = isList;
        if (isList) steps.back().index = 0;
        return true;
    }
    bool Close() {
        open_.pop_back();
        steps.pop_back();
        Done();
        return true;
    }
    // Each open container is the last thing added to its parent, so these
    // pointers stay valid until it closes.
    std::vector<json*> open_;
};

std::string LineAndColumn(const std::string& text, size_t position) {
    size_t line = 1, column = 1;
    for (size_t k = 0; k < position && k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // The reader stands just past the offending character.
    if (column > 1) --column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string JsonFile::KeyPath(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& s : steps) {
        if (s.isList) {
            out += "[" + std::to_string(s.index) + "]";
        } else if (!s.key.empty()) {
            out += (out.empty() ? "" : ".") + s.key;
        }
    }
    return out;
}

bool JsonFile::Parse(const std::string& text, const std::string& label, json& out,
                     std::string& error, const Describe& describe) {
    TrackingReader reader;
    bool ok = false;
    try {
        ok = json::sax_parse(text, &reader, json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        reader.errorText = e.what();
    }
    if (ok) {
        out = std::move(reader.root);
        return true;
    }
    std::string where;
    if (describe)
        where = describe(reader.steps);
    else if (std::string keys = KeyPath(reader.steps); !keys.empty())
        where = "key '" + keys + "'";
    error = label + ": not valid JSON at " + LineAndColumn(text, reader.errorAt) +
            (where.empty() ? "" : ", in " + where) + ": " + reader.errorText;
    return false;
}

bool JsonFile::Read(const std::filesystem::path& file, json& out, std::string& error,
                    const Describe& describe) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read (missing or not accessible)";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file.string(), out, error, describe);
}

}  // namespace engine
