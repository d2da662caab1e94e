// The one file that includes nlohmann-json: its SAX parser fills a JsonTree.
#include "platform/scene/detail/JsonTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform::scenefile {

namespace {

using json = nlohmann::json;

// Turns parser events into the flat arrays. Nodes are appended in document order, but a
// container's child list waits in its stack frame until the container closes, which keeps each
// range in `kids` contiguous. For [1,[2],3] the nodes are outer, 1, inner, 2, 3; the inner array
// closes first, so `kids` ends as 3, 1, 2, 4, with the inner range at 0 and the outer at 1.
class TreeBuilder : public nlohmann::json_sax<json> {
  public:
    explicit TreeBuilder(JsonTree& t) : t_(t) {}

    bool null() override { return add(JsonTree::Kind::Null); }
    bool boolean(bool v) override {
        t_.nodes[add_(JsonTree::Kind::Bool)].b = v;
        return true;
    }
    bool number_integer(number_integer_t v) override {
        // The reference holds only until the next node is added, since `nodes` may reallocate.
        auto& n = t_.nodes[add_(JsonTree::Kind::Int)];
        n.i = v;
        n.f = static_cast<double>(v);
        n.s = std::to_string(v);
        return true;
    }
    bool number_unsigned(number_unsigned_t v) override {
        auto& n = t_.nodes[add_(JsonTree::Kind::Int)];
        // Above the int64 range only `i` is clamped: 9223372036854775808 is stored as
        // 9223372036854775807, while `s` keeps the exact digits.
        n.i = v > static_cast<number_unsigned_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
        n.f = static_cast<double>(v);
        n.s = std::to_string(v);
        return true;
    }
    bool number_float(number_float_t v, const string_t& text) override {
        auto& n = t_.nodes[add_(JsonTree::Kind::Float)];
        n.f = v;
        n.s = text;
        return true;
    }
    bool string(string_t& v) override {
        t_.nodes[add_(JsonTree::Kind::String)].s = std::move(v);
        return true;
    }
    bool binary(binary_t&) override { return false; }
    // The key arrives before its value, so it is held until `add_` creates that node.
    bool key(string_t& k) override {
        pendingKey_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) override { return open(JsonTree::Kind::Object); }
    bool start_array(std::size_t) override { return open(JsonTree::Kind::Array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        errorAt = position;
        error = ex.what();
        return false;
    }

    size_t errorAt = 0;
    std::string error;

  private:
    struct Open {
        uint32_t node;
        std::vector<std::pair<uint32_t, std::string>> children;
    };

    bool add(JsonTree::Kind k) {
        add_(k);
        return true;
    }
    // Appends a node and enters it, with the waiting key, in the innermost open container; the
    // root has none. The key is cleared afterwards because a moved-from string has no certain
    // content, and array elements must get an empty key to keep `keys` parallel to `kids`.
    uint32_t add_(JsonTree::Kind k) {
        auto idx = static_cast<uint32_t>(t_.nodes.size());
        t_.nodes.emplace_back();
        t_.nodes.back().kind = k;
        if (depth_ > 0) stack_[depth_ - 1].children.emplace_back(idx, std::move(pendingKey_));
        pendingKey_.clear();
        return idx;
    }
    bool open(JsonTree::Kind k) {
        // Must come before `depth_` grows, or the container would be listed as its own child.
        uint32_t idx = add_(k);
        // Frames are reused, so their children vectors keep their capacity.
        if (stack_.size() <= depth_) stack_.emplace_back();
        stack_[depth_].node = idx;
        stack_[depth_].children.clear();
        ++depth_;
        return true;
    }
    // Nested containers have already written their ranges, so this one can go at the end in one
    // piece. An empty container gets a count of 0.
    bool close() {
        Open& o = stack_[--depth_];
        auto& n = t_.nodes[o.node];
        n.first = static_cast<uint32_t>(t_.kids.size());
        n.count = static_cast<uint32_t>(o.children.size());
        for (auto& [c, k] : o.children) {
            t_.kids.push_back(c);
            t_.keys.push_back(std::move(k));
        }
        return true;
    }

    JsonTree& t_;
    std::vector<Open> stack_;
    size_t depth_ = 0;
    std::string pendingKey_;
};

}  // namespace

// Returns nothing on success; on failure `out` is left empty, so no half-built tree can be read.
std::optional<JsonError> parseJson(const std::string& text, JsonTree& out) {
    out = {};
    out.nodes.reserve(text.size() / 16);
    TreeBuilder b(out);
    bool ok = false;
    try {
        // The last two flags reject text after the root value and allow comments.
        ok = json::sax_parse(text, &b, json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        b.error = e.what();
    }
    if (ok && !out.nodes.empty()) return std::nullopt;
    // Line and column from the byte offset, counted here so they match any editor.
    size_t at = std::min<size_t>(b.errorAt == 0 ? 0 : b.errorAt - 1, text.size());
    JsonError e;
    e.line = 1 + static_cast<size_t>(
                     std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    size_t lastNl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    e.column = lastNl == std::string::npos ? at + 1 : at - lastNl;
    e.what = b.error.empty() ? "empty document" : b.error;
    // Drop the library's "[json.exception...] parse error at line L, column C: " prefix.
    if (auto p = e.what.find("column"); p != std::string::npos)
        if (auto q = e.what.find(": ", p); q != std::string::npos) e.what = e.what.substr(q + 2);
    out = {};
    return e;
}

std::string brief(const JVal& v) {
    if (v.is_null()) return "null";
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    if (v.is_boolean()) return v.boolean() ? "true" : "false";
    if (v.is_string()) {
        std::string s = v.str();
        // Strings over 40 bytes are cut to 37 plus the dots, so the text between the quotes never
        // exceeds 40.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return "\"" + s + "\"";
    }
    return v.str();  // a number as written
}

}  // namespace platform::scenefile
