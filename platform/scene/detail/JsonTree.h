#pragma once
// A parsed JSON document kept compact: every value in one array, children as index ranges.
// Read through JVal, a small handle. nlohmann-json does the lexing (JsonTree.cpp only);
// building its own DOM would cost more than everything else a scene load does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::scenefile {

struct JsonTree;

class JVal {
  public:
    JVal() = default;
    JVal(const JsonTree* t, uint32_t i) : t_(t), i_(i) {}

    bool valid() const { return t_ != nullptr; }
    bool is_null() const;
    bool is_boolean() const;
    bool is_number() const;
    bool is_number_integer() const;  // written without a fraction or exponent
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;

    bool boolean() const;
    double number() const;
    int64_t integer() const;         // for is_number_integer (clamped to int64)
    const std::string& str() const;  // strings; for numbers, the text as written

    size_t size() const;  // elements or members
    JVal operator[](size_t i) const;
    const std::string& key(size_t i) const;  // objects: the i-th member's key
    JVal find(std::string_view key) const;   // invalid if absent
    bool contains(std::string_view key) const { return find(key).valid(); }

    friend bool operator==(const JVal& a, const JVal& b) { return a.t_ == b.t_ && a.i_ == b.i_; }

  private:
    const JsonTree* t_ = nullptr;
    uint32_t i_ = 0;
};

struct JsonTree {
    enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };
    struct Node {
        Kind kind = Kind::Null;
        bool b = false;
        int64_t i = 0;
        double f = 0;
        std::string s;                  // string value, or a number's text
        uint32_t first = 0, count = 0;  // children: kids[first .. first+count)
    };
    std::vector<Node> nodes;        // nodes[0] is the root
    std::vector<uint32_t> kids;     // child node indices, each container's contiguous
    std::vector<std::string> keys;  // parallel to kids: member keys (empty for arrays)

    JVal root() const { return JVal(this, 0); }
};

struct JsonError {
    size_t line = 0, column = 0;
    std::string what;
};

// Comments (// and /* */) are allowed: the files are written by hand.
std::optional<JsonError> parseJson(const std::string& text, JsonTree& out);

// A short rendering of a value for messages ("an array of 3", "\"abc\"", 2.5).
std::string brief(const JVal& v);

inline bool JVal::is_null() const {
    return t_->nodes[i_].kind == JsonTree::Kind::Null;
}
inline bool JVal::is_boolean() const {
    return t_->nodes[i_].kind == JsonTree::Kind::Bool;
}
inline bool JVal::is_number() const {
    auto k = t_->nodes[i_].kind;
    return k == JsonTree::Kind::Int || k == JsonTree::Kind::Float;
}
inline bool JVal::is_number_integer() const {
    return t_->nodes[i_].kind == JsonTree::Kind::Int;
}
inline bool JVal::is_string() const {
    return t_->nodes[i_].kind == JsonTree::Kind::String;
}
inline bool JVal::is_array() const {
    return t_->nodes[i_].kind == JsonTree::Kind::Array;
}
inline bool JVal::is_object() const {
    return t_->nodes[i_].kind == JsonTree::Kind::Object;
}
inline bool JVal::boolean() const {
    return t_->nodes[i_].b;
}
inline double JVal::number() const {
    return t_->nodes[i_].f;
}
inline int64_t JVal::integer() const {
    return t_->nodes[i_].i;
}
inline const std::string& JVal::str() const {
    return t_->nodes[i_].s;
}
inline size_t JVal::size() const {
    return t_->nodes[i_].count;
}
inline JVal JVal::operator[](size_t i) const {
    return JVal(t_, t_->kids[t_->nodes[i_].first + i]);
}
inline const std::string& JVal::key(size_t i) const {
    return t_->keys[t_->nodes[i_].first + i];
}
inline JVal JVal::find(std::string_view k) const {
    if (!is_object()) return {};
    const auto& n = t_->nodes[i_];
    for (uint32_t c = 0; c < n.count; ++c)
        if (t_->keys[n.first + c] == k) return JVal(t_, t_->kids[n.first + c]);
    return {};
}

}  // namespace platform::scenefile
