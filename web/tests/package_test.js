// The npm package as a web developer gets it: the tarball installed offline
// into a scratch project, then rendering in node and in headless Chromium
// (on a page and in a module worker).  Every picture must be the one that the
// native bevel-render draws for the same settings as a batch line, byte for
// byte.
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
const tarball = env('BEVEL_WASM_TARBALL');
const outDir = env('BEVEL_PACKAGE_OUT');
const nativeRender = env('BEVEL_NATIVE_RENDER');
const modules = env('BEVEL_PAGE_NODE_MODULES');
const puppeteer = require(path.join(modules, 'puppeteer-core'));
const {PNG} = require(path.join(modules, 'pngjs'));
const scratch = path.join(outDir, 'scratch');
const fixtures = path.join(__dirname, 'package_scratch');

const kFonts = {sans: '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf',  // fonts-dejavu-core
                serif: '/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf'};

// Settings as a batch line takes them, fonts and backgrounds named by
// files in the scratch project; the package gets those files' bytes.
const kCases = [
    {name: 'text-fitted', settings: {text: 'Bevel', font: 'sans.ttf', size: 90, style: 'arc', band: 12, angle: 45,
                                     altitude: 50}},
    {name: 'text-serif', settings: {text: 'AVe jog', font: 'serif.ttf', size: 60, style: 'bands-four', sunken: true,
                                    face: '#c04020', highlight: '#fff4d0', samples: 2, soften: 1,
                                    canvas: [300, 110]}},
    {name: 'path-outer', settings: {shape: 'M 10 10 H 150 V 90 H 10 Z M 40 30 H 120 V 70 H 40 Z',
                                    placement: 'outer', join: 'round', band: 8, canvas: [180, 120],
                                    gloss: 'rings', background: '#e8e0c8', zoom: 2}},
    {name: 'contours-picture', settings: {shape: {contours: [[[5, 5], [150, 12], [70, 95]]], fill_rule: 'evenodd'},
                                          style: 'five-arc', placement: 'pillow', band: 9, 'fill-opacity': 40,
                                          canvas: [160, 110]},
     background: {file: 'tile.rgba', png: 'tile.png', width: 37, height: 23}},
];

function decodePng(bytes) {
    const png = PNG.sync.read(bytes);
    return {width: png.width, height: png.height, rgba: new Uint8Array(png.data)};
}

// bevel-render's picture of a case, as a batch line in the scratch project.
function nativePicture(c) {
    const settings = {...c.settings, output: c.name + '.native.png'};
    // A file name without a folder would be taken for a font family.
    if (settings.font) settings.font = path.join(scratch, settings.font);
    if (c.background) settings.background = c.background.png;
    fs.writeFileSync(path.join(scratch, c.name + '.jsonl'), JSON.stringify(settings) + '\n');
    execFileSync(nativeRender, ['--batch', c.name + '.jsonl'], {cwd: scratch});
    return decodePng(fs.readFileSync(path.join(scratch, settings.output)));
}

// A batch line's failure, as bevel-render words it.
function nativeError(settings) {
    fs.writeFileSync(path.join(scratch, 'failing.jsonl'), JSON.stringify({...settings, output: 'x.png'}) + '\n');
    const run = spawnSync(nativeRender, ['--batch', 'failing.jsonl'], {cwd: scratch, encoding: 'utf8'});
    const line = run.stderr.split('\n')[0];
    return line.replace(/^bevel-render: failing\.jsonl line 1 \(x\.png\): /, '');
}

function assertSamePicture(actual, expected, what) {
    assert.equal(actual.width, expected.width, what + ': width');
    assert.equal(actual.height, expected.height, what + ': height');
    assert.equal(actual.rgba.length, expected.rgba.length, what + ': bytes');
    let differing = 0;
    for (let i = 0; i < expected.rgba.length; ++i) differing += actual.rgba[i] !== expected.rgba[i];
    assert.equal(differing, 0, what + ': ' + differing + ' bytes differ');
    assert.ok(expected.rgba.some((v, i) => i % 4 === 3 && v === 255), what + ': the picture is not empty');
}

// An opaque tile of colour ramps, as a PNG for bevel-render and as raw RGBA
// for the package.
function writeTile(file, rawFile) {
    const tile = new PNG({width: 37, height: 23});
    for (let y = 0; y < tile.height; ++y) {
        for (let x = 0; x < tile.width; ++x) tile.data.set([40 + x * 5, 200 - y * 6, (x * y) % 256, 255], (y * 37 + x) * 4);
    }
    fs.writeFileSync(file, PNG.sync.write(tile));
    fs.writeFileSync(rawFile, tile.data);
}

before(() => {
    fs.rmSync(scratch, {recursive: true, force: true});
    fs.mkdirSync(scratch, {recursive: true});
    fs.writeFileSync(path.join(scratch, 'package.json'),
                     JSON.stringify({name: 'bevel-wasm-scratch', version: '0.0.0', private: true, type: 'module'}));
    fs.rmSync(path.join(outDir, 'npm-cache'), {recursive: true, force: true});
    for (const file of fs.readdirSync(fixtures)) fs.copyFileSync(path.join(fixtures, file), path.join(scratch, file));
    for (const [name, file] of Object.entries(kFonts)) fs.copyFileSync(file, path.join(scratch, name + '.ttf'));
    writeTile(path.join(scratch, 'tile.png'), path.join(scratch, 'tile.rgba'));
    fs.writeFileSync(path.join(scratch, 'cases.json'), JSON.stringify(kCases));
});

test('the tarball installs offline into an empty project, with nothing else', () => {
    // An empty cache of its own: nothing can come from an earlier download.
    execFileSync(env('BEVEL_NPM'), ['install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts',
                                    '--cache', path.join(outDir, 'npm-cache'), tarball],
                 {cwd: scratch, stdio: ['ignore', 'inherit', 'inherit']});
    const installed = fs.readdirSync(path.join(scratch, 'node_modules')).filter((f) => !f.startsWith('.'));
    assert.deepEqual(installed, ['bevel-wasm']);
    const pkg = JSON.parse(fs.readFileSync(path.join(scratch, 'node_modules', 'bevel-wasm', 'package.json'), 'utf8'));
    assert.equal(pkg.version, env('BEVEL_VERSION'));
    assert.equal(pkg.type, 'module');
    assert.equal(pkg.dependencies, undefined);
    for (const file of ['index.js', 'index.d.ts', 'bevel_wasm.wasm', 'README.md']) {
        assert.ok(fs.existsSync(path.join(scratch, 'node_modules', 'bevel-wasm', file)), file);
    }
    const types = fs.readFileSync(path.join(scratch, 'node_modules', 'bevel-wasm', 'index.d.ts'), 'utf8');
    assert.match(types, /"join"\?: "miter" \| "round" \| "bevel" \| null;/);
    assert.match(types, /export function render\(settings: Settings\): Promise<Picture>;/);
});

test('in node, the installed package draws bevel-render\'s pictures', () => {
    execFileSync(process.execPath, ['render.mjs'], {cwd: scratch, stdio: ['ignore', 'inherit', 'inherit']});
    for (const c of kCases) {
        const result = JSON.parse(fs.readFileSync(path.join(scratch, c.name + '.json'), 'utf8'));
        assert.equal(result.error, undefined, c.name);
        assert.deepEqual(result.warnings, [], c.name);
        const rgba = new Uint8Array(fs.readFileSync(path.join(scratch, c.name + '.rgba')));
        assertSamePicture({width: result.width, height: result.height, rgba: rgba}, nativePicture(c), c.name);
    }
    const {names, version} = JSON.parse(fs.readFileSync(path.join(scratch, 'names.json'), 'utf8'));
    assert.equal(version, env('BEVEL_VERSION'));
    for (const key of ['text', 'font', 'size', 'shape', 'style', 'band', 'angle', 'gloss', 'canvas']) {
        assert.ok(names.includes(key), key);
    }
    assert.ok(!names.includes('output') && !names.includes('maps'), names.join(' '));
});

test('in node, refused settings throw BevelError with bevel-render\'s message', () => {
    const refused = [
        {name: 'band-out-of-range', settings: {shape: 'M 0 0 H 40 V 40 Z', band: -2}},
        {name: 'bad-path', settings: {shape: 'M 0 0 L 5'}},
        {name: 'bad-colour', settings: {shape: 'M 0 0 H 40 V 40 Z', face: 'no-such-colour'}},
        {name: 'style-unknown', settings: {shape: 'M 0 0 H 40 V 40 Z', style: 'twisted'}},
    ];
    fs.writeFileSync(path.join(scratch, 'cases.json'), JSON.stringify(refused));
    execFileSync(process.execPath, ['render.mjs'], {cwd: scratch, stdio: ['ignore', 'inherit', 'inherit']});
    for (const c of refused) {
        const result = JSON.parse(fs.readFileSync(path.join(scratch, c.name + '.json'), 'utf8'));
        assert.equal(result.bevelError, true, c.name + ': ' + result.error);
        assert.equal(result.error, nativeError(c.settings), c.name);
    }
    // What only the package checks: the font's bytes and what goes with text.
    const own = [
        {name: 'text-without-font', settings: {text: 'A'}, error: 'setting "text" needs "font": the font file\'s bytes'},
        {name: 'text-and-shape', settings: {text: 'A', font: 'sans.ttf', shape: 'M 0 0 H 4 V 4 Z'},
         error: 'settings "text" and "shape" cannot go together'},
        {name: 'size-without-text', settings: {shape: 'M 0 0 H 4 V 4 Z', size: 20},
         error: 'settings "font" and "size" go with "text"'},
    ];
    fs.writeFileSync(path.join(scratch, 'cases.json'), JSON.stringify(own));
    execFileSync(process.execPath, ['render.mjs'], {cwd: scratch, stdio: ['ignore', 'inherit', 'inherit']});
    for (const c of own) {
        const result = JSON.parse(fs.readFileSync(path.join(scratch, c.name + '.json'), 'utf8'));
        assert.deepEqual(result, {error: c.error, bevelError: true}, c.name);
    }
    fs.writeFileSync(path.join(scratch, 'cases.json'), JSON.stringify(kCases));
});

test('the declarations type a TypeScript project\'s use and refuse wrong settings', () => {
    const tsc = (file) => spawnSync(process.execPath,
                                    [path.join(modules, 'typescript', 'bin', 'tsc'), '--noEmit', '--strict',
                                     '--target', 'es2022', '--module', 'nodenext', '--moduleResolution', 'nodenext',
                                     '--lib', 'es2022,dom', file], {cwd: scratch, encoding: 'utf8'});
    const ok = tsc('types_ok.ts');
    assert.equal(ok.status, 0, ok.stdout + ok.stderr);
    const refused = tsc('types_refused.ts');
    const errorLines = refused.stdout.split('\n').filter((l) => /error TS\d+/.test(l)).map((l) => l.match(/\((\d+),/)[1]);
    assert.deepEqual(errorLines, ['4', '5', '6', '7'], refused.stdout);
    assert.match(refused.stdout, /'bnad' does not exist in type 'Settings'/);
});

// --- in headless Chromium, the scratch project served on localhost ---

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json'};

function serve(root, requests) {
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://localhost');
        requests.push(url.pathname);
        const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
        fs.readFile(file, (err, data) => {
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

let server, browser, profile;
after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (profile) fs.rmSync(profile, {recursive: true, force: true});
});

test('in headless Chromium, on a page and in a module worker, the package draws bevel-render\'s pictures', async () => {
    const requests = [];
    server = await serve(scratch, requests);
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bevel-package-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--disable-quic', '--user-data-dir=' + profile];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({executablePath: env('BEVEL_CHROMIUM'), headless: true, args: args});
    const page = await browser.newPage();
    const errors = [];
    const elsewhere = [];  // requests the page or its worker made beyond the server
    page.on('request', (r) => {
        if (!r.url().startsWith('http://127.0.0.1:' + server.address().port + '/')) elsewhere.push(r.url());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
        if (m.type() === 'error' && !/favicon/.test(m.location().url || '')) errors.push(m.text());
    });
    const origin = 'http://127.0.0.1:' + server.address().port;
    await page.goto(origin + '/index.html');
    await page.waitForFunction(() => window.ready === true, {timeout: 30000});
    for (const c of kCases) {
        const expected = nativePicture(c);
        for (const where of ['renderHere', 'renderInWorker']) {
            const got = await page.evaluate((fn, k) => window[fn](k), where, c);
            const rgba = new Uint8Array(Buffer.from(got.rgba, 'base64'));
            assertSamePicture({width: got.width, height: got.height, rgba: rgba}, expected, c.name + ' ' + where);
            if (where === 'renderHere') assert.equal(got.imageData, true, 'ImageData takes the data');
        }
    }
    assert.deepEqual(errors, []);
    assert.deepEqual(elsewhere, []);
    // Of the server, only the page's own files and the package's.
    const asked = new Set(requests);
    const expected = ['/index.html', '/worker.js', '/sans.ttf', '/serif.ttf', '/tile.rgba',
                      ...['index.js', 'version.js', 'bevel_wasm.js', 'bevel_wasm.wasm', 'glyph_outlines.js',
                          'opentype.min.js'].map((f) => '/node_modules/bevel-wasm/' + f)];
    assert.deepEqual([...asked].filter((p) => p !== '/favicon.ico').sort(), expected.sort());
});
