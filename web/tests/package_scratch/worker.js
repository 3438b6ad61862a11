// The installed package in a module worker (import maps do not reach
// workers, so by its path).
import {render} from './node_modules/bevel-wasm/index.js';

onmessage = async (event) => {
    try {
        const p = await render(event.data);
        postMessage({width: p.width, height: p.height, data: p.data.buffer}, [p.data.buffer]);
    } catch (e) {
        postMessage({error: String(e.message || e)});
    }
};
