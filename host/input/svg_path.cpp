// SVG path data: the commands of lines, Bézier curves and elliptical arcs.
#include "input/svg_path.h"

#include <cctype>
#include <cmath>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/path.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

// An error that already names its place in the path data.
class PathDataError : public Error {
  public:
    using Error::Error;
};

// A cursor over text it does not own, so the string behind the view must outlive it. Each reader
// skips separators first and leaves pos_ just past what it took; a failing one leaves pos_ where
// it stopped, and fail() reports that place.
class PathScanner {
  public:
    explicit PathScanner(std::string_view data) : data_(data) {}

    // Commas count as blanks, in runs of any length: "10,,20" reads like "10 20".
    void skipSeparators() {
        while (pos_ < data_.size() &&
               (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ',')) {
            ++pos_;
        }
    }

    bool atEnd() {
        skipSeparators();
        return pos_ >= data_.size();
    }

    bool atNumber() {
        skipSeparators();
        if (pos_ >= data_.size()) return false;
        const char c = data_[pos_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }

    // The caller must have seen atEnd() return false, since the character is read here without a
    // bounds check.
    char command() {
        skipSeparators();
        const char c = data_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            fail("expected a command letter, found " + quotedExcerpt(data_.substr(pos_, 1)));
        }
        ++pos_;
        return c;
    }

    // The SVG number grammar: sign, digits, one point, exponent.  "1.5.5"
    // is two numbers and "10-5" is two.
    double number() {
        // atNumber() looks at one character only, so a lone "-" or "." gets past it and is refused
        // by the check on digits below.
        if (!atNumber()) fail("expected a number");
        const size_t begin = pos_;
        if (data_[pos_] == '-' || data_[pos_] == '+') ++pos_;
        bool digits = false;
        while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
            ++pos_;
            digits = true;
        }
        if (pos_ < data_.size() && data_[pos_] == '.') {
            ++pos_;
            while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
                ++pos_;
                digits = true;
            }
        }
        if (!digits) fail("expected a number");
        // The exponent is taken only once a digit is seen behind it. "5e-3" is read whole, while
        // "5e" stops before the "e", which is then left for command().
        if (pos_ < data_.size() && (data_[pos_] == 'e' || data_[pos_] == 'E')) {
            size_t e = pos_ + 1;
            if (e < data_.size() && (data_[e] == '-' || data_[e] == '+')) ++e;
            if (e < data_.size() && std::isdigit(static_cast<unsigned char>(data_[e]))) {
                pos_ = e;
                while (pos_ < data_.size() &&
                       std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
                    ++pos_;
                }
            }
        }
        const std::string_view text = data_.substr(begin, pos_ - begin);
        const std::optional<double> value = parseNumber(text);
        if (!value) fail("number " + quotedExcerpt(text) + " is out of range");
        return *value;
    }

    // An arc's flag: one "0" or "1", which needs no separator after it.
    bool flag() {
        // number() would take "01" as a single number. Reading one character at a time splits
        // "0110" into the flags 0 and 1 and leaves 10 for the x that follows.
        skipSeparators();
        if (pos_ >= data_.size() || (data_[pos_] != '0' && data_[pos_] != '1')) {
            fail("expected an arc flag, 0 or 1");
        }
        return data_[pos_++] == '1';
    }

    Point point() {
        const double x = number();
        const double y = number();
        return {x, y};
    }

    // Positions count from 1. The exception's own type lets callers tell an error that has its
    // place from one raised by PathBuilder.
    [[noreturn]] void fail(const std::string& what) const {
        throw PathDataError("path data at character " + std::to_string(pos_ + 1) + ": " + what);
    }

  private:
    std::string_view data_;
    size_t pos_ = 0;
};

// Mirrors a point through another: (10, 20) about (30, 20) gives (50, 20).
Point reflect(Point control, Point about) { return about + (about - control); }

// Feeds the path one command at a time. Arguments are read before the builder is called, so a
// command that fails halfway adds nothing and the path still holds all that came before it.
void readCommands(PathScanner& in, PathBuilder& path) {
    char previous = 0;
    Point lastControl{};  // second control point of the previous curve
    bool started = false;

    while (!in.atEnd()) {
        const char cmd = in.command();
        const bool relative = std::islower(static_cast<unsigned char>(cmd)) != 0;
        const char op = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        if (op != 'M' && !started) in.fail("path data must start with M");
        // Z takes no arguments, so it skips the loop below; a number right after it fails in
        // command() on the next round.
        if (op == 'Z') {
            path.close();
            previous = 'Z';
            continue;
        }
        // Checked before any argument is read, which is why the switch needs no default.
        if (std::string_view("MLHVCSQTA").find(op) == std::string_view::npos) {
            in.fail("unknown command " + quotedExcerpt(std::string_view(&cmd, 1)));
        }
        // A command's arguments may repeat; an M's repeats are L's.
        bool first = true;
        // The body runs at least once, so a command without arguments fails in number(). "M 0 0 10
        // 0 10 10" is one move and two lines.
        do {
            // Taken anew on each repeat but fixed within one: "l 10 0 10 0" from the origin ends
            // at x = 20, while all points of a relative curve count from its start.
            const Point base = relative ? path.current() : Point{};
            Point control{};
            switch (op) {
                case 'M':
                    if (first) {
                        path.moveTo(base + in.point());
                        started = true;
                    } else {
                        path.lineTo(base + in.point());
                    }
                    break;
                case 'L':
                    path.lineTo(base + in.point());
                    break;
                // The y comes from the current point in both forms; only x depends on base. From
                // (10, 20), "h5" goes to (15, 20) and "H5" to (5, 20).
                case 'H':
                    path.lineTo({base.x + in.number(), path.current().y});
                    break;
                case 'V':
                    path.lineTo({path.current().x, base.y + in.number()});
                    break;
                case 'C': {
                    const Point c1 = base + in.point();
                    control = base + in.point();
                    path.cubicTo(c1, control, base + in.point());
                    break;
                }
                // Only a cubic just before gives a control point to mirror; after any other
                // command the first control point is the current point itself.
                case 'S': {
                    const bool smooth = previous == 'C' || previous == 'S';
                    const Point c1 = smooth ? reflect(lastControl, path.current()) : path.current();
                    control = base + in.point();
                    path.cubicTo(c1, control, base + in.point());
                    break;
                }
                case 'Q':
                    control = base + in.point();
                    path.quadTo(control, base + in.point());
                    break;
                // The mirrored control point is kept in turn, so a run of T's goes on swinging:
                // "M0 0 Q5 10 10 0 T20 0 T30 0" has the controls (5, 10), (15, -10) and (25, 10).
                case 'T': {
                    const bool smooth = previous == 'Q' || previous == 'T';
                    control = smooth ? reflect(lastControl, path.current()) : path.current();
                    path.quadTo(control, base + in.point());
                    break;
                }
                case 'A': {
                    const double rx = in.number();
                    const double ry = in.number();
                    const double rotation = in.number();
                    const bool largeArc = in.flag();
                    const bool sweep = in.flag();
                    path.arcTo(rx, ry, rotation, largeArc, sweep, base + in.point());
                    break;
                }
            }
            // Commands without a control point store the origin here, which is never mirrored
            // because S and T look at previous first.
            lastControl = control;
            previous = op;
            first = false;
        } while (in.atNumber());
    }
}

// The scanner stands outside the try so that the handler can still ask it for the position.
// PathDataError must be caught first: as an Error it would otherwise get the position put before
// its message twice.
PathBuilder builtPath(std::string_view data, double tolerance, size_t maxPoints) {
    PathScanner in(data);
    PathBuilder path(tolerance, maxPoints);
    try {
        readCommands(in, path);
    } catch (const PathDataError&) {
        throw;
    } catch (const Error& e) {
        in.fail(e.what());  // a point out of range or too many: say where
    }
    return path;
}

}  // namespace

std::vector<Contour> parseSvgPath(std::string_view data, double tolerance, size_t maxPoints) {
    return builtPath(data, tolerance, maxPoints).finish();
}

std::vector<Subpath> parseSvgSubpaths(std::string_view data, double tolerance, size_t maxPoints) {
    return builtPath(data, tolerance, maxPoints).finishSubpaths();
}

PathUpToError parseSvgPathUpToError(std::string_view data, double tolerance, size_t maxPoints) {
    PathScanner in(data);
    PathBuilder path(tolerance, maxPoints);
    PathUpToError out;
    try {
        // The path is declared outside the try, so what was built before a data error survives for
        // finish(). An Error from the builder is rethrown by in.fail(), and the handler beside it
        // does not catch that.
        readCommands(in, path);
    } catch (const PathDataError& e) {
        out.error = e.what();
    } catch (const Error& e) {
        in.fail(e.what());
    }
    out.contours = path.finish();
    return out;
}

}  // namespace bevelhost
