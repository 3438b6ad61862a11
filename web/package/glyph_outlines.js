// Text as SVG path data for the host's path reader, from a font parsed by
// opentype.js, with bevel-render's arithmetic: outline points in font units
// (unhinted, conic midpoints in whole font units, as FreeType decomposes
// them) scaled by size / units per em, each glyph's advance its width plus
// the font's kerning with the next glyph, in font units, scaled once.  That
// is what bevel-render's HarfBuzz shaping gives a line of text that needs
// only kerning; ligatures, marks and other scripts are bevel-render's alone.

// Points of a simple TrueType glyph (or of a composite whose parts are
// only moved), in font units.
function fontUnitContours(font, glyph) {
    glyph.path;  // opentype.js parses the points on first use
    if (glyph.isComposite && glyph.components) {
        let contours = [];
        for (const c of glyph.components) {
            const part = font.glyphs.get(c.glyphIndex);
            const moved = c.xScale === 1 && c.yScale === 1 && !c.scale01 && !c.scale10;
            if (!moved) return null;
            const inner = fontUnitContours(font, part);
            if (!inner) return null;
            contours = contours.concat(inner.map(
                (contour) => contour.map((p) => ({x: p.x + c.dx, y: p.y + c.dy, onCurve: p.onCurve}))));
        }
        return contours;
    }
    const contours = [];
    let current = [];
    for (const p of glyph.points || []) {
        current.push({x: p.x, y: p.y, onCurve: p.onCurve});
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

// CFF and other outlines: opentype.js's path commands in font units
// (y up, as TrueType points are).
function cffCommands(glyph, sink) {
    const pt = (x, y) => ({x: Math.round(x), y: Math.round(y)});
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
// bevel-render's sink builds: absolute commands, each point
// pen + v * scale with y down, Z after each contour.
function pathSink(penX, scale) {
    const parts = [];
    const xy = (v) => String(penX + v.x * scale) + ' ' + String(0 - v.y * scale);
    return {
        parts: parts,
        moveTo: (p) => parts.push('M' + xy(p)),
        lineTo: (p) => parts.push('L' + xy(p)),
        quadTo: (c, p) => parts.push('Q' + xy(c) + ' ' + xy(p)),
        cubicTo: (c1, c2, p) => parts.push('C' + xy(c1) + ' ' + xy(c2) + ' ' + xy(p)),
    };
}

// Pair kerning as HarfBuzz applies it to Latin text: the GPOS lookups
// of the Latin script (or the default one), else the 'kern' table.
function kerningOf(font) {
    const position = font.position;
    const tables = position && font.tables.gpos
                       ? position.getKerningTables('latn') || position.getKerningTables('DFLT')
                       : null;
    if (tables && tables.length) {
        return (left, right) => position.getKerningValue(tables, left.index, right.index) || 0;
    }
    const pairs = font.kerningPairs || {};
    return (left, right) => pairs[left.index + ',' + right.index] || 0;
}

function codePoints(text) {
    return Array.from(text, (ch) => ch.codePointAt(0));
}

// The text set on one line at `pixelSize` pixels per em, baseline at
// y = 0, pen from x = 0.  Returns the path data.
export function textPathData(font, text, pixelSize) {
    if (!(pixelSize > 0) || !isFinite(pixelSize)) {
        throw new Error('the text size must be a positive number of pixels');
    }
    const scale = pixelSize / font.unitsPerEm;
    const trueType = font.outlinesFormat === 'truetype';
    // A character the font lacks draws nothing and takes no room.
    const glyphs = codePoints(text)
                       .map((cp) => font.charToGlyph(String.fromCodePoint(cp)))
                       .filter((glyph) => glyph.index !== 0);
    const kerning = kerningOf(font);
    let pen = 0;
    const pieces = [];
    glyphs.forEach((glyph, i) => {
        const sink = pathSink(pen, scale);
        const contours = trueType ? fontUnitContours(font, glyph) : null;
        if (contours) {
            // FreeType moves the outline so that the left side bearing
            // point sits at x = 0.
            const shift = (glyph.xMin || 0) - (glyph.leftSideBearing || 0);
            for (const contour of contours) {
                decomposeContour(shift ? contour.map((p) => ({...p, x: p.x - shift})) : contour,
                                 sink);
                sink.parts.push('Z');
            }
        } else {
            cffCommands(glyph, sink);
            sink.parts.push('Z');
        }
        pieces.push(sink.parts.join(''));
        const next = glyphs[i + 1];
        const kern = next ? kerning(glyph, next) : 0;
        pen += ((glyph.advanceWidth || 0) + kern) * scale;
    });
    return pieces.join('');
}
