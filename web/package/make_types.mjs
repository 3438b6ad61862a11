// Writes index.d.ts from index.d.ts.in and the host's setting table, read
// from the built module: one field a setting, typed by its kind.
//   node make_types.mjs PACKAGE_DIR TEMPLATE
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

const [packageDir, template] = process.argv.slice(2);
const {load} = await import(pathToFileURL(join(packageDir, 'index.js')).href);
const renderer = await load();

const union = (choices) => choices.map((c) => JSON.stringify(c)).join(' | ');
const kKinds = {
    text: () => 'string',
    path: () => 'string',
    number: () => 'number',
    whole: () => 'number',
    angle: () => 'number',
    flag: () => 'boolean',
    choice: (row) => union(row.choices),
    colour: () => 'string',
    style: (row) => 'number | ' + union(row.choices),
    canvas: () => 'readonly [number, number] | string',
    shape: () => 'ShapeData',
    background: () => 'string | BackgroundPicture',
    contour: (row) => union(row.choices) + ' | string',
};

function note(row) {
    const parts = [];
    if (row.low !== undefined && row.kind !== 'canvas') {
        const high = row.high === undefined ? '' : (row['above-low'] ? ', at most ' : ' to ') + row.high;
        parts.push((row['above-low'] ? 'above ' : row.high === undefined ? 'at least ' : 'from ') + row.low + high);
    }
    if (row.kind === 'canvas') parts.push('[width, height] or "WIDTHxHEIGHT", each side ' + row.low + ' to ' + row.high);
    if (row.default !== undefined) parts.push('default ' + row.default);
    return parts.length ? '    /** ' + parts.join('; ') + ' */\n' : '';
}

const fields = renderer.settingTable.map((row) => {
    const type = kKinds[row.kind];
    if (!type) throw new Error('no type for the kind ' + row.kind + ' of ' + row.key);
    return note(row) + '    ' + JSON.stringify(row.key) + '?: ' + type(row) + ' | null;';
});
writeFileSync(join(packageDir, 'index.d.ts'), readFileSync(template, 'utf8').replace('@SETTINGS@', fields.join('\n')));
