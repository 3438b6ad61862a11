// The page in headless Chromium, through its controls as a person uses them:
// every picture must be the one that the native bevel-render draws for the
// same settings, byte for byte.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const env = (name) => {
    const value = process.env[name];
    if (!value) throw new Error(name + ' is not set (the web preset\'s CTest sets it)');
    return value;
};
const site = env('BEVEL_PAGE_SITE');
const outDir = env('BEVEL_PAGE_OUT');
const nativeRender = env('BEVEL_NATIVE_RENDER');
const modules = env('BEVEL_PAGE_NODE_MODULES');
const puppeteer = require(path.join(modules, 'puppeteer-core'));
const {PNG} = require(path.join(modules, 'pngjs'));

const kTypes = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.ttf': 'font/ttf', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// A static server for the built page on a free loopback port.
function serve(root) {
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://localhost');
        const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
        fs.readFile(file.endsWith(path.sep) ? path.join(file, 'index.html') : file, (err, data) => {
            if (err) {
                res.writeHead(404);
                res.end();
                return;
            }
            res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
            res.end(data);
        });
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, page, profile;
const pageErrors = [];

before(async () => {
    fs.mkdirSync(outDir, {recursive: true});
    server = await serve(site);
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bevel-page-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--disable-quic', '--user-data-dir=' + profile];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({executablePath: env('BEVEL_CHROMIUM'), headless: true, args: args,
                                      defaultViewport: {width: 1360, height: 940}});
    page = await browser.newPage();
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    page.on('console', (m) => {
        if (m.type() === 'error' && !/favicon/.test(m.location().url || '')) pageErrors.push(m.text());
    });
    await page.goto('http://127.0.0.1:' + server.address().port + '/index.html');
    await page.waitForFunction(() => window.bevelPage && window.bevelPage.picture(), {timeout: 30000});
});

after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (profile) fs.rmSync(profile, {recursive: true, force: true});
});

// --- the page's controls, used as a person uses them ---

async function typeInto(selector, text) {
    await page.click(selector, {clickCount: 3});
    await page.keyboard.press('Backspace');
    await page.type(selector, String(text));
}

async function settle() {
    await page.evaluate(() => window.bevelPage.idle());
    const error = await page.evaluate(() => window.bevelPage.error());
    assert.equal(error, '', 'the page reports: ' + error);
}

async function setColour(id, value) {
    // A colour picker is a native dialog; set its value as the dialog would.
    await page.$eval('#' + id, (el, v) => {
        el.value = v;
        el.dispatchEvent(new Event('input', {bubbles: true}));
    }, value);
}

async function setControls(c) {
    if (c.text !== undefined) {
        await page.click('input[name="source"][value="text"]');
        await typeInto('#text', c.text);
    }
    if (c.size !== undefined) await typeInto('#size', c.size);
    if (c.style !== undefined) await page.click('.style[data-style="' + c.style + '"]');
    if (c.band !== undefined) await typeInto('#band', c.band);
    if (c.sunken !== undefined) await page.click('input[name="relief"][value="' + (c.sunken ? 'sunken' : 'raised') + '"]');
    if (c.angle !== undefined) await typeInto('#angle', c.angle);
    if (c.altitude !== undefined) await typeInto('#altitude', c.altitude);
    for (const id of ['face', 'highlight', 'shadow']) if (c[id] !== undefined) await setColour(id, c[id]);
    for (const [id, value] of Object.entries(c.picture || {})) {
        const kind = await page.$eval('#' + id, (el) => el.type);
        if (kind === 'select-one') await page.select('#' + id, value);
        else if (kind === 'checkbox') {
            if ((await page.$eval('#' + id, (el) => el.checked)) !== value) await page.click('#' + id);
        } else if (kind === 'color') await setColour(id, value);
        else await typeInto('#' + id, value);
    }
    if (c.canvas !== undefined) {
        await typeInto('#canvas-width', c.canvas[0]);
        await typeInto('#canvas-height', c.canvas[1]);
    }
    await settle();
}

// --- pictures ---

const pagePicture = () => page.evaluate(() => {
    const p = window.bevelPage.picture();
    return {width: p.width, height: p.height, rgba: Array.from(p.rgba)};
});

function decodePng(bytes) {
    const png = PNG.sync.read(bytes);
    return {width: png.width, height: png.height, rgba: Array.from(png.data)};
}

// bevel-render's picture for the settings the page shows.
async function nativePicture(extraArgs) {
    const s = await page.evaluate(() => window.bevelPage.settings());
    const args = [];
    for (const [name, value] of Object.entries(s)) {
        if (name === 'sunken') {
            if (value) args.push('--sunken');
        } else if (value !== null) {
            args.push('--' + name, value);
        }
    }
    const file = path.join(outDir, 'native.png');
    // In the output folder, where a background picture the page was given lies.
    execFileSync(nativeRender, [...extraArgs, ...args, '-o', file].map(String), {cwd: outDir});
    return decodePng(fs.readFileSync(file));
}

async function nativeTextPicture() {
    const src = await page.evaluate(() => window.bevelPage.source());
    return nativePicture(['--text', src.text, '--size', String(src.size)]);
}

function assertSamePicture(actual, expected, what) {
    assert.equal(actual.width, expected.width, what + ': width');
    assert.equal(actual.height, expected.height, what + ': height');
    let differing = 0, first = -1;
    for (let i = 0; i < expected.rgba.length; ++i) {
        if (actual.rgba[i] !== expected.rgba[i]) {
            if (first < 0) first = i;
            ++differing;
        }
    }
    const at = first < 0 ? '' : ' (first at pixel ' + Math.floor(first / 4) % expected.width + ', ' +
                                    Math.floor(first / 4 / expected.width) + ')';
    assert.equal(differing, 0, what + ': ' + differing + ' bytes differ' + at);
    assert.ok(expected.rgba.some((v, i) => i % 4 === 3 && v === 255), what + ': the picture is not empty');
}

// The canvas keeps premultiplied colour, so its pixels are compared with the
// native picture after the same trip through a canvas.
async function assertCanvasShows(expected, what) {
    const {shown, tripped} = await page.evaluate((w, h, rgba) => {
        const read = (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
        const scratch = document.createElement('canvas');
        scratch.width = w;
        scratch.height = h;
        scratch.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
        const canvas = document.getElementById('preview');
        return {shown: {width: canvas.width, height: canvas.height, rgba: read(canvas)},
                tripped: {width: w, height: h, rgba: read(scratch)}};
    }, expected.width, expected.height, expected.rgba);
    assertSamePicture(shown, tripped, what + ' on the canvas');
    // Where the picture is opaque the canvas holds its bytes exactly.
    for (let i = 0; i < expected.rgba.length; i += 4) {
        if (expected.rgba[i + 3] !== 255) continue;
        for (let k = 0; k < 4; ++k) {
            if (shown.rgba[i + k] !== expected.rgba[i + k]) assert.fail(what + ': opaque pixel changed on the canvas');
        }
    }
}

// --- the tests ---

test('text, style, band and light set through the controls give bevel-render\'s picture', async () => {
    const cases = [
        {text: 'Bevel', size: 120, style: 'shallow-arc', band: 14, angle: 45, altitude: 60, canvas: [800, 400]},
        {text: 'AVe jog', size: 90, style: 'bands-four', band: 9.5, sunken: true, angle: 240, altitude: 35,
         face: '#c04020', highlight: '#fff4d0', shadow: '#201008', canvas: [640, 240]},
        {text: 'Tilt 0', size: 70, style: 'plane', band: 6, sunken: false, angle: 170, altitude: 90, canvas: [420, 160]},
        {text: 'Options', size: 80, style: 'plateau-bands', band: 12, angle: 20, altitude: 50, canvas: [300, 110],
         picture: {'placement': 'emboss', 'join': 'round', 'miter-limit': 2.5, 'samples': 2, 'depth': 150, 'soften': 1.5, 'fill-opacity': 30, 'highlight-opacity': 80, 'highlight-mode': 'screen',
                   'shadow-opacity': 60, 'shadow-mode': 'multiply', 'use-background': true, 'background': '#e8e0c8',
                   'zoom': 2}},
    ];
    for (const c of cases) {
        await setControls(c);
        const expected = await nativeTextPicture();
        const what = JSON.stringify(c);
        assertSamePicture(await pagePicture(), expected, what);
        await assertCanvasShows(expected, what);
    }
    await setControls({picture: {'placement': 'inner', 'join': 'miter', 'miter-limit': 4, 'samples': 4, 'depth': 100, 'soften': 0, 'fill-opacity': 100, 'highlight-opacity': 75,
                                 'highlight-mode': 'screen', 'shadow-opacity': 75, 'shadow-mode': 'multiply',
                                 'use-background': false, 'zoom': 1}});
});

test('a gloss contour chosen on the page, a preset or points, gives bevel-render\'s picture', async () => {
    const curvePixels = () => page.$eval('#gloss-curve', (c) =>
        Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data));
    await setControls({text: 'Gloss', size: 110, style: 'arc', band: 16, azimuth: 135, tilt: 30,
                       canvas: [420, 160], picture: {'gloss-preset': 'linear'}});
    const linear = {picture: await pagePicture(), curve: await curvePixels()};
    assert.equal(await page.$eval('#gloss-points', (el) => el.hidden), true);
    for (const picture of [{'gloss-preset': 'rings'},
                           {'gloss-preset': 'custom', 'gloss-points': '0,0;128,255;255,0'}]) {
        await setControls({picture: picture});
        const what = JSON.stringify(picture);
        const expected = await nativeTextPicture();
        assertSamePicture(await pagePicture(), expected, what);
        assert.notDeepEqual(expected.rgba, linear.picture.rgba, what + ': the same as linear');
        assert.notDeepEqual(await curvePixels(), linear.curve, what + ': the curve is not drawn');
    }
    assert.match(await page.$eval('#command', (el) => el.textContent), / --gloss '0,0;128,255;255,0' /);
    await setControls({picture: {'gloss-preset': 'linear'}});
});

test('the bevel-render command under the picture draws it, pasted into a shell as it stands', async () => {
    await setControls({text: "It's #1", size: 80, style: 'arc', band: 10, angle: 60, altitude: 60,
                       face: '#4a7bd0', canvas: [420, 160]});
    const command = await page.$eval('#command', (el) => el.textContent);
    assert.match(command, / --face '#4a7bd0' /);
    const dir = fs.mkdtempSync(path.join(outDir, 'command-'));
    const shell = command.replace(/^bevel-render /, '"$0" ');
    execFileSync('sh', ['-c', shell, nativeRender], {cwd: dir});
    assertSamePicture(await pagePicture(), decodePng(fs.readFileSync(path.join(dir, 'bevel.png'))), command);
    fs.rmSync(dir, {recursive: true});
});

test('the controls take their bounds and choices from the host\'s setting table', async () => {
    const controls = await page.evaluate(() => window.bevelPage.settingTable().map((row) => {
        const ids = row.key === 'canvas' ? ['canvas-width', 'canvas-height'] : [row.key];
        return ids.map((id) => document.getElementById(id)).filter(Boolean).map((el) => ({
            row: row, id: el.id, min: el.min, max: el.max,
            options: el.tagName === 'SELECT' ? [...el.options].map((o) => o.value) : null,
        }));
    }).flat());
    for (const c of controls) {
        if (c.options) assert.deepEqual(c.options, c.row.choices, c.id);
        if ('low' in c.row && c.options === null) assert.equal(c.min, String(c.row.low), c.id);
        if ('high' in c.row && c.options === null) assert.equal(c.max, String(c.row.high), c.id);
    }
    const control = (id) => controls.find((c) => c.id === id);
    assert.equal(control('samples').max, '16');
    assert.equal(control('canvas-height').max, '16384');
    assert.equal(control('band').max, '16384');
    assert.deepEqual(control('join').options, ['miter', 'round', 'bevel']);
    // The swatches say what each style looks like, raised and sunken, as the host names it.
    const titles = await page.$$eval('.style', (labels) => labels.map((l) => l.title));
    assert.equal(titles.length, 15);
    assert.equal(titles[1], '1 arc: rounded channel; sunken: bead');
    assert.ok(titles.every((t) => /^\d+ [a-z-]+: .+; sunken: .+$/.test(t)), titles.join('\n'));
});

test('dragging the light dial changes the numbers and the picture', async () => {
    await setControls({text: 'Drag', size: 150, style: 'arc', band: 16, angle: 135, altitude: 60, canvas: [800, 400]});
    const before = await pagePicture();
    const box = await (await page.$('#dial')).boundingBox();
    const scale = box.width / 160;  // the dial's viewBox is 160 wide, centre (80, 80), rim radius 70
    const at = (x, y) => [box.x + x * scale, box.y + y * scale];
    // From the handle (angle 135, altitude 60: up and left of the centre)
    // round to the right of the centre, two thirds of the way out: angle 0
    // (from the right), altitude 30.
    const r = (70 * 30) / 90;
    await page.mouse.move(...at(80 - r * Math.SQRT1_2, 80 - r * Math.SQRT1_2));
    await page.mouse.down();
    for (let i = 1; i <= 8; ++i) {
        const a = Math.PI / 4 + (i / 8) * (3 * Math.PI / 4);  // 45 to 180 degrees on the screen
        const d = r + (i / 8) * (70 * 60 / 90 - r);
        await page.mouse.move(...at(80 - d * Math.cos(a), 80 - d * Math.sin(a)));
    }
    await page.mouse.up();
    await settle();
    const shownLight = () => page.evaluate(() => [Number(document.getElementById('angle').value),
                                                  Number(document.getElementById('altitude').value)]);
    const shown = await shownLight();
    const fromRight = Math.min(shown[0], 360 - shown[0]);
    assert.ok(fromRight <= 1, 'angle after the drag: ' + shown[0]);
    assert.ok(Math.abs(shown[1] - 30) <= 1, 'altitude after the drag: ' + shown[1]);
    const sent = await page.evaluate(() => window.bevelPage.settings());
    assert.deepEqual([sent.angle, sent.altitude], shown, 'the numbers shown are the ones sent');
    const afterDrag = await pagePicture();
    assert.notDeepEqual(afterDrag.rgba, before.rgba, 'the picture did not change');
    assertSamePicture(afterDrag, await nativeTextPicture(), 'after the drag');

    // The keyboard does the same: left turns the light counter-clockwise,
    // up raises it toward straight above.
    await page.$eval('#dial', (el) => el.focus());
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowUp');
    await settle();
    const turned = await page.evaluate((a) => window.BevelNormalAngle(a + 5), shown[0]);
    assert.deepEqual(await shownLight(), [turned, Math.round((shown[1] + 5) * 10) / 10]);
    assertSamePicture(await pagePicture(), await nativeTextPicture(), 'after the arrow keys');
});

// The SVG files that both read: nested transforms, fill rules mixed, a
// viewBox with preserveAspectRatio, arcs, and elements the reader leaves out.
const svgFixtures = path.join(env('BEVEL_SOURCE_DIR'), 'tests', 'host', 'svg');

// bevel-render's picture and warnings for a file in the output folder,
// named as the page names it.
async function nativeSvg(name) {
    const s = await page.evaluate(() => window.bevelPage.settings());
    const args = [name];
    for (const [key, value] of Object.entries(s)) {
        if (key === 'sunken') {
            if (value) args.push('--sunken');
        } else if (value !== null) {
            args.push('--' + key, value);
        }
    }
    const file = path.join(outDir, 'native.png');
    const run = spawnSync(nativeRender, [...args, '-o', file].map(String), {cwd: outDir, encoding: 'utf8'});
    const warnings = run.stderr.split('\n').filter((l) => l.startsWith('bevel-render: warning: '))
                                 .map((l) => l.slice('bevel-render: warning: '.length));
    if (run.status !== 0) return {error: run.stderr.trim().replace(/^bevel-render: /, '')};
    return {picture: decodePng(fs.readFileSync(file)), warnings: warnings};
}

async function openSvgFile(file) {
    await (await page.$('#svg-file')).uploadFile(file);
    await page.waitForFunction((name) => window.bevelPage.svgFile() === name, {}, path.basename(file));
    await page.evaluate(() => window.bevelPage.idle());
}

test('SVG files opened on the page give bevel-render\'s pictures of the same files', async () => {
    await setControls({style: 'triple-arc', band: 9, angle: 60, altitude: 50, picture: {fit: true}});
    const files = fs.readdirSync(svgFixtures).filter((f) => f.endsWith('.svg')).sort();
    assert.ok(files.length >= 5, 'fixtures in ' + svgFixtures);
    for (const name of files) {
        fs.copyFileSync(path.join(svgFixtures, name), path.join(outDir, name));
        await openSvgFile(path.join(outDir, name));
        assert.equal(await page.evaluate(() => window.bevelPage.error()), '', name);
        const expected = await nativeSvg(name);
        assert.equal(expected.error, undefined, name);
        assertSamePicture(await pagePicture(), expected.picture, name);
        const warnings = await page.evaluate(() => window.bevelPage.warnings());
        assert.deepEqual(warnings, expected.warnings, name);
        // The reader's notes reach the page as bevel-render prints them.
        if (name === 'skipped.svg') {
            // The <use> of a clipPath draws nothing; the line's stroke is drawn.
            assert.deepEqual(warnings, ['skipped.svg: not read: <text> (1), <image> (1)']);
        }
    }
    await setControls({picture: {fit: false}});
});

test('a dropped SVG file becomes the shape, each element with its own fill rule', async () => {
    await setControls({style: 'triple-arc', band: 12, angle: 60, altitude: 50, canvas: [420, 300]});
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200">' +
                '<path fill-rule="evenodd" d="M20 20 H280 V180 H20 Z M80 60 H220 V140 H80 Z"/>' +
                '<g transform="translate(150 100)"><circle r="25"/></g>' +
                '<path d="M 185 70 h 30 v 30 h -30 z M 190 75 h 20 v 20 h -20 z"/></svg>';
    fs.writeFileSync(path.join(outDir, 'frame.svg'), svg);
    await page.evaluate((text) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'frame.svg', {type: 'image/svg+xml'}));
        const target = document.getElementById('drop-target');
        target.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer, bubbles: true, cancelable: true}));
        target.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, svg);
    await page.waitForFunction(() => window.bevelPage.svgFile() === 'frame.svg');
    await settle();
    const picture = await pagePicture();
    assertSamePicture(picture, (await nativeSvg('frame.svg')).picture, 'dropped SVG');
    assert.match(await page.$eval('#command', (el) => el.textContent), /^bevel-render --shape frame\.svg /);
    // The frame's outline (20 to 280 by 20 to 180) centred in the canvas.
    const at = (x, y) => picture.rgba[((y + 50) * picture.width + x + 60) * 4 + 3];
    assert.equal(at(150, 100), 255, 'the moved circle is filled');
    assert.equal(at(100, 100), 0, 'the even-odd frame\'s hole is empty');
    assert.equal(at(200, 85), 255, 'the nonzero square in the hole keeps its inner square filled');
});

test('SVG files the reader refuses give bevel-render\'s message, the page keeps working', async () => {
    const nest = (depth) => '<svg xmlns="http://www.w3.org/2000/svg">' + '<g>'.repeat(depth) +
                            '<rect width="10" height="10"/>' + '</g>'.repeat(depth) + '</svg>';
    const cases = [
        // Within the browser's parser's bound (some 5000 levels), beyond the host's.
        {name: 'deep.svg', text: nest(1000)},
        {name: 'bad-path.svg', text: '<svg xmlns="http://www.w3.org/2000/svg"><path d="M 0 0 L 5"/></svg>'},
        {name: 'not-svg.svg', text: '<html xmlns="http://www.w3.org/1999/xhtml"/>'},
        // Nothing is left to draw: the warning saying why ends the message.
        {name: 'flat.svg', text: '<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5" transform="scale(0)"/></svg>'},
    ];
    for (const c of cases) {
        fs.writeFileSync(path.join(outDir, c.name), c.text);
        const expected = await nativeSvg(c.name);
        assert.ok(expected.error, c.name + ': bevel-render drew it');
        await (await page.$('#svg-file')).uploadFile(path.join(outDir, c.name));
        await page.waitForFunction((e) => window.bevelPage.error() === e, {timeout: 10000}, expected.error)
            .catch(() => {});
        assert.equal(await page.evaluate(() => window.bevelPage.error()), expected.error, c.name);
    }
    assert.match(await page.evaluate(() => window.bevelPage.error()), /flattens it to a line or a point/);
    // Beyond the browser's bound too, the page has the browser's one message.
    fs.writeFileSync(path.join(outDir, 'deeper.svg'), nest(20000));
    assert.equal((await nativeSvg('deeper.svg')).error, "SVG file 'deeper.svg': elements nested deeper than 256 levels");
    await (await page.$('#svg-file')).uploadFile(path.join(outDir, 'deeper.svg'));
    await page.waitForFunction(() => /^deeper\.svg: /.test(window.bevelPage.error()));
    assert.match(await page.evaluate(() => window.bevelPage.error()), /^deeper\.svg: XML: .*nesting/i);
    await setControls({text: 'Back', size: 80, canvas: [300, 120]});
});

test('a font dropped onto the page sets the text in it', async () => {
    const font = '/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf';  // fonts-dejavu-core
    await page.click('input[name="source"][value="text"]');
    await page.evaluate((name, base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name, {type: 'font/ttf'}));
        document.getElementById('preview').dispatchEvent(
            new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, path.basename(font), fs.readFileSync(font).toString('base64'));
    await page.waitForFunction((name) => document.getElementById('font').value === name, {}, path.basename(font));
    await setControls({text: 'Serif Ag', size: 100, style: 'quarter-arc-out', band: 10, angle: 120, altitude: 45,
                       canvas: [560, 200]});
    const src = await page.evaluate(() => window.bevelPage.source());
    assert.equal(src.font, path.basename(font));
    assertSamePicture(await pagePicture(),
                      await nativePicture(['--text', src.text, '--size', String(src.size), '--font', font]),
                      'dropped font');
    await page.select('#font', 'DejaVu Sans Bold');
    await settle();
});

test('a background picture chosen on the page lies under the shape', async () => {
    // An opaque tile of colour ramps, repeated from the top-left corner.
    const tile = new PNG({width: 37, height: 23});
    for (let y = 0; y < tile.height; ++y) {
        for (let x = 0; x < tile.width; ++x) {
            const i = (y * tile.width + x) * 4;
            tile.data.set([40 + x * 5, 200 - y * 6, (x * y) % 256, 255], i);
        }
    }
    const file = path.join(outDir, 'ramps.png');
    fs.writeFileSync(file, PNG.sync.write(tile));
    await setControls({text: 'Tile', size: 90, style: 'bands-third', band: 10, angle: 290, altitude: 55, canvas: [300, 130]});
    await (await page.$('#background-file')).uploadFile(file);
    await page.waitForFunction(() => window.bevelPage.settings().background === 'ramps.png');
    await settle();
    const picture = await pagePicture();
    assertSamePicture(picture, await nativeTextPicture(), 'background picture');
    assert.deepEqual(picture.rgba.slice(0, 4), [40, 200, 0, 255], 'the tile\'s first pixel in the corner');
    await setControls({picture: {'use-background': false}});
});

test('export downloads the picture as a PNG with the same pixels', async () => {
    await setControls({text: 'Export', size: 110, style: 'five-arc', band: 15, angle: 340, altitude: 55, canvas: [600, 220]});
    const downloads = fs.mkdtempSync(path.join(outDir, 'download-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.click('#export');
    const file = path.join(downloads, 'bevel.png');
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
    assert.ok(fs.existsSync(file), 'no download arrived');
    const exported = decodePng(fs.readFileSync(file));
    assertSamePicture(exported, await nativeTextPicture(), 'exported PNG');
    fs.rmSync(downloads, {recursive: true, force: true});
});

test('an 800 x 400 picture with text redraws in under 50 ms', async () => {
    await setControls({text: 'Bevel', size: 160, style: 'arc', band: 18, angle: 45, altitude: 60, canvas: [800, 400]});
    const moveLight = (angle, wait) => page.evaluate(async (a, w) => {
        const done = w === 'idle' ? null : window.bevelPage.nextPicture();
        const input = document.getElementById('angle');
        input.value = String(a);
        input.dispatchEvent(new Event('input', {bubbles: true}));
        await (done || window.bevelPage.idle());
        return window.bevelPage.redraws[window.bevelPage.redraws.length - 1];
    }, angle, wait);
    // The light moved as by a drag: each change redrawn as a draft.
    // (On a loaded machine a change may wait longer than the rest that
    // refines it; such pictures are left out of the drafts' figures.)
    const moved = [];
    for (let i = 0; i < 25; ++i) moved.push(await moveLight(100 + i * 11, 'next'));
    const drafts = moved.filter((r) => r.draft);
    assert.ok(drafts.length >= 15, 'only ' + drafts.length + ' of 25 changes were drafted');
    // The light moved and left to rest: the picture as asked (4 samples).
    const finals = [];
    for (let i = 0; i < 9; ++i) finals.push(await moveLight(90 + i * 17, 'idle'));
    assert.ok(finals.every((r) => !r.draft), 'a picture at rest was a draft');
    const median = (list, key) => {
        const sorted = list.map((t) => t[key]).sort((a, b) => a - b);
        return sorted[Math.floor(sorted.length / 2)];
    };
    const slowest = (list) => Math.max(...list.map((t) => t.ms));
    const report = 'redraw of 800 x 400 text while the light moves (one sample per pixel), ' + drafts.length +
                   ' changes: median ' + median(drafts, 'ms').toFixed(1) + ' ms, slowest ' + slowest(drafts).toFixed(1) +
                   ' ms, in the worker ' + median(drafts, 'workerMs').toFixed(1) + ' ms; at rest (' +
                   (await page.evaluate(() => window.bevelPage.settings().samples)) + ' samples), ' + finals.length +
                   ' pictures: median ' + median(finals, 'ms').toFixed(1) + ' ms, slowest ' + slowest(finals).toFixed(1) +
                   ' ms, in the worker ' + median(finals, 'workerMs').toFixed(1) + ' ms';
    console.log(report);
    fs.writeFileSync(path.join(outDir, 'redraw-times.txt'), report + '\n');
    assert.ok(median(drafts, 'ms') < 50, report);
});

test('the page has a screenshot in the build folder and reported no errors', async () => {
    await setControls({text: 'Bevel', size: 160, style: 'arc', band: 18, sunken: false, angle: 45, altitude: 60,
                       face: '#4a7bd0', highlight: '#ffffff', shadow: '#000000', canvas: [800, 400]});
    const file = path.join(outDir, 'page.png');
    await page.screenshot({path: file, fullPage: true});
    assert.ok(fs.statSync(file).size > 10000);
    assert.deepEqual(pageErrors, []);
});
