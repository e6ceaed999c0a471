// The browser build's canvas resolution: the screen's pixels per CSS pixel,
// but no more than a canvas 1280 pixels along its long side needs.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas and scales its touches by this ratio. The game
  // draws no finer than 1280 pixels across (its own resolution limit); a
  // phone's 2.6 would only make the browser fill 3.5 times the pixels. The
  // browser stretches the canvas over the screen.
  emscripten_get_device_pixel_ratio: function () {
    var screen = window.devicePixelRatio || 1;
    var canvas = Module['canvas'];
    var css = Math.max(canvas ? canvas.clientWidth : 0, canvas ? canvas.clientHeight : 0) ||
              Math.max(window.innerWidth, window.innerHeight) || 1;
    return Math.min(screen, Math.max(1, 1280 / css));
  }
});
