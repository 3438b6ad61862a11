// Text as SVG path data for the host's path reader, from a font parsed by
// opentype.js.  TrueType outlines are scaled and decomposed with FreeType's
// own fixed-point arithmetic (unhinted, as bevel-render loads them), so the
// page's text has bevel-render's points exactly: 26.6 pixel coordinates,
// integer midpoints between off-curve points, the unhinted advance in 16.16
// and the 'kern' table's pairs.  CFF outlines are scaled to 26.6 as well.
(function (root) {
    'use strict';

    // FreeType's FT_MulFix: (a * b + 0x8000 - (a * b < 0)) >> 16.  Products
    // here stay below 2^53, so doubles hold them exactly.
    function mulFix(a, b) {
        const ab = a * b;
        return Math.floor((ab + 0x8000 - (ab < 0 ? 1 : 0)) / 65536);
    }

    // FT_DivFix: (|a| * 65536 + |b| / 2) / |b| with the sign of a / b.
    function divFix(a, b) {
        const negative = (a < 0) !== (b < 0);
        a = Math.abs(a);
        b = Math.abs(b);
        const q = b > 0 ? Math.floor((a * 65536 + Math.floor(b / 2)) / b) : 0x7fffffff;
        return negative ? -q : q;
    }

    // FT_MulDiv: (|a| * |b| + |c| / 2) / |c| with the sign of the result.
    function mulDiv(a, b, c) {
        const negative = (a < 0) !== (b < 0) !== (c < 0);
        a = Math.abs(a);
        b = Math.abs(b);
        c = Math.abs(c);
        const d = c > 0 ? Math.floor((a * b + Math.floor(c / 2)) / c) : 0x7fffffff;
        return negative ? -d : d;
    }

    // The 16.16 scale of FT_Set_Char_Size(face, 0, size26, 72, 72).
    function scaleFor(font, pixelSize) {
        const size26 = Math.round(pixelSize * 64);
        return {size26: size26, scale: divFix(size26, font.unitsPerEm)};
    }

    // Points of a simple TrueType glyph (or of a composite whose parts are
    // only moved), each scaled on its own as FreeType scales them.
    function scaledTrueTypeContours(font, glyph, scale) {
        glyph.path;  // opentype.js parses the points on first use
        if (glyph.isComposite && glyph.components) {
            let contours = [];
            for (const c of glyph.components) {
                const part = font.glyphs.get(c.glyphIndex);
                const moved = c.xScale === 1 && c.yScale === 1 && !c.scale01 && !c.scale10;
                if (!moved) return null;
                const dx = mulFix(c.dx, scale);
                const dy = mulFix(c.dy, scale);
                const inner = scaledTrueTypeContours(font, part, scale);
                if (!inner) return null;
                contours = contours.concat(
                    inner.map((contour) =>
                        contour.map((p) => ({x: p.x + dx, y: p.y + dy, onCurve: p.onCurve}))));
            }
            return contours;
        }
        const contours = [];
        let current = [];
        for (const p of glyph.points || []) {
            current.push({x: mulFix(p.x, scale), y: mulFix(p.y, scale), onCurve: p.onCurve});
            if (p.lastPointOfContour) {
                contours.push(current);
                current = [];
            }
        }
        return contours;
    }

    // FreeType's FT_Outline_Decompose of one quadratic contour into calls of
    // `sink` (moveTo, lineTo, quadTo) with 26.6 points.
    function decomposeContour(points, sink) {
        const n = points.length;
        if (n === 0) return;
        const last = points[n - 1];
        let start = points[0];
        let limit = n - 1;
        let index = 0;
        if (!start.onCurve) {
            if (last.onCurve) {
                start = last;
                limit--;
            } else {
                start = {x: Math.trunc((start.x + last.x) / 2), y: Math.trunc((start.y + last.y) / 2)};
            }
            index = -1;
        }
        sink.moveTo(start);
        while (index < limit) {
            index++;
            const p = points[index];
            if (p.onCurve) {
                sink.lineTo(p);
                continue;
            }
            let control = p;
            for (;;) {
                if (index >= limit) {
                    sink.quadTo(control, start);
                    return;
                }
                index++;
                const q = points[index];
                if (q.onCurve) {
                    sink.quadTo(control, q);
                    break;
                }
                const middle = {
                    x: Math.trunc((control.x + q.x) / 2),
                    y: Math.trunc((control.y + q.y) / 2),
                };
                sink.quadTo(control, middle);
                control = q;
            }
        }
        sink.lineTo(start);
    }

    // CFF and other outlines: opentype.js's path commands in font units,
    // scaled to 26.6 (y up, as TrueType points are).
    function cffCommands(glyph, scale, sink) {
        const s = (v) => mulFix(Math.round(v), scale);
        const pt = (x, y) => ({x: s(x), y: s(y)});
        let start = null;
        for (const c of glyph.getPath(0, 0, glyph.path.unitsPerEm || 1000).commands) {
            // getPath flips y; undo it so that the sink sees font-space y up.
            if (c.type === 'M') {
                start = pt(c.x, -c.y);
                sink.moveTo(start);
            } else if (c.type === 'L') {
                sink.lineTo(pt(c.x, -c.y));
            } else if (c.type === 'Q') {
                sink.quadTo(pt(c.x1, -c.y1), pt(c.x, -c.y));
            } else if (c.type === 'C') {
                sink.cubicTo(pt(c.x1, -c.y1), pt(c.x2, -c.y2), pt(c.x, -c.y));
            } else if (c.type === 'Z' && start) {
                sink.lineTo(start);
            }
        }
    }

    // Path data that the host's reader turns into exactly the contours that
    // bevel-render's FreeType sink builds: absolute commands, each point
    // pen + v / 64 with y down, Z after each contour.
    function pathSink(pen) {
        const parts = [];
        const xy = (v) => String(pen.x + v.x / 64) + ' ' + String(pen.y - v.y / 64);
        return {
            parts: parts,
            moveTo: (p) => parts.push('M' + xy(p)),
            lineTo: (p) => parts.push('L' + xy(p)),
            quadTo: (c, p) => parts.push('Q' + xy(c) + ' ' + xy(p)),
            cubicTo: (c1, c2, p) => parts.push('C' + xy(c1) + ' ' + xy(c2) + ' ' + xy(p)),
        };
    }

    function codePoints(text) {
        return Array.from(text, (ch) => ch.codePointAt(0));
    }

    function kerning(font, left, right) {
        const pairs = font.kerningPairs || {};
        return pairs[left + ',' + right] || 0;
    }

    // The text set on one line at `pixelSize` pixels per em, baseline at
    // y = 0, pen from x = 0.  Returns {pathData, evenOdd: false}.
    function textPathData(font, text, pixelSize) {
        if (!(pixelSize > 0) || !isFinite(pixelSize)) {
            throw new Error('the text size must be a positive number of pixels');
        }
        const {scale} = scaleFor(font, pixelSize);
        const trueType = font.outlinesFormat === 'truetype';
        const pen = {x: 0, y: 0};
        const pieces = [];
        let previous = 0;
        for (const cp of codePoints(text)) {
            const glyph = font.charToGlyph(String.fromCodePoint(cp));
            const index = glyph.index;
            if (previous !== 0 && font.kerningPairs) {
                pen.x += mulFix(kerning(font, previous, index), scale) / 64;
            }
            const sink = pathSink(pen);
            const contours = trueType ? scaledTrueTypeContours(font, glyph, scale) : null;
            if (contours) {
                // FreeType moves the outline so that the left side bearing
                // point sits at x = 0.
                const shift = mulFix((glyph.xMin || 0) - (glyph.leftSideBearing || 0), scale);
                for (const contour of contours) {
                    decomposeContour(shift ? contour.map((p) => ({...p, x: p.x - shift})) : contour,
                                     sink);
                    sink.parts.push('Z');
                }
            } else {
                cffCommands(glyph, scale, sink);
                sink.parts.push('Z');
            }
            pieces.push(sink.parts.join(''));
            // The unhinted advance in 16.16 pixels, FreeType's linearHoriAdvance.
            pen.x += mulDiv(glyph.advanceWidth || 0, scale, 64) / 65536;
            previous = index;
        }
        return pieces.join('');
    }

    const api = {textPathData: textPathData, mulFix: mulFix, divFix: divFix, mulDiv: mulDiv};
    root.BevelGlyphs = api;
    if (typeof module !== 'undefined' && module.exports) module.exports = api;
})(typeof self !== 'undefined' ? self : globalThis);
