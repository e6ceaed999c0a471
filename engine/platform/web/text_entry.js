// The browser build's text entry: while an input field has focus, a page
// input element sits over it so a phone opens its keyboard; its edits are
// queued as typed text, backspaces and returns for the window to take.
(function () {
  var el = null;
  var base = '';   // what the field holds, as far as the queue has told it
  var queue = [];  // '\b' a backspace, '\r' return, anything else text
  var placed = '';

  function make() {
    el = document.createElement('input');
    el.id = 'zorvika-text-entry';
    el.autocomplete = 'off';
    el.spellcheck = false;
    el.setAttribute('autocapitalize', 'off');
    el.setAttribute('enterkeyhint', 'done');
    // The game draws the field and its text; the element only takes the
    // keyboard. 16px keeps phones from zooming in on focus.
    el.style.cssText = 'position:fixed;margin:0;padding:0;border:0;box-sizing:border-box;background:transparent;' +
      'color:transparent;caret-color:transparent;font-size:16px;outline:2px solid rgba(47,140,255,0.8);' +
      'outline-offset:-2px;border-radius:12px;z-index:2;';
    el.addEventListener('input', edited);
    // Keys typed here are the element's: the window's own key handling would
    // see them twice (and stops backspace from editing).
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      el.addEventListener(type, function (e) {
        if (e.key === 'Escape') return;  // still the back key
        e.stopPropagation();
        if (type === 'keydown' && e.key === 'Enter') {
          e.preventDefault();
          queue.push('\r');
        }
      });
    });
  }

  // The element's new value against the field's: backspaces back to the
  // common start, then the rest as typed.
  function edited() {
    var value = el.value;
    var same = 0;
    while (same < base.length && same < value.length && base[same] === value[same]) same++;
    for (var i = same; i < base.length; i++) queue.push('\b');
    if (value.length > same) queue.push(value.slice(same));
    base = value;
  }

  function focus() {
    if (el && el.isConnected && document.activeElement !== el) el.focus({ preventScroll: true });
  }

  Module.zorvikaTextEntry = {
    // x, y, w, h: the field in the canvas's drawable pixels, origin bottom-left.
    show: function (x, y, w, h, text, keypad) {
      var canvas = Module.canvas;
      if (!el) make();
      var fresh = !el.isConnected;
      if (fresh) {
        el.inputMode = keypad ? 'numeric' : 'text';
        document.body.appendChild(el);
      }
      var box = canvas.getBoundingClientRect();
      var sx = box.width / (canvas.width || 1), sy = box.height / (canvas.height || 1);
      var where = [box.left + x * sx, box.top + (canvas.height - y - h) * sy, w * sx, h * sy]
        .map(function (v) { return Math.round(v) + 'px'; });
      if (where.join() !== placed) {
        placed = where.join();
        el.style.left = where[0];
        el.style.top = where[1];
        el.style.width = where[2];
        el.style.height = where[3];
      }
      // The field may have refused or cut what was typed: follow it once the
      // queue is drained.
      if (queue.length === 0 && text !== base) {
        base = text;
        el.value = text;
      }
      if (fresh) {
        base = text;
        el.value = text;
        focus();  // opens the keyboard where the browser allows it outside a touch
      }
    },
    hide: function () {
      if (!el || !el.isConnected) return;
      el.blur();
      el.remove();
      placed = '';
      queue.length = 0;
    },
    // The next frame's share of the queue: one backspace at most, then text,
    // then a return; at most `limit` characters of text.
    take: function (limit) {
      var out = '';
      if (queue[0] === '\b') out += queue.shift();
      while (queue.length && queue[0] !== '\b' && queue[0] !== '\r' && out.length < limit) {
        var room = limit - out.length;
        if (queue[0].length <= room) {
          out += queue.shift();
        } else {
          out += queue[0].slice(0, room);
          queue[0] = queue[0].slice(room);
        }
      }
      if (queue[0] === '\r') out += queue.shift();
      return out;
    },
    shown: function () { return !!(el && el.isConnected); }
  };

  // A phone opens its keyboard only for a focus inside a touch: the field
  // gets focus in the frame after the finger went down, so the finger's
  // lifting focuses the element.
  window.addEventListener('touchend', focus, true);
})();
