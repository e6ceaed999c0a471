// The page's side of BrowserHttpClient: one fetch per request, never kept in
// any cache (the service's answers change with every game), the answer's
// body copied into the wasm memory before the client is told.
mergeInto(LibraryManager.library, {
  zorvika_fetch: function (id, method, url, headersJson, body, bodyLength) {
    var init = {
      method: UTF8ToString(method),
      headers: JSON.parse(UTF8ToString(headersJson)),
      cache: 'no-store',
      credentials: 'omit',
      redirect: 'error'
    };
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    var done = function (status, bytes, retryAfter, error) {
      var room = Module['_zorvika_fetch_room'](bytes.length);
      HEAPU8.set(bytes, room);
      var text = lengthBytesUTF8(error) + 1;
      var at = stackSave();
      var errorPtr = stackAlloc(text);
      stringToUTF8(error, errorPtr, text);
      Module['_zorvika_fetch_done'](id, status, retryAfter, errorPtr);
      stackRestore(at);
    };
    var timeout = new AbortController();
    var timer = setTimeout(function () { timeout.abort(); }, 10000);
    init.signal = timeout.signal;
    fetch(UTF8ToString(url), init).then(function (response) {
      var retry = parseFloat(response.headers.get('Retry-After') || '0') || 0;
      return response.arrayBuffer().then(function (buffer) {
        clearTimeout(timer);
        done(response.status, new Uint8Array(buffer.slice(0, 1 << 20)), retry, '');
      });
    }).catch(function (e) {
      clearTimeout(timer);
      done(0, new Uint8Array(0), 0, String(e && e.name || 'network error'));
    });
  }
});
