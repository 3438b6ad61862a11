// The outlines of a dropped SVG file as one path-data string for the host's
// reader: <path> data as written, <rect>, <circle>, <ellipse>, <polygon> and
// <polyline> as paths (circles and ellipses as four cubic arcs).  Arcs in
// path data, transforms and styles are not followed; the caller is told.
(function (root) {
    'use strict';

    // Cubic control distance of a quarter circle of radius 1.
    const kQuarter = 0.5522847498307936;

    const num = (el, name) => Number(el.getAttribute(name) || 0);

    function ellipsePath(cx, cy, rx, ry) {
        const kx = rx * kQuarter, ky = ry * kQuarter;
        return ['M', cx + rx, cy,
                'C', cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry,
                'C', cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy,
                'C', cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry,
                'C', cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy, 'Z'].join(' ');
    }

    function elementPath(el) {
        switch (el.localName) {
            case 'path':
                return el.getAttribute('d') || '';
            case 'rect': {
                const x = num(el, 'x'), y = num(el, 'y'), w = num(el, 'width'), h = num(el, 'height');
                return w > 0 && h > 0 ? ['M', x, y, 'H', x + w, 'V', y + h, 'H', x, 'Z'].join(' ') : '';
            }
            case 'circle':
                return num(el, 'r') > 0 ? ellipsePath(num(el, 'cx'), num(el, 'cy'), num(el, 'r'), num(el, 'r')) : '';
            case 'ellipse':
                return num(el, 'rx') > 0 && num(el, 'ry') > 0
                           ? ellipsePath(num(el, 'cx'), num(el, 'cy'), num(el, 'rx'), num(el, 'ry'))
                           : '';
            case 'polygon':
            case 'polyline': {
                const points = (el.getAttribute('points') || '').trim();
                return points ? 'M ' + points + ' Z' : '';
            }
            default:
                return '';
        }
    }

    // {pathData, fillRule, notes: [...]} from the file's text.
    function svgOutlines(text) {
        const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
        if (doc.querySelector('parsererror') || doc.documentElement.localName !== 'svg') {
            throw new Error('the file is not an SVG document');
        }
        const parts = [];
        let fillRule = 'nonzero';
        let transformed = false;
        for (const el of doc.querySelectorAll('path, rect, circle, ellipse, polygon, polyline')) {
            const d = elementPath(el).trim();
            if (!d) continue;
            parts.push(d);
            if (el.getAttribute('fill-rule') === 'evenodd') fillRule = 'evenodd';
            for (let p = el; p && p.nodeType === 1; p = p.parentNode) {
                if (p.hasAttribute('transform')) transformed = true;
            }
        }
        if (parts.length === 0) throw new Error('the SVG file has no outlines');
        const notes = transformed ? ['transforms in the file are not applied'] : [];
        return {pathData: parts.join(' '), fillRule: fillRule, notes: notes};
    }

    root.BevelSvgShapes = {svgOutlines: svgOutlines};
})(typeof self !== 'undefined' ? self : globalThis);
