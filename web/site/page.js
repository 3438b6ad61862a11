// The page's controls: every change asks the worker for a new picture; while
// one is being drawn, only the latest request waits, so the controls never
// queue up work and never wait for it.
(function () {
    'use strict';

    const $ = (id) => document.getElementById(id);
    const canvas = $('preview');
    const status = $('status');
    const worker = new Worker('render_worker.js', {type: 'module'});
    const dial = new BevelLightDial($('dial'), (light) => {
        $('angle').value = light.angle;
        $('altitude').value = light.altitude;
        requestRender();
    });

    let nextId = 1;
    let inFlight = null;      // {id, requestedAt, draft}
    let waitingSince = null;  // time of the oldest change not yet sent
    let last = null;          // the picture on the canvas
    let lastError = '';
    const redraws = [];       // {ms, workerMs, draft}
    const idleWaiters = [];
    const pictureWaiters = [];
    let svgFile = null;       // {name, rows}: the element tree of the SVG file opened last
    let lastWarnings = [];    // what the host said of the last picture's shape
    let ready = false;        // the worker has its module and font, the styles are built
    let backgroundPicture = null;  // the name of a chosen background PNG
    let settingTable = [];    // the host's rows for the page's settings
    let glossCurves = {};     // the host's presets of the gloss contour, sampled

    function radioValue(name) {
        return document.querySelector('input[name="' + name + '"]:checked').value;
    }

    function numberFrom(id, label) {
        const value = Number($(id).value);
        if ($(id).value.trim() === '' || !Number.isFinite(value)) throw new Error(label + ' must be a number');
        return value;
    }

    // A preset's name, or the points of the custom curve.
    function glossValue() {
        const preset = $('gloss-preset').value;
        return preset === 'custom' ? $('gloss-points').value : preset || 'linear';
    }

    function showGloss() {
        const custom = $('gloss-preset').value === 'custom';
        $('gloss-points').hidden = !custom;
        const values = glossCurves[glossValue()];
        const curve = custom ? BevelGlossCurve.points($('gloss-points').value)
                             : values && BevelGlossCurve.sampled(values);
        BevelGlossCurve.draw($('gloss-curve'), curve);
    }

    // Settings named as bevel-render's options, with the values its settings
    // form takes.  Throws for a field that holds no number.
    function settings() {
        return {
            style: radioValue('style'),
            angle: numberFrom('angle', 'Angle'),
            altitude: numberFrom('altitude', 'Altitude'),
            band: numberFrom('band', 'Band width'),
            sunken: radioValue('relief') === 'sunken',
            placement: $('placement').value,
            join: $('join').value,
            'miter-limit': numberFrom('miter-limit', 'Miter limit'),
            face: $('face').value,
            highlight: $('highlight').value,
            shadow: $('shadow').value,
            tolerance: numberFrom('tolerance', 'Curve tolerance'),
            strokes: $('strokes').value || 'fill',
            canvas: $('fit').checked ? null : $('canvas-width').value + 'x' + $('canvas-height').value,
            samples: numberFrom('samples', 'Samples per pixel'),
            zoom: numberFrom('zoom', 'Zoom'),
            depth: numberFrom('depth', 'Depth'),
            soften: numberFrom('soften', 'Soften'),
            'fill-opacity': numberFrom('fill-opacity', 'Fill opacity'),
            gloss: glossValue(),
            'highlight-opacity': numberFrom('highlight-opacity', 'Highlight opacity'),
            'highlight-mode': $('highlight-mode').value,
            'shadow-opacity': numberFrom('shadow-opacity', 'Shadow opacity'),
            'shadow-mode': $('shadow-mode').value,
            background: !$('use-background').checked ? null : backgroundPicture || $('background').value,
        };
    }

    function source() {
        if (radioValue('source') === 'text') {
            return {kind: 'text', text: $('text').value, size: Number($('size').value), font: $('font').value};
        }
        if (radioValue('source') === 'svg') {
            if (!svgFile) throw new Error('Drop or choose an SVG file');
            return {kind: 'svg', name: svgFile.name};
        }
        return {kind: 'path', pathData: $('path-data').value, fillRule: $('fill-rule').value};
    }

    // The same picture from bevel-render, for the page's own font.
    function commandLine(s, src) {
        // Words of only these characters mean the same to every shell; any
        // other word, '#' (a comment at a word's start) included, is quoted.
        const quote = (v) => (/^[\w.,:/+=@%-]+$/.test(String(v)) ? String(v) : "'" + String(v).replace(/'/g, "'\\''") + "'");
        const words = ['bevel-render'];
        if (src.kind === 'text') {
            words.push('--text', quote(src.text), '--size', src.size);
            if (src.font !== 'DejaVu Sans Bold') words.push('--font', quote(src.font));
        } else {
            words.push('--shape', src.kind === 'svg' ? quote(src.name) : 'shape.json');
        }
        for (const [name, value] of Object.entries(s)) {
            if (name !== 'sunken' && name !== 'canvas' && value !== null) words.push('--' + name, quote(value));
        }
        if (s.sunken) words.push('--sunken');
        if (s.canvas) words.push('--canvas', s.canvas);
        words.push('-o', 'bevel.png');
        return words.join(' ');
    }

    // While the controls move, pictures are drafted at one sample per pixel,
    // which redraws fast enough to follow a drag; once they rest for
    // kRefineMs the picture is drawn again as asked.
    const kRefineMs = 150;
    let refineTimer = null;
    let draftWanted = false;

    function send() {
        let s, src;
        try {
            s = settings();
            src = source();
        } catch (e) {
            waitingSince = null;
            showError(e.message);
            if (!refineTimer) wakeIdleWaiters();
            return;
        }
        const draft = draftWanted && s.samples > 1;
        inFlight = {id: nextId++, requestedAt: waitingSince, draft: draft};
        waitingSince = null;
        draftWanted = false;
        $('command').textContent = commandLine(s, src);
        const asked = draft ? Object.assign({}, s, {samples: 1}) : s;
        worker.postMessage({type: 'render', id: inFlight.id, source: src, settings: asked});
    }

    function requestRender() {
        if (waitingSince === null) waitingSince = performance.now();
        draftWanted = true;
        clearTimeout(refineTimer);
        refineTimer = setTimeout(refine, kRefineMs);
        if (ready && !inFlight) send();
    }

    function refine() {
        refineTimer = null;
        // The controls rest: whatever is sent next is the picture as asked,
        // also when a change came while a slow picture was being drawn.
        draftWanted = false;
        const last = redraws[redraws.length - 1];
        // Nothing to refine when the last picture was drawn as asked.
        if (!inFlight && waitingSince === null && last && !last.draft) {
            wakeIdleWaiters();
            return;
        }
        if (waitingSince === null) waitingSince = performance.now();
        if (ready && !inFlight) send();
    }

    function settle() {
        inFlight = null;
        if (waitingSince !== null) {
            send();
            return;
        }
        if (!refineTimer) wakeIdleWaiters();
    }

    function wakeIdleWaiters() {
        while (idleWaiters.length) idleWaiters.shift()();
    }

    function paint(message) {
        canvas.width = message.width;
        canvas.height = message.height;
        const rgba = new Uint8ClampedArray(message.rgba);
        canvas.getContext('2d').putImageData(new ImageData(rgba, message.width, message.height), 0, 0);
        last = {width: message.width, height: message.height, rgba: rgba};
        lastError = '';
        lastWarnings = message.warnings;
        const ms = performance.now() - inFlight.requestedAt;
        redraws.push({ms: ms, workerMs: message.workerMs, draft: inFlight.draft});
        status.textContent = message.width + ' × ' + message.height + ' px, ' +
                             (inFlight.draft ? 'draft at one sample per pixel, ' : '') + 'drawn in ' +
                             ms.toFixed(1) + ' ms (' + message.workerMs.toFixed(1) + ' ms in the worker)' +
                             (lastWarnings.length ? '; ' + lastWarnings.join('; ') : '');
        status.classList.remove('error');
        while (pictureWaiters.length) pictureWaiters.shift()();
    }

    function showError(text) {
        lastError = text;
        status.textContent = text;
        status.classList.add('error');
    }

    worker.onmessage = (event) => {
        const m = event.data;
        if (m.type === 'ready') {
            const styleRow = m.table.find((row) => row.key === 'style');
            buildStyles(m.styles, (styleRow && styleRow.looks) || []);
            addFontOption(m.font);
            applySettingTable(m.table);
            hideUnknownSettings(m.settings);
            ready = true;
            requestRender();
        } else if (m.type === 'font-added') {
            addFontOption(m.name);
            $('font').value = m.name;
            requestRender();
        } else if (m.type === 'picture') {
            paint(m);
            settle();
        } else if (m.type === 'error') {
            showError(m.message);
            if (inFlight && m.id === inFlight.id) settle();
        } else if (m.type === 'failed') {
            showError('The renderer could not start: ' + m.message);
        }
    };

    // The host's setting table gives the controls their bounds and choices,
    // so that the page keeps no second copy of them.
    function applySettingTable(table) {
        settingTable = table;
        for (const row of table) {
            if (row.key === 'gloss') {
                glossCurves = row.curves;
                const options = [...row.choices, 'custom'].map((c) => new Option(c, c));
                $('gloss-preset').replaceChildren(...options);
                $('gloss-preset').value = row.default;
                showGloss();
            }
            const ids = row.key === 'canvas' ? ['canvas-width', 'canvas-height'] : [row.key];
            for (const control of ids.map($).filter(Boolean)) {
                if (control.tagName === 'SELECT' && row.choices) {
                    control.replaceChildren(...row.choices.map((c) => new Option(c, c)));
                    if ('default' in row) control.value = row.default;
                } else if (control.type === 'number') {
                    if ('low' in row) control.min = row.low;
                    if ('high' in row) control.max = row.high;
                    if (row.kind === 'whole' || row.kind === 'canvas') control.step = 1;
                }
            }
        }
    }

    // Controls of settings that this build of the host does not take.
    function hideUnknownSettings(known) {
        for (const name of Object.keys(settings())) {
            const control = $(name);
            if (!known.includes(name) && control) (control.closest('label') || control).hidden = true;
        }
    }

    function addFontOption(name) {
        const select = $('font');
        if ([...select.options].some((o) => o.value === name)) return;
        select.add(new Option(name, name));
    }

    // Each swatch says what its style looks like raised and sunken.
    function buildStyles(names, looks) {
        const box = $('styles');
        names.forEach((name, style) => {
            const label = document.createElement('label');
            label.className = 'style';
            label.dataset.style = name;
            const look = looks[style];
            label.title = style + ' ' + name + (look ? ': ' + look.raised + '; sunken: ' + look.sunken : '');
            const input = document.createElement('input');
            input.type = 'radio';
            input.name = 'style';
            input.value = name;
            input.checked = style === 1;
            const caption = document.createElement('span');
            caption.textContent = name;
            label.append(input, BevelSwatches.swatchSvg(style, 56, 22), caption);
            box.append(label);
        });
    }

    function showSource() {
        const chosen = radioValue('source');
        for (const kind of ['text', 'path', 'svg']) {
            document.querySelector('.source-' + kind).hidden = chosen !== kind;
        }
    }

    // A PNG's pixels for the host's background, decoded by the browser.  The
    // canvas keeps premultiplied colour, so a picture with transparency may
    // differ from bevel-render's own reading in its translucent pixels.
    async function loadBackground(file) {
        const bitmap = await createImageBitmap(file, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
        const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = scratch.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height);
        const name = /\.png$/i.test(file.name) ? file.name : file.name + '.png';
        worker.postMessage({type: 'background', name: name, width: pixels.width, height: pixels.height,
                            rgba: pixels.data.buffer}, [pixels.data.buffer]);
        backgroundPicture = name;
        $('use-background').checked = true;
        requestRender();
    }

    async function loadFile(file) {
        const name = file.name.toLowerCase();
        if (name.endsWith('.svg') || file.type === 'image/svg+xml') {
            // The worker keeps the tree, so that a redraw sends only settings.
            const rows = BevelSvgTree.svgElementRows(await file.text());
            svgFile = {name: file.name, rows: rows};
            worker.postMessage({type: 'svg', name: file.name, rows: rows});
            $('svg-name').textContent = file.name + ': ' + rows.length + (rows.length === 1 ? ' element' : ' elements');
            document.querySelector('input[name="source"][value="svg"]').checked = true;
            showSource();
            requestRender();
        } else {
            const bytes = await file.arrayBuffer();
            worker.postMessage({type: 'font', name: file.name, bytes: bytes}, [bytes]);
            document.querySelector('input[name="source"][value="text"]').checked = true;
            showSource();
        }
    }

    function loadFileReportingErrors(file) {
        loadFile(file).catch((e) => showError(file.name + ': ' + (e.message || e)));
    }

    async function exportPng() {
        if (!last) return;
        const blob = await BevelPng.encodePng(last.width, last.height, last.rgba);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = 'bevel.png';
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }

    // Controls.
    const form = $('controls');
    form.addEventListener('input', (event) => {
        const id = event.target.id;
        if (id === 'band-range') $('band').value = $('band-range').value;
        if (id === 'band') $('band-range').value = $('band').value;
        if (id === 'angle' || id === 'altitude') dial.set(Number($('angle').value), Number($('altitude').value));
        if (event.target.name === 'source') showSource();
        if (id === 'background') backgroundPicture = null;
        if (id === 'gloss-preset' || id === 'gloss-points') showGloss();
        if (event.target.type === 'file') return;
        requestRender();
    });
    form.addEventListener('change', (event) => {
        if (event.target.id === 'background-file' && event.target.files.length) {
            const file = event.target.files[0];
            loadBackground(file).catch((e) => showError(file.name + ': ' + (e.message || e)));
        } else if (event.target.type === 'file' && event.target.files.length) {
            loadFileReportingErrors(event.target.files[0]);
        }
    });
    $('export').addEventListener('click', () => exportPng().catch((e) => showError(String(e))));
    document.addEventListener('dragover', (event) => {
        event.preventDefault();
        document.body.classList.add('dragging');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        document.body.classList.remove('dragging');
        const file = event.dataTransfer.files[0];
        if (file) loadFileReportingErrors(file);
    });
    dial.set(Number($('angle').value), Number($('altitude').value));
    showSource();

    // For the browser test and for anyone curious: the picture on the canvas
    // as the worker made it, and how long each redraw took.
    window.bevelPage = {
        settings: settings,
        settingTable: () => settingTable,
        source: source,
        picture: () => last,
        error: () => lastError,
        redraws: redraws,
        warnings: () => lastWarnings,
        svgFile: () => (svgFile ? svgFile.name : null),
        nextPicture: () => new Promise((resolve) => pictureWaiters.push(resolve)),
        // Resolves once the picture asked for is on the canvas, drafts refined.
        idle: () => new Promise((resolve) => {
            if (!inFlight && waitingSince === null && !refineTimer) resolve();
            else idleWaiters.push(resolve);
        }),
    };
})();
