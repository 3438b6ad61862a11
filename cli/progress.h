// Progress on standard error, shown only when it is a terminal.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace bevelrender {

// Keeps one status line. The destructor clears it even when an exception passes, so an error
// message starts on an empty line.
class Progress {
  public:
    Progress() : enabled_(isatty(STDERR_FILENO) == 1) {}
    ~Progress() { clear(); }

    void show(const std::string& text) {
        if (!enabled_) return;
        // Returns to the line's start and erases what a longer text left behind.
        std::fprintf(stderr, "\r%s\033[K", text.c_str());
        std::fflush(stderr);
        shown_ = true;
    }

    void clear() {
        // Writes nothing unless a text is showing, so repeated calls do no harm.
        if (!shown_) return;
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown_ = false;
    }

    bool enabled() const { return enabled_; }

  private:
    bool enabled_;
    bool shown_ = false;
};

}  // namespace bevelrender
