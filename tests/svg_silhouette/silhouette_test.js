// The SVG reader against headless Chromium: every file in files/ is drawn by
// bevel-render and by Chromium at the file's own width and height, and the
// two silhouettes (alpha at 50 %) must overlap with an IoU of at least 0.97.
//
// Chromium draws the file after its paint is made opaque where the file
// paints, so that the silhouette is the painted shape whatever its colour:
// see forceOpaquePaint below.  bevel-render draws with the inner placement,
// whose alpha is the shape's coverage.
//
// Files named in expected_failures.txt are reported but do not fail the test;
// the ones among them that now agree are listed, so that the list can shrink.
// The table is also written to results.txt beside the pictures.  Exits 77
// (skipped) when Chromium or puppeteer-core is missing.
'use strict';

const {execFile} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');

const kMinIoU = 0.97;
const kSkipped = 77;

function env(name) {
    const value = process.env[name];
    if (!value) throw new Error(name + ' is not set (CTest sets it)');
    return value;
}

function skip(why) {
    console.log('skipped: ' + why);
    process.exit(kSkipped);
}

const render = env('BEVEL_RENDER');
const filesDir = env('BEVEL_SILHOUETTE_FILES');
const failuresFile = env('BEVEL_SILHOUETTE_EXPECTED_FAILURES');
const outDir = env('BEVEL_SILHOUETTE_OUT');
const chromium = process.env.BEVEL_CHROMIUM || '';
const modules = env('BEVEL_SILHOUETTE_NODE_MODULES');

if (!chromium || !fs.existsSync(chromium)) skip('no Chromium (Debian package chromium) was found');
let puppeteer, PNG;
try {
    puppeteer = require(path.join(modules, 'puppeteer-core'));
    ({PNG} = require(path.join(modules, 'pngjs')));
} catch (e) {
    skip('puppeteer-core and pngjs are not installed in ' + modules +
         ' (the test "npm packages for the SVG silhouette test" installs them with npm ci)');
}

// "name.svg  # why" lines; blank lines and lines starting with # are comments.
function readExpectedFailures(file) {
    const names = new Set();
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
        const name = line.replace(/#.*/, '').trim();
        if (name) names.add(name);
    }
    return names;
}

// --- bevel-render's side ---

function runRender(svg, png) {
    return new Promise((resolve) => {
        execFile(render, [svg, '--placement', 'inner', '-o', png], {timeout: 60000},
                 (error, stdout, stderr) => resolve({ok: !error, message: String(stderr).trim()}));
    });
}

// Runs at most `width` jobs at a time, keeping the order of the results.
async function inParallel(items, width, job) {
    const results = new Array(items.length);
    let next = 0;
    const worker = async () => {
        while (next < items.length) {
            const i = next++;
            results[i] = await job(items[i]);
        }
    };
    await Promise.all(Array.from({length: Math.min(width, items.length)}, worker));
    return results;
}

// --- Chromium's side ---

// Runs in the page.  Every colour whose alpha is above 0 becomes opaque black
// and every opacity above 0 becomes 1, wherever the file says it: in
// presentation attributes, style attributes and style sheets.  None, alpha 0,
// opacity 0 and url() references are kept, and Chromium's own cascade,
// inheritance and url() fallback decide what is painted.  Gradient stops are
// made opaque the same way.  Returns the root's width and height in pixels,
// and whether the root's display is none.
function forceOpaquePaint() {
    const colourProperties = ['fill', 'stroke', 'color', 'stop-color'];
    const opacityProperties = ['fill-opacity', 'stroke-opacity', 'opacity', 'stop-opacity'];
    const parser = new OffscreenCanvas(1, 1).getContext('2d');
    const kSentinel = '#010203';
    const colourAlpha = (text) => {
        parser.fillStyle = kSentinel;
        parser.fillStyle = text;
        const parsed = parser.fillStyle;
        if (parsed === kSentinel && text.trim().toLowerCase() !== kSentinel) return null;
        const rgba = /^rgba\([^)]*,\s*([0-9.]+)\)$/.exec(parsed);
        return rgba ? Number(rgba[1]) : 1;
    };
    const opaqueColour = (text) => {
        const t = text.trim();
        if (/^(none|currentcolor|inherit|initial|unset|context-fill|context-stroke)$/i.test(t)) return text;
        const url = /^(url\([^)]*\))\s*(.*)$/i.exec(t);
        if (url) return url[2] ? url[1] + ' ' + opaqueColour(url[2]) : text;
        const alpha = colourAlpha(t);
        return alpha !== null && alpha > 0 ? 'black' : text;
    };
    const opaqueOpacity = (text) => {
        const m = /^\s*([-+0-9.eE]+)(%?)\s*$/.exec(text);
        return m && Number(m[1]) > 0 ? '1' : text;
    };
    const rewrite = (name, text) =>
        colourProperties.includes(name) ? opaqueColour(text) : opaqueOpacity(text);
    const properties = colourProperties.concat(opacityProperties);
    const rewriteDeclarations = (style) => {
        for (const name of properties) {
            const value = style.getPropertyValue(name);
            if (value) style.setProperty(name, rewrite(name, value), style.getPropertyPriority(name));
        }
    };
    for (const element of document.querySelectorAll('*')) {
        for (const name of properties) {
            if (element.hasAttribute(name)) element.setAttribute(name, rewrite(name, element.getAttribute(name)));
        }
        if (element.style) rewriteDeclarations(element.style);
    }
    const rewriteRules = (rules) => {
        for (const rule of rules) {
            if (rule.style) rewriteDeclarations(rule.style);
            if (rule.cssRules) rewriteRules(rule.cssRules);
        }
    };
    for (const sheet of document.styleSheets) rewriteRules(sheet.cssRules);
    const root = document.documentElement;
    if (!root.width || !root.height) return null;
    return {width: root.width.baseVal.value, height: root.height.baseVal.value,
            hidden: getComputedStyle(root).display === 'none'};
}

async function chromiumAlpha(page, svgFile) {
    await page.goto(pathToFileURL(svgFile).href);
    const size = await page.evaluate(forceOpaquePaint);
    if (!size || !(size.width >= 1 && size.height >= 1) || size.width !== Math.round(size.width) ||
        size.height !== Math.round(size.height))
        throw new Error('the root <svg> needs a whole width and height in pixels, not ' + JSON.stringify(size));
    await page.setViewport({width: size.width, height: size.height, deviceScaleFactor: 1});
    // Chromium paints the root <svg> even when its display is none, as an
    // <img> too; CSS and SVG say that nothing is drawn then.  The test follows
    // SVG and Chromium's own cascade: a root that Chromium computes as
    // display none gives an empty picture.
    if (size.hidden) return new PNG({width: size.width, height: size.height, fill: true});
    const shot = await page.screenshot({omitBackground: true, type: 'png',
                                        clip: {x: 0, y: 0, width: size.width, height: size.height}});
    return PNG.sync.read(Buffer.from(shot));
}

// --- comparing ---

function silhouette(png) {
    const inside = new Uint8Array(png.width * png.height);
    for (let i = 0; i < inside.length; ++i) inside[i] = png.data[4 * i + 3] >= 128 ? 1 : 0;
    return inside;
}

function intersectionOverUnion(a, b) {
    let both = 0, either = 0;
    for (let i = 0; i < a.length; ++i) {
        both += a[i] & b[i];
        either += a[i] | b[i];
    }
    return either === 0 ? 1 : both / either;  // both empty: they agree
}

// Black where both paint, red where only bevel-render does, blue where only
// Chromium does: for looking at a file that does not agree.
function writeDifference(file, width, ours, theirs) {
    const png = new PNG({width: width, height: ours.length / width});
    for (let i = 0; i < ours.length; ++i) {
        const o = ours[i], t = theirs[i];
        png.data.set(o && t ? [0, 0, 0, 255] : o ? [230, 30, 30, 255] : t ? [30, 60, 230, 255]
                                                            : [255, 255, 255, 255], 4 * i);
    }
    fs.writeFileSync(file, PNG.sync.write(png));
}

async function main() {
    const expectedFailures = readExpectedFailures(failuresFile);
    const names = fs.readdirSync(filesDir).filter((n) => n.endsWith('.svg')).sort();
    const unknown = [...expectedFailures].filter((n) => !names.includes(n));
    fs.rmSync(outDir, {recursive: true, force: true});
    fs.mkdirSync(outDir, {recursive: true});

    const renders = await inParallel(names, 4, (name) =>
        runRender(path.join(filesDir, name), path.join(outDir, name.replace(/\.svg$/, '.bevel.png'))));

    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bevel-silhouette-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--disable-quic', '--user-data-dir=' + profile];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: args});
    const rows = [];
    try {
        const page = await browser.newPage();
        for (let i = 0; i < names.length; ++i) {
            const name = names[i];
            const reference = await chromiumAlpha(page, path.join(filesDir, name)).catch((e) => {
                throw new Error(name + ': ' + e.message);
            });
            fs.writeFileSync(path.join(outDir, name.replace(/\.svg$/, '.chromium.png')), PNG.sync.write(reference));
            const theirs = silhouette(reference);
            let ours = new Uint8Array(theirs.length);  // nothing drawn: an empty silhouette
            let note = renders[i].ok ? '' : renders[i].message.split('\n')[0].split(filesDir + path.sep).join('');
            if (renders[i].ok) {
                const picture = PNG.sync.read(fs.readFileSync(path.join(outDir, name.replace(/\.svg$/, '.bevel.png'))));
                if (picture.width === reference.width && picture.height === reference.height)
                    ours = silhouette(picture);
                else
                    note = 'bevel-render drew ' + picture.width + 'x' + picture.height + ', Chromium ' +
                           reference.width + 'x' + reference.height;
            }
            const iou = note.startsWith('bevel-render drew') ? 0 : intersectionOverUnion(ours, theirs);
            if (iou < kMinIoU)
                writeDifference(path.join(outDir, name.replace(/\.svg$/, '.difference.png')), reference.width, ours,
                                theirs);
            rows.push({name, iou, note, expectedToFail: expectedFailures.has(name)});
        }
    } finally {
        await browser.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }

    let agree = 0;
    const regressions = [], nowAgree = [], lines = [];
    const say = (line) => {
        console.log(line);
        lines.push(line);
    };
    for (const row of rows) {
        const ok = row.iou >= kMinIoU;
        agree += ok;
        if (!ok && !row.expectedToFail) regressions.push(row.name);
        if (ok && row.expectedToFail) nowAgree.push(row.name);
        const status = ok ? (row.expectedToFail ? 'agrees (listed as failing)' : 'agrees')
                          : (row.expectedToFail ? 'differs (expected)' : 'DIFFERS');
        say(row.iou.toFixed(4) + '  ' + status.padEnd(27) + row.name + (row.note ? '  [' + row.note + ']' : ''));
    }
    say(agree + ' of ' + rows.length + ' files agree with Chromium (IoU >= ' + kMinIoU + '); pictures in ' +
                outDir);
    if (nowAgree.length)
        say('These files on ' + path.basename(failuresFile) + ' now agree and can leave it: ' +
                    nowAgree.join(' '));
    fs.writeFileSync(path.join(outDir, 'results.txt'), lines.join('\n') + '\n');
    let failed = false;
    if (unknown.length) {
        console.log(path.basename(failuresFile) + ' names files that do not exist: ' + unknown.join(' '));
        failed = true;
    }
    if (regressions.length) {
        console.log('Files expected to agree that differ: ' + regressions.join(' '));
        failed = true;
    }
    process.exit(failed ? 1 : 0);
}

main().catch((e) => {
    console.error(e && e.stack ? e.stack : String(e));
    process.exit(1);
});
