/*
 * Turns script text into a list of typed events, or into one error message that names the source
 * and the line. Loading reads the whole file into memory and hands it to the parser, which cuts it
 * into lines, strips comments, splits each line into words and picks its checks by the second
 * word. The first bad line ends the parse and drops the events gathered so far, so a caller gets a
 * whole script or nothing.
 */
#include "platform/input/ScriptedInput.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Carriage returns count as blanks, so a file with CRLF line ends parses like one with LF.
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        // Trailing blanks leave i and j both at the end; without this test they would add an empty
        // word.
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "1.5x" stops strtod before the end and is refused, as are
// "nan", "inf" and values out of range. `out` may be written even when the result is false.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// Joins words [from, to) with single spaces, however many blanks the script had between them.
std::string join(const std::vector<std::string>& w, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + w[i];
    return s;
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::parse(std::string_view text, const std::string& source,
                                                  std::string* error) {
    ScriptedInput script;
    int lineNo = 0;
    double lastTime = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = source + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // The last line moves pos past text.size(), which ends the loop; a last line without a
        // newline is still read.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // The cut comes before any parsing, so a text event cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = splitWords(line);
        if (w.empty()) continue;
        if (w.size() < 2)
            return fail("expected '<time> <event> ...', got '" + join(w, 0, w.size()) + "'");

        ScriptEvent e;
        e.line = lineNo;
        if (!toNumber(w[0], e.time) || e.time < 0)
            return fail("time '" + w[0] + "' is not a number of seconds >= 0");
        // Equal times pass, so several events can share one moment and keep their order in the
        // script.
        if (e.time < lastTime)
            return fail("time " + w[0] +
                        " is earlier than the line before; keep lines in time order");
        lastTime = e.time;
        const std::string& kind = w[1];

        // Reads numbers from w[from..from+n) into out; false on a bad or missing one.
        auto numbers = [&](size_t from, size_t n, double* out) -> bool {
            // The count must match exactly, so a surplus word is refused like a missing one: "2.0
            // click 640 360" has 4 words, 2 + 2.
            if (w.size() != from + n) return false;
            for (size_t i = 0; i < n; ++i)
                if (!toNumber(w[from + i], out[i])) return false;
            return true;
        };
        double v[5];
        if (kind == "key" || kind == "button") {
            if (w.size() < 4 || (w.back() != "down" && w.back() != "up"))
                return fail("expected '<time> " + kind + " <name> down|up'");
            e.kind = kind == "key" ? ScriptEvent::Kind::Key : ScriptEvent::Kind::Button;
            // Names may hold spaces: in "0.5 key left shift down" words 2 and 3 make the name and
            // the last word is the state.
            e.name = join(w, 2, w.size() - 1);
            e.down = w.back() == "down";
        } else if (kind == "axis") {
            if (w.size() < 4 || !toNumber(w.back(), v[0]))
                return fail("expected '<time> axis <name> <value>'");
            e.kind = ScriptEvent::Kind::Axis;
            e.name = join(w, 2, w.size() - 1);
            e.value = static_cast<float>(v[0]);
        } else if (kind == "click" || kind == "tap" || kind == "move") {
            if (!numbers(2, 2, v)) return fail("expected '<time> " + kind + " <x> <y>'");
            e.kind = kind == "click" ? ScriptEvent::Kind::Click
                     : kind == "tap" ? ScriptEvent::Kind::Tap
                                     : ScriptEvent::Kind::Move;
            e.a = {v[0], v[1]};
        } else if (kind == "drag" || kind == "touchdrag") {
            if (!numbers(2, 5, v) || v[4] < 0)
                return fail("expected '<time> " + kind + " <x0> <y0> <x1> <y1> <seconds>'");
            e.kind = kind == "drag" ? ScriptEvent::Kind::Drag : ScriptEvent::Kind::TouchDrag;
            e.a = {v[0], v[1]};
            e.b = {v[2], v[3]};
            e.value = static_cast<float>(v[4]);
        } else if (kind == "touch") {
            double id;
            // The floor test refuses a fractional finger such as 0.5.
            if (w.size() != 6 || !toNumber(w[2], id) || id < 0 || id != std::floor(id) ||
                (w[3] != "down" && w[3] != "move" && w[3] != "up") || !toNumber(w[4], v[0]) ||
                !toNumber(w[5], v[1]))
                return fail("expected '<time> touch <finger> down|move|up <x> <y>'");
            e.kind = ScriptEvent::Kind::Touch;
            e.finger = static_cast<int>(id);
            e.phase = w[3] == "down" ? 0 : w[3] == "move" ? 1 : 2;
            e.a = {v[0], v[1]};
        } else if (kind == "wheel") {
            if (!numbers(2, 1, v)) return fail("expected '<time> wheel <notches>'");
            e.kind = ScriptEvent::Kind::Wheel;
            e.value = static_cast<float>(v[0]);
        } else if (kind == "text") {
            if (w.size() < 3) return fail("expected '<time> text <characters>'");
            e.kind = ScriptEvent::Kind::Text;
            e.name = join(w, 2, w.size());
        } else {
            return fail("unknown event '" + kind +
                        "' (expected key, button, axis, click, drag, touchdrag, touch, tap, wheel, "
                        "move or text)");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

std::optional<ScriptedInput> ScriptedInput::load(const std::string& path, std::string* error) {
    // Binary mode keeps the bytes as they are; splitWords deals with any '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the input script";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

}  // namespace platform
