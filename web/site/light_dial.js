// The light as a dial: the handle's angle around the centre is the azimuth
// (0 from the left, 90 from the top, as the library's rows run downward),
// its distance from the centre the tilt (0 straight above, 90 at the rim).
(function (root) {
    'use strict';

    const kMaxTilt = 90;

    function normalAzimuth(degrees) {
        const a = degrees % 360;
        return a < 0 ? a + 360 : a;
    }

    // `svg` holds a circle.dial-rim and a circle.dial-handle; onChange gets
    // {azimuth, tilt} while the user drags.
    function LightDial(svg, onChange) {
        const rim = svg.querySelector('.dial-rim');
        const handle = svg.querySelector('.dial-handle');
        const ray = svg.querySelector('.dial-ray');
        const centre = () => ({x: Number(rim.getAttribute('cx')), y: Number(rim.getAttribute('cy'))});
        const radius = () => Number(rim.getAttribute('r'));
        let light = {azimuth: 45, tilt: 30};

        function place() {
            const c = centre();
            const a = (light.azimuth * Math.PI) / 180;
            const d = (Math.min(Math.abs(light.tilt), kMaxTilt) / kMaxTilt) * radius();
            // The light comes from (-cos a, -sin a) on the screen.
            const x = c.x - d * Math.cos(a), y = c.y - d * Math.sin(a);
            handle.setAttribute('cx', x.toFixed(2));
            handle.setAttribute('cy', y.toFixed(2));
            ray.setAttribute('x1', x.toFixed(2));
            ray.setAttribute('y1', y.toFixed(2));
        }

        // Whole tenths of a degree, so that the numbers shown are the ones used.
        function fromPointer(event) {
            const box = svg.getBoundingClientRect();
            const scale = svg.viewBox.baseVal.width / box.width;
            const c = centre();
            const dx = (event.clientX - box.left) * scale - c.x;
            const dy = (event.clientY - box.top) * scale - c.y;
            const azimuth = normalAzimuth((Math.atan2(-dy, -dx) * 180) / Math.PI);
            const tilt = Math.min(kMaxTilt, (Math.hypot(dx, dy) / radius()) * kMaxTilt);
            light = {azimuth: Math.round(azimuth * 10) / 10 % 360, tilt: Math.round(tilt * 10) / 10};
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

        // Arrow keys: left and right turn the light round, up and down tilt it.
        svg.addEventListener('keydown', (event) => {
            const step = event.shiftKey ? 1 : 5;
            const turns = {ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step]};
            const turn = turns[event.key];
            if (!turn) return;
            event.preventDefault();
            light = {azimuth: normalAzimuth(light.azimuth + turn[0]),
                     tilt: Math.max(0, Math.min(kMaxTilt, light.tilt + turn[1]))};
            place();
            onChange(Object.assign({}, light));
        });

        this.set = (azimuth, tilt) => {
            light = {azimuth: azimuth, tilt: tilt};
            place();
        };
        place();
    }

    root.BevelLightDial = LightDial;
})(typeof self !== 'undefined' ? self : globalThis);
