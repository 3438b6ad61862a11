// An SVG file's element tree for the host, which reads it as bevel-render
// reads the same file: the browser's XML parser only tokenises (a Web Worker
// has none), and the elements go over as the rows [depth, name, {attributes}]
// (with a <style> element's text as a fourth item)
// that the host's {"svg": [...]} shape form takes.  What the elements mean is
// left to the host.
(function (root) {
    'use strict';

    const kXhtml = 'http://www.w3.org/1999/xhtml';

    // The browser's message for malformed XML, or null.
    function parseError(doc) {
        const error = doc.getElementsByTagNameNS(kXhtml, 'parsererror')[0];
        if (!error) return null;
        const detail = error.querySelector('div');
        return (detail || error).textContent.trim().replace(/\s+/g, ' ');
    }

    function attributesOf(element) {
        const attributes = {};
        for (const a of element.attributes) attributes[a.name] = a.value;
        return attributes;
    }

    // Walked without recursion, however deep the file nests: the host
    // refuses a nesting beyond its bound with one message.
    function svgElementRows(text) {
        const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
        const error = parseError(doc);
        if (error) throw new Error('XML: ' + error);
        const rows = [];
        let element = doc.documentElement;
        let depth = 0;
        for (;;) {
            const row = [depth, element.nodeName, attributesOf(element)];
            // A sheet's text goes over too: its rules change what is drawn.
            if (element.localName === 'style') row.push(element.textContent);
            rows.push(row);
            if (element.firstElementChild) {
                element = element.firstElementChild;
                ++depth;
                continue;
            }
            while (depth > 0 && !element.nextElementSibling) {
                element = element.parentElement;
                --depth;
            }
            if (depth === 0) return rows;
            element = element.nextElementSibling;
        }
    }

    root.BevelSvgTree = {svgElementRows: svgElementRows};
})(typeof self !== 'undefined' ? self : globalThis);
