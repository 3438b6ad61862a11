// The light as a dial, counted as raster editors' layer styles count it:
// the handle's angle around the centre is the light's angle, counter-
// clockwise from the right (0 from the right, 90 from the top, 180 from the
// left), its distance from the rim the altitude (0 at the rim, the horizon;
// 90 at the centre, straight above).  The page sends these numbers as they
// are shown; the host turns them into the library's azimuth and tilt.
(function (root) {
    'use strict';

    const kMaxAltitude = 90;

    // Whole tenths of a degree in [0, 360), so that the numbers shown are the ones used.
    function normalAngle(degrees) {
        const a = (Math.round(degrees * 10) / 10) % 360;
        return a < 0 ? a + 360 : a;
    }

    function tenths(degrees) {
        return Math.round(degrees * 10) / 10;
    }

    // `svg` holds a circle.dial-rim and a circle.dial-handle; onChange gets
    // {angle, altitude} while the user drags.
    function LightDial(svg, onChange) {
        const rim = svg.querySelector('.dial-rim');
        const handle = svg.querySelector('.dial-handle');
        const ray = svg.querySelector('.dial-ray');
        const centre = () => ({x: Number(rim.getAttribute('cx')), y: Number(rim.getAttribute('cy'))});
        const radius = () => Number(rim.getAttribute('r'));
        let light = {angle: 120, altitude: 30};

        function place() {
            const c = centre();
            const a = (light.angle * Math.PI) / 180;
            const height = Math.max(0, Math.min(kMaxAltitude, light.altitude));
            const d = ((kMaxAltitude - height) / kMaxAltitude) * radius();
            // The light comes from (cos a, -sin a) on the screen, whose rows run downward.
            const x = c.x + d * Math.cos(a), y = c.y - d * Math.sin(a);
            handle.setAttribute('cx', x.toFixed(2));
            handle.setAttribute('cy', y.toFixed(2));
            ray.setAttribute('x1', x.toFixed(2));
            ray.setAttribute('y1', y.toFixed(2));
        }

        function fromPointer(event) {
            const box = svg.getBoundingClientRect();
            const scale = svg.viewBox.baseVal.width / box.width;
            const c = centre();
            const dx = (event.clientX - box.left) * scale - c.x;
            const dy = (event.clientY - box.top) * scale - c.y;
            const out = Math.min(1, Math.hypot(dx, dy) / radius());
            light = {angle: normalAngle((Math.atan2(-dy, dx) * 180) / Math.PI),
                     altitude: tenths(kMaxAltitude * (1 - out))};
            place();
            onChange(Object.assign({}, light));
        }

        let dragging = false;
        svg.addEventListener('pointerdown', (event) => {
            dragging = true;
            svg.setPointerCapture(event.pointerId);
            svg.focus();  // so that the arrow keys go on from here
            fromPointer(event);
            event.preventDefault();
        });
        svg.addEventListener('pointermove', (event) => {
            if (dragging) fromPointer(event);
        });
        const stop = () => {
            dragging = false;
        };
        svg.addEventListener('pointerup', stop);
        svg.addEventListener('pointercancel', stop);

        // Arrow keys: left turns the light counter-clockwise, right
        // clockwise; up raises it toward straight above, down lowers it.
        svg.addEventListener('keydown', (event) => {
            const step = event.shiftKey ? 1 : 5;
            const turns = {ArrowLeft: [step, 0], ArrowRight: [-step, 0], ArrowUp: [0, step], ArrowDown: [0, -step]};
            const turn = turns[event.key];
            if (!turn) return;
            event.preventDefault();
            light = {angle: normalAngle(light.angle + turn[0]),
                     altitude: tenths(Math.max(0, Math.min(kMaxAltitude, light.altitude + turn[1])))};
            place();
            onChange(Object.assign({}, light));
        });

        this.set = (angle, altitude) => {
            light = {angle: angle, altitude: altitude};
            place();
        };
        place();
    }

    root.BevelLightDial = LightDial;
    root.BevelNormalAngle = normalAngle;
})(typeof self !== 'undefined' ? self : globalThis);
