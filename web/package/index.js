// bevel-wasm: the bevel host's render in WebAssembly, the same pictures as
// bevel-render's for the same settings.  It loads its .wasm itself, beside
// this file, in browsers, Web Workers and node, and fetches nothing else:
// fonts come from the caller as bytes, and text is set here, in JavaScript,
// with bevel-render's own arithmetic (glyph_outlines.js).
import createBevelWasm from './bevel_wasm.js';
import {textPathData} from './glyph_outlines.js';
import {parse as parseFont} from './opentype.min.js';
export {version} from './version.js';

const kWasmFile = 'bevel_wasm.wasm';
// The name a caller's background picture goes by inside the module.
const kBackgroundName = 'picture.png';
// The settings this package takes itself, before the host sees them.
const kTextKeys = ['text', 'font', 'size'];
const kDefaultTextSize = 160;  // bevel-render's

const isNode = typeof process === 'object' && typeof process.versions === 'object' &&
               typeof process.versions.node === 'string' && typeof window === 'undefined';

// A render the host refused, with its one-line message.
export class BevelError extends Error {
    constructor(message) {
        super(message);
        this.name = 'BevelError';
    }
}

async function wasmBytes(source) {
    if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) return source;
    const url = source ? new URL(String(source), import.meta.url) : new URL(kWasmFile, import.meta.url);
    if (isNode && url.protocol === 'file:') {
        const {readFile} = await import('node:fs/promises');
        return readFile(url);
    }
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot load ' + url.href + ': HTTP ' + response.status);
    return response.arrayBuffer();
}

// The module, instantiated from the bytes this package reads itself, so
// that emscripten's loader never looks for the file on its own.
async function instantiate(options) {
    const bytes = await wasmBytes(options.wasm);
    const compiled = await WebAssembly.compile(bytes);
    return new Promise((resolve, reject) => {
        createBevelWasm({
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), reject);
                return {};
            },
            print: () => {},
            printErr: () => {},
        }).then(resolve, reject);
    });
}

function fontBytes(font) {
    if (font instanceof ArrayBuffer) return font;
    if (ArrayBuffer.isView(font)) return font.buffer.slice(font.byteOffset, font.byteOffset + font.byteLength);
    throw new TypeError('setting "font" must be the font file\'s bytes (an ArrayBuffer or a typed array); ' +
                        'bevel-wasm reads no files and fetches nothing');
}

class Renderer {
    constructor(module) {
        this._m = module;
        this._fonts = new WeakMap();  // the caller's bytes -> parsed font
        this._text = {font: null, key: '', pathData: ''};
        this._background = null;  // the picture the module holds
        this.settingTable = Object.freeze(JSON.parse(this._string('bevelPageSettingTable')));
        this.settingNames = Object.freeze([...kTextKeys, ...this.settingTable.map((row) => row.key)]);
        const styles = [];
        for (let s = 0; s < module._bevelPageStyleCount(); ++s) styles.push(this._string('bevelPageStyleName', s));
        this.styles = Object.freeze(styles);
    }

    _string(name, ...args) {
        return this._m.UTF8ToString(this._m['_' + name](...args));
    }

    // Calls `body` with a copy of `bytes` in the module's memory.
    _withBytes(bytes, body) {
        const p = this._m._malloc(Math.max(bytes.length, 1));
        try {
            this._m.HEAPU8.set(bytes, p);
            return body(p);
        } finally {
            this._m._free(p);
        }
    }

    _withString(text, body) {
        const size = this._m.lengthBytesUTF8(text) + 1;
        const p = this._m._malloc(size);
        try {
            this._m.stringToUTF8(text, p, size);
            return body(p);
        } finally {
            this._m._free(p);
        }
    }

    _font(font) {
        if (font === undefined || font === null) {
            throw new BevelError('setting "text" needs "font": the font file\'s bytes');
        }
        if (typeof font !== 'object') fontBytes(font);  // throws
        let parsed = this._fonts.get(font);
        if (!parsed) {
            parsed = parseFont(fontBytes(font));
            this._fonts.set(font, parsed);
        }
        return parsed;
    }

    _textShape(settings) {
        if (settings.shape !== undefined) {
            throw new BevelError('settings "text" and "shape" cannot go together');
        }
        if (typeof settings.text !== 'string' || settings.text === '') {
            throw new BevelError('setting "text" must be a string, not empty');
        }
        const font = this._font(settings.font);
        const size = settings.size === undefined || settings.size === null ? kDefaultTextSize : settings.size;
        const key = size + '\n' + settings.text;
        if (this._text.font !== font || this._text.key !== key) {
            this._text = {font: font, key: key, pathData: textPathData(font, settings.text, size)};
        }
        return {contours: [this._text.pathData], fill_rule: 'nonzero'};
    }

    _setBackground(picture) {
        if (picture === this._background) return;
        const {width, height, data} = picture;
        if (!(data instanceof Uint8Array || data instanceof Uint8ClampedArray) ||
            data.length !== width * height * 4) {
            throw new BevelError('a background picture must be {width, height, data} with width * height * 4 ' +
                                 'bytes of RGBA');
        }
        const status = this._withString(kBackgroundName, (name) =>
            this._withBytes(data, (p) => this._m._bevelPageSetBackground(name, p, width, height)));
        if (status !== 0) throw new BevelError('the background picture is too large');
        this._background = picture;
    }

    // The settings in the host's form: text set as path data, a background
    // picture handed over by name.
    _hostSettings(settings) {
        if (settings === null || typeof settings !== 'object' || Array.isArray(settings)) {
            throw new TypeError('the settings must be an object');
        }
        const host = {};
        for (const [key, value] of Object.entries(settings)) {
            if (!kTextKeys.includes(key)) host[key] = value;
        }
        if (settings.text !== undefined) {
            host.shape = this._textShape(settings);
        } else if (settings.font !== undefined || settings.size !== undefined) {
            throw new BevelError('settings "font" and "size" go with "text"');
        }
        const background = settings.background;
        if (background !== null && typeof background === 'object') {
            this._setBackground(background);
            host.background = kBackgroundName;
        }
        return host;
    }

    render(settings) {
        const text = JSON.stringify(this._hostSettings(settings));
        const status = this._withString(text, (p) => this._m._bevelPageRender(p));
        if (status !== 0) throw new BevelError(this._string('bevelPageError'));
        const width = this._m._bevelPageWidth();
        const height = this._m._bevelPageHeight();
        const start = this._m._bevelPagePixels();
        const data = new Uint8ClampedArray(this._m.HEAPU8.subarray(start, start + width * height * 4));
        const warnings = this._string('bevelPageWarnings');
        return {width: width, height: height, data: data, warnings: warnings ? warnings.split('\n') : []};
    }
}

// A renderer of its own: its module, its memory.
export async function load(options = {}) {
    return new Renderer(await instantiate(options));
}

let shared = null;
function sharedRenderer() {
    if (!shared) {
        shared = load();
        shared.catch(() => { shared = null; });
    }
    return shared;
}

// The picture of `settings`: {width, height, data, warnings}, data RGBA as
// ImageData takes it.
export async function render(settings) {
    return (await sharedRenderer()).render(settings);
}

// Every key render() takes.
export async function settingNames() {
    return (await sharedRenderer()).settingNames;
}
