/*
 * Parses points, sizes and rectangles with a cursor that consumes the text from left to right.
 * Each parse function chains cursor steps with short-circuit logic, so the first mismatch stops
 * the reading, and it writes out after atEnd() has confirmed that nothing follows.
 */
#include "engine/data/PlistGeometry.h"

#include <cmath>

#include "engine/data/TextNumbers.h"

namespace engine {

namespace {

/// Reads the brace structure left to right; every step fails once the text stops matching.
class GeometryCursor {
public:
    explicit GeometryCursor(std::string_view text) : text_(text) {}

    bool expect(char c) {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    /// A number runs up to the next ',' or '}'.
    bool number(float& out) {
        size_t end = pos_;
        while (end < text_.size() && text_[end] != ',' && text_[end] != '}') ++end;
        // The slice goes to the parser with its blanks, which parseFiniteDouble() trims: in "{ 1 ,
        // 2 }" the first one is " 1 ". The delimiter is left for expect().
        double d = 0.0;
        if (!parseFiniteDouble(text_.substr(pos_, end - pos_), d)) return false;
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) return false;  // 1e300 is a finite double but no float
        pos_ = end;
        out = f;
        return true;
    }

    /// "{a,b}"
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }

    bool atEnd() {
        skipBlanks();
        return pos_ == text_.size();
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r'))
            ++pos_;
    }

    std::string_view text_;
    // Index of the first character not yet consumed; may equal text_.size().
    size_t pos_ = 0;
};

}  // namespace

bool parsePlistPoint(std::string_view text, Vec2& out) {
    GeometryCursor cursor(text);
    float x = 0.f, y = 0.f;
    if (!cursor.pair(x, y) || !cursor.atEnd()) return false;
    out = Vec2(x, y);
    return true;
}

bool parsePlistSize(std::string_view text, Size& out) {
    GeometryCursor cursor(text);
    float w = 0.f, h = 0.f;
    if (!cursor.pair(w, h) || !cursor.atEnd()) return false;
    out = Size(w, h);
    return true;
}

// "{{2,3},{10,20}}" is an outer brace around two pairs split by a comma, giving origin (2, 3) and
// size 10 by 20.
bool parsePlistRect(std::string_view text, Rect& out) {
    GeometryCursor cursor(text);
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    if (!cursor.expect('{') || !cursor.pair(x, y) || !cursor.expect(',') || !cursor.pair(w, h) ||
        !cursor.expect('}') || !cursor.atEnd())
        return false;
    out = Rect(x, y, w, h);
    return true;
}

}  // namespace engine
