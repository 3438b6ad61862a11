// The page's renders, off the main thread, through the npm package
// bevel-wasm (in bevel-wasm/, as the build copies it): text into path data
// and the host's render in WebAssembly.  A module worker.
import {load} from './bevel-wasm/index.js';

const kDefaultFontUrl = 'fonts/DejaVuSans-Bold.ttf';

let bevel = null;  // the package's renderer
const fonts = new Map();  // name -> the font file's bytes
let svgFile = null;  // {name, rows}: the page's last SVG file, as its element tree
let background = null;  // {name, picture}: the page's last background PNG, decoded

let settingNames = new Set();  // the keys the host's settings take

function sourceSettings(src) {
    if (src.kind === 'text') {
        const font = fonts.get(src.font);
        if (!font) throw new Error('the font ' + src.font + ' is not loaded');
        return {text: src.text, font: font, size: src.size};
    }
    if (src.kind === 'svg') {
        if (!svgFile || svgFile.name !== src.name) throw new Error('the SVG file ' + src.name + ' is not loaded');
        return {shape: {name: svgFile.name, svg: svgFile.rows}};
    }
    return {shape: {contours: [src.pathData], fill_rule: src.fillRule || 'nonzero'}};
}

// The package's settings: the source, then bevel-render's option names.
// Keys this build of the host does not know are left out.
function settingsOf(request) {
    const settings = sourceSettings(request.source);
    for (const [name, value] of Object.entries(request.settings)) {
        if (settingNames.has(name) && value !== null && value !== '') settings[name] = value;
    }
    if (background && settings.background === background.name) settings.background = background.picture;
    return settings;
}

function render(request) {
    const started = performance.now();
    let picture;
    try {
        picture = bevel.render(settingsOf(request));
    } catch (e) {
        return {type: 'error', id: request.id, message: String(e.message || e)};
    }
    return {
        warnings: picture.warnings,
        type: 'picture',
        id: request.id,
        width: picture.width,
        height: picture.height,
        rgba: picture.data.buffer,
        workerMs: performance.now() - started,
    };
}

async function start() {
    bevel = await load();
    const response = await fetch(kDefaultFontUrl);
    if (!response.ok) throw new Error('cannot load ' + kDefaultFontUrl);
    fonts.set('DejaVu Sans Bold', await response.arrayBuffer());
    const table = bevel.settingTable;
    settingNames = new Set(table.map((row) => row.key));
    postMessage({type: 'ready', styles: [...bevel.styles], font: 'DejaVu Sans Bold', settings: [...settingNames],
                 table: table});
}

const started = start().catch((e) => postMessage({type: 'failed', message: String(e.message || e)}));

onmessage = async (event) => {
    await started;
    const message = event.data;
    try {
        if (message.type === 'background') {
            // The package hands it to the host at the next render, which
            // says so there if it is too large.
            background = {name: message.name, picture: {width: message.width, height: message.height,
                                                        data: new Uint8Array(message.rgba)}};
        } else if (message.type === 'svg') {
            svgFile = {name: message.name, rows: message.rows};
        } else if (message.type === 'font') {
            fonts.set(message.name, message.bytes);
            postMessage({type: 'font-added', name: message.name});
        } else if (message.type === 'render') {
            const result = render(message);
            postMessage(result, result.rgba ? [result.rgba] : []);
        }
    } catch (e) {
        postMessage({type: 'error', id: message.id, message: String(e.message || e)});
    }
};
