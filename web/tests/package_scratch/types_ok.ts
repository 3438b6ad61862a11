// The package's declarations as a TypeScript project uses them: this file
// must compile under --strict.
import {BevelError, load, render, settingNames, version, type Picture, type Settings} from 'bevel-wasm';

const settings: Settings = {
    text: 'Bevel', font: new Uint8Array(4), size: 120, style: 'arc', band: 14, join: 'round',
    canvas: [320, 120], gloss: '0,0;128,255;255,0', background: {width: 1, height: 1, data: new Uint8Array(4)},
};
export async function draw(): Promise<number> {
    const picture: Picture = await render(settings);
    const renderer = await load({wasm: new URL('https://example.invalid/bevel_wasm.wasm')});
    const again: Picture = renderer.render({shape: 'M 0 0 H 10 V 10 Z', style: 3, sunken: true});
    const names: readonly string[] = await settingNames();
    const data: Uint8ClampedArray = picture.data;
    return data.length + again.width + names.length + version.length + renderer.styles.length +
           (new BevelError('x') instanceof Error ? 1 : 0);
}
