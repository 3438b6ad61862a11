// The gloss contour's drawing on the page: the curve from the face level
// (left) to full light or shade (right), the identity faint behind it.
const BevelGlossCurve = (function () {
    'use strict';

    // "x,y;x,y;..." as points in 0..1, flat out to both ends, or null where
    // the text does not read as points (the host then says why).
    function points(text) {
        const list = [];
        for (const item of text.split(';')) {
            const xy = item.split(',').map((v) => (v.trim() === '' ? NaN : Number(v)));
            if (xy.length !== 2 || !xy.every((v) => Number.isFinite(v) && v >= 0 && v <= 255)) return null;
            if (list.length && !(xy[0] / 255 > list[list.length - 1][0])) return null;
            list.push([xy[0] / 255, xy[1] / 255]);
        }
        if (list.length < 2) return null;
        return [[0, list[0][1]], ...list, [1, list[list.length - 1][1]]];
    }

    // A preset's values at evenly spaced t, as points.
    function sampled(values) {
        return values.map((y, i) => [i / (values.length - 1), y]);
    }

    function draw(canvas, curve) {
        const context = canvas.getContext('2d');
        const w = canvas.width, h = canvas.height, inset = 3;
        const at = ([t, y]) => [inset + t * (w - 2 * inset), h - inset - y * (h - 2 * inset)];
        context.clearRect(0, 0, w, h);
        context.strokeStyle = 'rgba(128, 128, 128, 0.5)';
        context.lineWidth = 1;
        context.strokeRect(0.5, 0.5, w - 1, h - 1);
        context.beginPath();
        context.moveTo(...at([0, 0]));
        context.lineTo(...at([1, 1]));
        context.stroke();
        if (!curve) return;
        context.strokeStyle = getComputedStyle(canvas).color;
        context.lineWidth = 2;
        context.beginPath();
        curve.forEach((p, i) => (i ? context.lineTo(...at(p)) : context.moveTo(...at(p))));
        context.stroke();
    }

    return {points: points, sampled: sampled, draw: draw};
})();
