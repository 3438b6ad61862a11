// The picture as a PNG file from its exact RGBA bytes.  A canvas's own
// export goes through premultiplied alpha and would change the colours of
// the antialiased edge; this writes the bytes bevel-render writes.
(function (root) {
    'use strict';

    const kCrcTable = (() => {
        const table = new Uint32Array(256);
        for (let n = 0; n < 256; ++n) {
            let c = n;
            for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
            table[n] = c >>> 0;
        }
        return table;
    })();

    function crc32(bytes) {
        let c = 0xffffffff;
        for (let i = 0; i < bytes.length; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    }

    function chunk(type, data) {
        const out = new Uint8Array(12 + data.length);
        const view = new DataView(out.buffer);
        view.setUint32(0, data.length);
        for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
        out.set(data, 8);
        view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
        return out;
    }

    // zlib format ("deflate" in the Compression Streams API).
    async function zlib(bytes) {
        const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    // 8-bit RGBA, not interlaced, every row with filter 0.
    async function encodePng(width, height, rgba) {
        const header = new Uint8Array(13);
        const view = new DataView(header.buffer);
        view.setUint32(0, width);
        view.setUint32(4, height);
        header.set([8, 6, 0, 0, 0], 8);
        const stride = width * 4;
        const raw = new Uint8Array((stride + 1) * height);
        for (let y = 0; y < height; ++y) {
            raw.set(rgba.subarray(y * stride, (y + 1) * stride), y * (stride + 1) + 1);
        }
        const signature = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]);
        return new Blob(
            [signature, chunk('IHDR', header), chunk('IDAT', await zlib(raw)), chunk('IEND', new Uint8Array(0))],
            {type: 'image/png'});
    }

    root.BevelPng = {encodePng: encodePng};
})(typeof self !== 'undefined' ? self : globalThis);
