// Qt WebEngine before 6.5 refuses fetch() for custom schemes, while XMLHttpRequest works: carry
// same-origin fetch() calls of the program's own pages over XMLHttpRequest. Only included when
// the host is built against such a Qt.
'use strict';

if (location.protocol === 'app:') {
  const nativeFetch = window.fetch.bind(window);
  window.fetch = function fetch(input, init) {
    let request;
    try {
      request = new Request(input, init);
    } catch (error) {
      return Promise.reject(error);
    }
    const target = new URL(request.url);
    if (target.protocol !== location.protocol || target.host !== location.host) {
      return nativeFetch(input, init);
    }
    const method = request.method.toUpperCase();
    const body = method === 'GET' || method === 'HEAD' ? Promise.resolve(null) : request.arrayBuffer();
    return body.then((bytes) => new Promise((resolve, reject) => {
      const xhr = new XMLHttpRequest();
      xhr.open(method, request.url);
      xhr.responseType = 'arraybuffer';
      request.headers.forEach((value, name) => xhr.setRequestHeader(name, value));
      const abort = () => xhr.abort();
      if (request.signal) {
        if (request.signal.aborted) {
          reject(new DOMException('The operation was aborted.', 'AbortError'));
          return;
        }
        request.signal.addEventListener('abort', abort);
      }
      xhr.onload = () => {
        if (request.signal) request.signal.removeEventListener('abort', abort);
        if (xhr.status < 200 || xhr.status > 599) {
          reject(new TypeError('Failed to fetch'));
          return;
        }
        const headers = new Headers();
        for (const line of xhr.getAllResponseHeaders().trim().split(/[\r\n]+/)) {
          const colon = line.indexOf(':');
          if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
        }
        const nullBody = method === 'HEAD' || xhr.status === 204 || xhr.status === 304;
        resolve(new Response(nullBody ? null : xhr.response,
                             { status: xhr.status, statusText: xhr.statusText, headers }));
      };
      xhr.onerror = () => reject(new TypeError('Failed to fetch'));
      xhr.onabort = () => reject(new DOMException('The operation was aborted.', 'AbortError'));
      xhr.send(bytes);
    }));
  };
}
