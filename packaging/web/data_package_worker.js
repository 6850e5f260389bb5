// Fetches the game's data package for the page (quorvalen_page.js), off the page's thread: received
// there, its megabytes of pictures took the thread in stretches of a second on a slow phone. Posts
// the download's progress as the browser counts it ({loaded, total}), then the package itself,
// handed over rather than copied ({data}), or what went wrong ({fault}).
'use strict';

const request = new XMLHttpRequest();
request.open('GET', 'quorvalen.data');
request.responseType = 'arraybuffer';
request.onprogress = function (event) {
  if (event.lengthComputable) postMessage({loaded: event.loaded, total: event.total});
};
request.onload = function () {
  if (request.status === 200) postMessage({data: request.response}, [request.response]);
  else postMessage({fault: request.statusText + ' : ' + request.responseURL});
};
request.onerror = function () {
  postMessage({fault: 'NetworkError for: quorvalen.data'});
};
request.send();
