// The options that control how the bevel map becomes a picture.
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/sampled_map.h"
#include "bevelhost/settings.h"
#include "options.h"

namespace bevelrender {

namespace {

// `option` serves only to name the culprit in the message.
bevelhost::BlendMode blendMode(const std::string& text, const char* option) {
    const auto mode = bevelhost::parseBlendMode(text);
    if (!mode) {
        throw UsageError{std::string(option) +
                         " must be normal, screen, multiply or overlay, not '" + text + "'"};
    }
    return *mode;
}

}  // namespace

// Each option writes into a field of `raw`, which must therefore outlive the parse. The value a
// field holds at this point is the default, and capture_default_str puts it into the help. The
// transforms work on the option's text before CLI11 converts it for the field.
void definePictureOptions(CLI::App& app, RawPictureOptions& raw) {
    app.add_option("--samples", raw.samples,
                   "Samples per pixel in each direction, so that ridges and stripes are "
                   "antialiased (1 to 16; 1: the exact one-sample picture)")
        ->capture_default_str()
        ->transform(integerOption());
    app.add_option("--depth", raw.depth,
                   "How far the band's shading departs from the face level, in percent")
        ->capture_default_str()
        ->transform(decimalOption());
    app.add_option("--soften", raw.soften,
                   "Blur the shading (not the outline) over about this many pixels")
        ->capture_default_str()
        ->transform(decimalOption());
    app.add_option("--highlight-opacity", raw.highlightOpacity, "Highlight opacity in percent")
        ->capture_default_str()
        ->transform(decimalOption());
    // Both modes are taken as plain text here; blendMode() refuses unknown names after parsing.
    app.add_option("--highlight-mode", raw.highlightMode,
                   "Highlight blend mode: normal, screen, multiply, overlay")
        ->capture_default_str();
    app.add_option("--shadow-opacity", raw.shadowOpacity, "Shadow opacity in percent")
        ->capture_default_str()
        ->transform(decimalOption());
    app.add_option("--shadow-mode", raw.shadowMode,
                   "Shadow blend mode: normal, screen, multiply, overlay")
        ->capture_default_str();
    // Captures no default: an empty text means no background, and the help says so in words.
    app.add_option("--background", raw.background,
                   "Lay the picture over a CSS colour or a PNG file, repeated from the "
                   "top-left (default: transparent)");
    app.add_option("--zoom", raw.zoom,
                   "Write every pixel as a block this many pixels across, to look at single "
                   "pixels (1 to 16)")
        ->capture_default_str()
        ->transform(integerOption());
}

// Fills the request field by field and throws UsageError at the first bad value, so after a throw
// `r` may be partly filled and should not be used.
void checkPictureOptions(const RawPictureOptions& raw, Request& r) {
    bevelhost::RenderSettings& s = r.settings;
    // The range is checked before the cast, so the number is known to fit an int.
    s.samples =
        static_cast<int>(optionInRange(raw.samples, 1, bevelhost::kMaxSamples, "--samples"));
    s.depthPercent = optionInRange(raw.depth, 0.0, bevelhost::kMaxDepthPercent, "--depth");
    s.softenPixels = optionInRange(raw.soften, 0.0, bevelhost::kMaxSoftenPixels, "--soften");
    // Opacities are checked in percent, as the user gave them, and stored as fractions: 75 becomes
    // 0.75. The depth above stays in percent.
    s.colours.highlightOpacity =
        optionInRange(raw.highlightOpacity, 0.0, 100.0, "--highlight-opacity") / 100.0;
    s.colours.shadowOpacity =
        optionInRange(raw.shadowOpacity, 0.0, 100.0, "--shadow-opacity") / 100.0;
    s.colours.highlightMode = blendMode(raw.highlightMode, "--highlight-mode");
    s.colours.shadowMode = blendMode(raw.shadowMode, "--shadow-mode");
    s.zoom = static_cast<int>(optionInRange(raw.zoom, 1, bevelhost::kMaxZoom, "--zoom"));
    // Leaves the background of `r` as it was.
    if (raw.background.empty()) return;
    // A PNG name is tried before a colour. Only its path is kept here, because the limit on its
    // pixels depends on the picture's size, which is not known yet; the background's kind is left
    // unset for the same reason.
    if (bevelhost::namesPng(raw.background)) {
        r.backgroundFile = raw.background;
        return;
    }
    try {
        // Parsed before the kind is set, so that a text which is no colour leaves the kind
        // unchanged.
        s.background.colour = bevelhost::parseColour(raw.background);
        s.background.kind = bevelhost::Background::Kind::Colour;
    } catch (const bevelhost::Error& e) {
        // Adds the file to the parser's message, since the option takes either.
        throw UsageError{"--background: " + std::string(e.what()) + " nor a .png file"};
    }
}

}  // namespace bevelrender
