// Renders the cases of cases.json through the installed package, imported
// by its name as any project imports it, and writes each picture as
// NAME.json ({width, height, warnings}) and NAME.rgba; a case that throws
// writes NAME.json with its error.  fetch is taken away first: in node the
// package reads its .wasm from disk and asks the network for nothing.
import {readFileSync, writeFileSync} from 'node:fs';

globalThis.fetch = () => {
    throw new Error('bevel-wasm fetched something in node');
};
const {render, settingNames, version, BevelError} = await import('bevel-wasm');

const cases = JSON.parse(readFileSync('cases.json', 'utf8'));
for (const c of cases) {
    const settings = {...c.settings};
    if (settings.font) settings.font = new Uint8Array(readFileSync(settings.font));
    if (c.background) settings.background = {...c.background, data: new Uint8Array(readFileSync(c.background.file))};
    try {
        const p = await render(settings);
        if (!(p.data instanceof Uint8ClampedArray)) throw new Error('data is not a Uint8ClampedArray');
        writeFileSync(c.name + '.json', JSON.stringify({width: p.width, height: p.height, warnings: p.warnings}));
        writeFileSync(c.name + '.rgba', p.data);
    } catch (e) {
        writeFileSync(c.name + '.json', JSON.stringify({error: e.message, bevelError: e instanceof BevelError}));
    }
}
writeFileSync('names.json', JSON.stringify({names: await settingNames(), version: version}));
