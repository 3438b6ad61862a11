// Settings the declarations must refuse: each line is one error for tsc.
import {render} from 'bevel-wasm';

render({shape: 'M 0 0 H 10 V 10 Z', bnad: 4});
render({shape: 'M 0 0 H 10 V 10 Z', join: 'square'});
render({shape: 'M 0 0 H 10 V 10 Z', band: '12'});
render({text: 'A', font: 'DejaVuSans-Bold.ttf'});
