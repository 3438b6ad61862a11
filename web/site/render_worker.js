// The page's renders, off the main thread: text into path data (opentype.js
// and glyph_outlines.js), then the host's render in WebAssembly.
'use strict';

importScripts('opentype.min.js', 'glyph_outlines.js', 'bevel_page.js');

const kDefaultFontUrl = 'fonts/DejaVuSans-Bold.ttf';

let wasm = null;  // the host in WebAssembly
const fonts = new Map();  // name -> parsed font
let textCache = {key: '', pathData: ''};
let svgFile = null;  // {name, rows}: the page's last SVG file, as its element tree

function callString(name, ...args) {
    return wasm.UTF8ToString(wasm['_' + name](...args));
}

// Strings handed to the module live in its heap until the call returns.
function withStrings(strings, body) {
    const pointers = strings.map((s) => {
        const size = wasm.lengthBytesUTF8(s) + 1;
        const p = wasm._malloc(size);
        wasm.stringToUTF8(s, p, size);
        return p;
    });
    try {
        return body(...pointers);
    } finally {
        pointers.forEach((p) => wasm._free(p));
    }
}

function textPath(source) {
    const key = source.font + '\n' + source.size + '\n' + source.text;
    if (textCache.key !== key) {
        const font = fonts.get(source.font);
        if (!font) throw new Error('the font ' + source.font + ' is not loaded');
        textCache = {key: key, pathData: BevelGlyphs.textPathData(font, source.text, source.size)};
    }
    return textCache.pathData;
}

let settingNames = new Set();  // the keys the host's settings take

function shapeOf(src) {
    if (src.kind === 'text') return {contours: [textPath(src)], fill_rule: 'nonzero'};
    if (src.kind === 'svg') {
        if (!svgFile || svgFile.name !== src.name) throw new Error('the SVG file ' + src.name + ' is not loaded');
        return {name: svgFile.name, svg: svgFile.rows};
    }
    return {contours: [src.pathData], fill_rule: src.fillRule || 'nonzero'};
}

// One settings object in the host's form: bevel-render's option names, the
// shape as path data or an SVG file's element tree.  Keys this build of the
// host does not know are left out.
function settingsJson(request) {
    const shape = shapeOf(request.source);
    const settings = {shape: shape};
    for (const [name, value] of Object.entries(request.settings)) {
        if (settingNames.has(name) && value !== null && value !== '') settings[name] = value;
    }
    return JSON.stringify(settings);
}

function render(request) {
    const started = performance.now();
    const status = withStrings([settingsJson(request)], (text) => wasm._bevelPageRender(text));
    if (status !== 0) {
        return {type: 'error', id: request.id, message: callString('bevelPageError')};
    }
    const width = wasm._bevelPageWidth();
    const height = wasm._bevelPageHeight();
    const start = wasm._bevelPagePixels();
    const rgba = wasm.HEAPU8.slice(start, start + width * height * 4);
    const warnings = callString('bevelPageWarnings');
    return {
        warnings: warnings ? warnings.split('\n') : [],
        type: 'picture',
        id: request.id,
        width: width,
        height: height,
        rgba: rgba.buffer,
        workerMs: performance.now() - started,
    };
}

function addFont(name, bytes) {
    fonts.set(name, opentype.parse(bytes));
    textCache = {key: '', pathData: ''};
}

async function start() {
    wasm = await createBevelPageModule();
    const response = await fetch(kDefaultFontUrl);
    if (!response.ok) throw new Error('cannot load ' + kDefaultFontUrl);
    addFont('DejaVu Sans Bold', await response.arrayBuffer());
    const table = JSON.parse(callString('bevelPageSettingTable'));
    settingNames = new Set(table.map((row) => row.key));
    const styles = [];
    for (let s = 0; s < wasm._bevelPageStyleCount(); ++s) {
        styles.push(callString('bevelPageStyleName', s));
    }
    postMessage({type: 'ready', styles: styles, font: 'DejaVu Sans Bold', settings: [...settingNames],
                 table: table});
}

const started = start().catch((e) => postMessage({type: 'failed', message: String(e.message || e)}));

onmessage = async (event) => {
    await started;
    const message = event.data;
    try {
        if (message.type === 'background') {
            const rgba = new Uint8Array(message.rgba);
            const p = wasm._malloc(rgba.length);
            wasm.HEAPU8.set(rgba, p);
            const status = withStrings([message.name], (name) =>
                wasm._bevelPageSetBackground(name, p, message.width, message.height));
            wasm._free(p);
            if (status !== 0) throw new Error('the background picture is too large');
        } else if (message.type === 'svg') {
            svgFile = {name: message.name, rows: message.rows};
        } else if (message.type === 'font') {
            addFont(message.name, message.bytes);
            postMessage({type: 'font-added', name: message.name});
        } else if (message.type === 'render') {
            const result = render(message);
            postMessage(result, result.rgba ? [result.rgba] : []);
        }
    } catch (e) {
        postMessage({type: 'error', id: message.id, message: String(e.message || e)});
    }
};
