// The theme maker's worker tells the page when it cannot make the theme (its .wasm did not arrive,
// say), for the page to say so: a worker's own faults reach no one else.
Module['onAbort'] = function (what) {
  postMessage({fault: String(what)});
};
