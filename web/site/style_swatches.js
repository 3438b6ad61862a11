// Small drawings of the fifteen cross-sections, outer line at the left,
// inner line at the right.  A forward part rises toward the inner line (its
// surface leans outward), a reverse part falls; arcs run their surface
// normal from one angle to another (0 = straight up, +90 = facing outward).
(function (root) {
    'use strict';

    const plane = (slope, width) => ({plane: slope, width: width});
    const arc = (from, to, width) => ({from: from, to: to, width: width});
    const repeat = (count, part) => Array.from({length: count}, () => part);

    // In style-number order.
    const kProfiles = [
        [plane(1, 1)],
        [arc(-90, 90, 1)],
        [arc(-45, 45, 1)],
        [plane(-1, 1 / 3), plane(0, 1 / 3), plane(1, 1 / 3)],
        [arc(90, 0, 1)],
        [arc(45, 0, 1)],
        [arc(0, 90, 1)],
        [arc(0, 45, 1)],
        [plane(-1, 1 / 2), plane(1, 1 / 2)],
        [plane(-1, 1 / 3), plane(1, 2 / 3)],
        [plane(-1, 2 / 3), plane(1, 1 / 3)],
        [plane(-1, 1 / 4), plane(1, 1 / 4), plane(-1, 1 / 4), plane(1, 1 / 4)],
        repeat(3, arc(-90, 90, 1 / 3)),
        [1, 2, 3].flatMap(() => [plane(-1, 1 / 6), plane(1, 1 / 6)]),
        repeat(5, arc(-90, 90, 1 / 5)),
    ];

    // Points (x across the band 0..1, h the height) of one profile.
    function profilePoints(parts) {
        const points = [{x: 0, h: 0}];
        let x = 0, h = 0;
        for (const part of parts) {
            if ('plane' in part) {
                x += part.width;
                h += part.plane * part.width;
                points.push({x: x, h: h});
                continue;
            }
            const rad = Math.PI / 180;
            const span = Math.sin(part.to * rad) - Math.sin(part.from * rad);
            const k = part.width / Math.abs(span);
            const x0 = x, h0 = h;
            for (let i = 1; i <= 24; ++i) {
                const t = (part.from + ((part.to - part.from) * i) / 24) * rad;
                // On a circle the slope dh/dx is tan t at the point (sin t, -cos t).
                const dir = Math.sign(span);
                x = x0 + k * dir * (Math.sin(t) - Math.sin(part.from * rad));
                h = h0 + k * (Math.cos(part.from * rad) - Math.cos(t)) * dir;
                points.push({x: x, h: h});
            }
        }
        return points;
    }

    // An SVG element `width` x `height` with the profile filled below it.
    function swatchSvg(style, width, height) {
        const points = profilePoints(kProfiles[style] || kProfiles[0]);
        const hs = points.map((p) => p.h);
        const low = Math.min(...hs), high = Math.max(...hs);
        const pad = 3;
        const sx = (x) => pad + x * (width - 2 * pad);
        const sy = (h) => height - pad - ((h - low) / (high - low || 1)) * (height - 2 * pad);
        const line = points.map((p) => sx(p.x).toFixed(1) + ',' + sy(p.h).toFixed(1)).join(' ');
        const ns = 'http://www.w3.org/2000/svg';
        const svg = document.createElementNS(ns, 'svg');
        svg.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
        svg.setAttribute('width', width);
        svg.setAttribute('height', height);
        svg.setAttribute('aria-hidden', 'true');
        const fill = document.createElementNS(ns, 'polygon');
        fill.setAttribute('points', sx(0) + ',' + height + ' ' + line + ' ' + sx(1) + ',' + height);
        fill.setAttribute('class', 'swatch-body');
        const edge = document.createElementNS(ns, 'polyline');
        edge.setAttribute('points', line);
        edge.setAttribute('class', 'swatch-edge');
        svg.append(fill, edge);
        return svg;
    }

    root.BevelSwatches = {swatchSvg: swatchSvg, styleCount: kProfiles.length};
})(typeof self !== 'undefined' ? self : globalThis);
